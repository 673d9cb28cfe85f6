#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

/// The program's own message box: a caption, a centred text of one or more lines and one "确定" button.
/// The client is 228 × 79 and grows when the text needs more room.
class TMy_Showmessage_Form : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 228;
    static constexpr int kClientHeight = 79;
    static constexpr int kButtonHeight = 31;

    explicit TMy_Showmessage_Form(QWidget* parent = nullptr);

    /// Sets the caption ("Tracelynx" when empty); with a non-empty text shows the box modally and returns when
    /// it is closed. An empty text shows nothing.
    void My_Showmessage(const QString& caption, const QString& text);
    void ButtonEClick();

    QLabel* TextLabel_M;  //!< sized to its text, centred above the button
    QPushButton* ButtonE; //!< full width along the bottom

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fitToText(const QString& text);
};
