#pragma once

#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace tl {

/// Process-wide hook that takes the place of the program's modal boxes. While a handler is installed (tests),
/// a modal box hands its caption and text to the handler and returns at once instead of running modally.
class MessageSeam {
public:
    using Handler = std::function<void(const QString& caption, const QString& text)>;

    static void install(Handler handler);
    static void uninstall();
    static bool isInstalled();

    /// Gives the message to the handler; false when none is installed and the box must run itself.
    static bool divert(const QString& caption, const QString& text);

    /// Runs `dialog` modally, or, with a handler installed, reports its caption (and no text) and returns
    /// QDialog::Accepted without showing it.
    static int exec(QDialog& dialog);
};

/// The platform's plain message box with caption "Tracelynx" and one OK button; returns when it is closed.
void showPlainMessage(QWidget* parent, const QString& text);

} // namespace tl
