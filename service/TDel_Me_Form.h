#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QPushButton;
class QTimer;

/// The uninstall confirmation: a warning and one button that unlocks after a five-second countdown.
/// Confirming closes the window and emits removalConfirmed(); closing it any other way removes nothing.
class TDel_Me_Form : public QDialog {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 245;
    static constexpr int kClientHeight = 79;
    static constexpr int kCountdownStart = 5;
    static constexpr int kTickMs = 1000;

    explicit TDel_Me_Form(QWidget* parent = nullptr);

    /// The button's caption without the countdown.
    static QString baseCaption();

    void FormShow();
    void Timer1Timer();
    void ButtonClick();

    QLabel* Label;
    QPushButton* Button;
    QTimer* Timer1;
    std::uint8_t countdown() const { return countdown_; }

Q_SIGNALS:
    /// The user confirmed; the main window performs the removal.
    void removalConfirmed();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FormCreate();

    std::uint8_t countdown_ = kCountdownStart;
};
