#include "BrowserPane.h"

#include <QWebEnginePage>
#include <QWebEngineProfile>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace tl {

namespace {

/// The pane's own page: refuses addresses the pane may not follow and hands new windows to the catcher.
class PanePage : public QWebEnginePage {
public:
    PanePage(QWebEnginePage* catcher, QObject* parent) : QWebEnginePage(parent), catcher_(catcher) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override { return paneMayFollow(url); }
    QWebEnginePage* createWindow(WebWindowType) override { return catcher_; }

private:
    QWebEnginePage* catcher_;
};

/// The hidden page behind new-window requests: every navigation it is asked for goes to the pane instead.
class CatcherPage : public QWebEnginePage {
public:
    CatcherPage(BrowserPane* pane, QObject* parent) : QWebEnginePage(parent), pane_(pane) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (isMainFrame && !url.isEmpty()) {
            emit pane_->newWindowRequested(url);
            pane_->navigate(url);
        }
        return false;
    }

private:
    BrowserPane* pane_;
};

} // namespace

bool paneMayFollow(const QUrl& url) {
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("file");
}

BrowserPane::BrowserPane(QWidget* parent) : QWebEngineView(parent) {
    setObjectName(QStringLiteral("WebBrowserx"));
    WebBrowsers = new CatcherPage(this, this);
    WebBrowsers->setObjectName(QStringLiteral("WebBrowsers"));
    setPage(new PanePage(WebBrowsers, this));
}

bool BrowserPane::navigate(const QUrl& url) {
    if (!paneMayFollow(url))
        return false;
    setUrl(url);
    return true;
}

void prepareWebEngine() {
#ifndef Q_OS_WIN
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
}

} // namespace tl
