#include "BrowserModule.h"

#include <QGuiApplication>
#include <QLibrary>
#include <QOpenGLContext>
#include <QStringList>

#ifndef Q_OS_WIN
#include <dlfcn.h>
#endif

QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace tl {

namespace {

using Entry = const BrowserModuleApi* (*)();

/// The engine composes its pages through a context shared with the windows. Linked in, its library
/// makes that context as the application starts; loaded later, it expects to find one.
void makeShareContext() {
    if (QOpenGLContext::globalShareContext())
        return;
    auto* context = new QOpenGLContext(QGuiApplication::instance());
    if (!context->create()) {
        delete context;
        return;
    }
    qt_gl_set_global_share_context(context);
}

const BrowserModuleApi* findModule() {
#ifndef Q_OS_WIN
    // Linked into this process already: the same copy of the pane's classes as the caller's.
    if (void* linked = ::dlsym(RTLD_DEFAULT, "tl_browser_module"))
        return reinterpret_cast<Entry>(linked)();
#endif
    makeShareContext();
    // Only the program's own folders: nothing from outside chooses the code that is loaded.
    const QString bin = QCoreApplication::applicationDirPath();
    for (const QString& dir : {bin, bin + QStringLiteral("/" TL_BROWSER_MODULE_DIR)}) {
        QLibrary module(dir + QStringLiteral("/tl_browser"));
        if (auto entry = reinterpret_cast<Entry>(module.resolve("tl_browser_module")))
            return entry();
    }
    return nullptr;
}

} // namespace

const BrowserModuleApi* browserModule() {
    static const BrowserModuleApi* const api = findModule();
    return api;
}

} // namespace tl
