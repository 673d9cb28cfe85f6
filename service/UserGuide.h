#pragma once
// The user guide shipped inside the program, for help that works offline.

#include <QDialog>
#include <QString>

class QTextBrowser;

namespace tl {

/// The guide in the interface language as HTML (rendered from the Markdown in the resources).
QString userGuideHtml();

/// A plain window with the guide; follows the language while it is open.
class UserGuideWindow : public QDialog {
    Q_OBJECT
public:
    explicit UserGuideWindow(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void showGuide();
    QTextBrowser* text_;
};

} // namespace tl
