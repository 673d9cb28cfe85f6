#include "BrowserPane.h"

#include <QDir>
#include <QTemporaryFile>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace tl {

namespace {

/// The pane's own page: refuses addresses the pane may not follow and hands new windows to the catcher.
class PanePage : public QWebEnginePage {
public:
    PanePage(QWebEnginePage* catcher, QObject* parent) : QWebEnginePage(parent), catcher_(catcher) {
        // A failed load leaves the page as it was; the resources window shows the user guide then.
        settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    }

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

void BrowserPane::showOwnPage(const QString& html) {
    // A file of the pane's own, shown like any file page (links in it still follow paneMayFollow()).
    ownPage_ = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("tracelynx-page-XXXXXX.html")));
    if (!ownPage_->open())
        return;
    ownPage_->write(html.toUtf8());
    ownPage_->flush();
    navigate(QUrl::fromLocalFile(ownPage_->fileName()));
}

void prepareWebEngine() {
#ifndef Q_OS_WIN
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
#endif
}

} // namespace tl
