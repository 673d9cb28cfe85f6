#pragma once
// The console pane: text lines a device printed, with their arrival time; knows nothing of links.

#include "ConsoleLog.h"

#include <QString>
#include <QTimer>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QLabel;

namespace tl {

/// Lines are shown from a coalescing timer, never one repaint per line; the scroll-back keeps kMaxLines.
class ConsolePane : public QWidget {
    Q_OBJECT
public:
    static constexpr std::size_t kMaxLines = 10000;
    static constexpr int kFlushMs = 50;

    explicit ConsolePane(QWidget* parent = nullptr);

    /// One line without its line end; `ms` is its arrival time in milliseconds since the epoch.
    void appendLine(const QString& line, qint64 ms);
    void clear();
    /// Copies the selected lines, or all when nothing is selected.
    void copy();
    /// Selects the next line containing the find field's text (ignoring case); false when there is none.
    bool findNext();

    const ConsoleLog& log() const { return log_; }
    /// Shows what is pending now (tests; the timer does it otherwise).
    void flush();

private:
    void rebuild();

    ConsoleLog log_;
    std::size_t shown_ = 0;       ///< lines of log_ already in the view
    std::uint64_t shownBase_ = 0; ///< log_.dropped() when the view was last rebuilt
    std::size_t findFrom_ = 0;
    QTimer flushTimer_;
    QPlainTextEdit* view_;
    QLineEdit* findText_;
    QPushButton* findButton_;
    QPushButton* copyButton_;
    QPushButton* clearButton_;
    QLabel* notFound_;
};

} // namespace tl
