#pragma once

#include <QTemporaryFile>
#include <QUrl>

#include <QWebEngineView>
#include <memory>

class QWebEnginePage;

namespace tl {

/// True for the addresses the browser pane follows: http, https and file. Everything else is refused.
bool paneMayFollow(const QUrl& url);

/// The browser pane of the online resources window. It follows only paneMayFollow() addresses, and a page's
/// request for a new window lands in the hidden page `WebBrowsers`, which turns the request into a navigation
/// of this pane and never loads anything itself, so new windows stay in the pane.
class BrowserPane : public QWebEngineView {
    Q_OBJECT

public:
    explicit BrowserPane(QWidget* parent = nullptr);

    /// Navigates when `url` may be followed; false (and nothing happens) otherwise.
    bool navigate(const QUrl& url);

    /// Shows a page the program made itself (the user guide); its links still follow paneMayFollow().
    void showOwnPage(const QString& html);

    QWebEnginePage* WebBrowsers; //!< catches new-window requests; has no view

private:
    std::unique_ptr<QTemporaryFile> ownPage_; ///< the page of showOwnPage(), removed with the pane

Q_SIGNALS:
    /// A new-window request was turned into a navigation of the pane (the busy indicator goes on).
    void newWindowRequested(const QUrl& url);
};

/// Sets what the browser engine needs in this process before its first use: without a sandbox only when the
/// process runs as root, where the engine refuses to start otherwise.
void prepareWebEngine();

} // namespace tl
