// The browser module's exported entry points over BrowserPane.
#include "BrowserModule.h"
#include "BrowserPane.h"

namespace {

// The pane is sender and context of each connection, so all three end with it. Each lambda keeps
// its own copy of a callback, and an empty one is skipped.
tl::BrowserPane* createPane(QWidget* parent, tl::BrowserCallbacks callbacks) {
    auto* pane = new tl::BrowserPane(parent);
    QObject::connect(pane, &QWebEngineView::loadStarted, pane, [cb = callbacks.loadStarted] {
        if (cb)
            cb();
    });
    QObject::connect(pane, &QWebEngineView::loadFinished, pane, [cb = callbacks.loadFinished](bool ok) {
        if (cb)
            cb(ok);
    });
    // The signal carries the address, but the lambda takes no argument, so Qt drops it here.
    QObject::connect(pane, &tl::BrowserPane::newWindowRequested, pane, [cb = callbacks.newWindowRequested] {
        if (cb)
            cb();
    });
    return pane;
}

// The entries are matched by position, so their order must follow the members of BrowserModuleApi.
const tl::BrowserModuleApi kApi{
    &tl::prepareWebEngine,
    &createPane,
    [](tl::BrowserPane* pane) -> QWidget* { return pane; },
    [](tl::BrowserPane* pane, const QUrl& url) { return pane->navigate(url); },
    [](tl::BrowserPane* pane) { pane->reload(); },
    [](tl::BrowserPane* pane) { return pane->url(); },
    [](tl::BrowserPane* pane, const QString& html) { pane->showOwnPage(html); },
};

} // namespace

// C linkage keeps the exported name unmangled.
extern "C" Q_DECL_EXPORT const tl::BrowserModuleApi* tl_browser_module() {
    return &kApi;
}
