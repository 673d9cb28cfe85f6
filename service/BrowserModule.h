#pragma once
// The browser engine behind a loaded module: the online resources window asks for its pane here.

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace tl {

class BrowserPane;

/// What the window hears from its pane.
struct BrowserCallbacks {
    std::function<void()> loadStarted;
    std::function<void(bool ok)> loadFinished;
    std::function<void()> newWindowRequested;
};

/// The module's entry points. Only Qt and standard types cross, so the program needs none of the
/// engine's headers or libraries: the engine's library makes an OpenGL context as soon as it is
/// loaded beside an application, and a program that never shows the resources window never loads it.
struct BrowserModuleApi {
    /// Sets what the engine needs in this process before its first use.
    void (*prepare)();
    /// A new pane, child of `parent`, reporting to `callbacks`.
    BrowserPane* (*create)(QWidget* parent, BrowserCallbacks callbacks);
    QWidget* (*widget)(BrowserPane* pane);
    bool (*navigate)(BrowserPane* pane, const QUrl& url);
    void (*reload)(BrowserPane* pane);
    QUrl (*url)(BrowserPane* pane);
    /// Shows a page of the program's own (the user guide) in the pane.
    void (*showOwnPage)(BrowserPane* pane, const QString& html);
};

/// The browser module's entry points, found on first use: already in the process when the module is
/// linked (tests, tools), else loaded from beside the program or from its installed folder. Nullptr
/// when it cannot be found; the resources window then has no pane.
const BrowserModuleApi* browserModule();

} // namespace tl

/// The module's one exported symbol.
extern "C" const tl::BrowserModuleApi* tl_browser_module();
