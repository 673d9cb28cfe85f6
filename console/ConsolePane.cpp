/*
 * Buffers incoming lines in a ConsoleLog and copies them to a read-only text view in batches.
 * appendLine() only stores the line and arms a timer; flush() later brings the view level with the
 * log, using shown_ and shownBase_ to tell which lines are new. View and log share one bound, so
 * after a flush a block number in the view equals a log index. copy() and findNext() therefore
 * flush before they touch the view.
 */
#include "ConsolePane.h"

#include "Retranslation.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QVBoxLayout>

namespace tl {

namespace {
QString notFoundText() {
    return TL_PHRASE("tl::ConsolePane", "未找到").text();
}
} // namespace

ConsolePane::ConsolePane(QWidget* parent)
    : QWidget(parent), log_(kMaxLines), view_(new QPlainTextEdit(this)), findText_(new QLineEdit(this)),
      findButton_(new QPushButton(this)), copyButton_(new QPushButton(this)), clearButton_(new QPushButton(this)),
      notFound_(new QLabel(this)) {
    setObjectName(QStringLiteral("ConsolePane"));
    bindWindowTitle(this, TL_PHRASE("tl::ConsolePane", "控制台"));
    bindText(findButton_, TL_PHRASE("tl::ConsolePane", "查找下一个"));
    bindText(copyButton_, TL_PHRASE("tl::ConsolePane", "复制"));
    bindText(clearButton_, TL_PHRASE("tl::ConsolePane", "清除"));
    view_->setObjectName(QStringLiteral("ConsoleText"));
    view_->setReadOnly(true);
    view_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The same bound as the log's: both must forget the same lines, or findNext() would select the
    // wrong block.
    view_->setMaximumBlockCount(static_cast<int>(kMaxLines));
    view_->setFont(QFont(QStringLiteral("monospace")));
    findText_->setObjectName(QStringLiteral("ConsoleFind"));
    Retranslation::instance().bind(
        findText_, TL_PHRASE("tl::ConsolePane", "查找"),
        [edit = findText_](const QString& t) {
            edit->setPlaceholderText(t);
            edit->setAccessibleName(t); // a screen reader does not read the placeholder
        },
        "placeholderText");
    Retranslation::instance().bind(
        view_, TL_PHRASE("tl::ConsolePane", "收到的文本行"),
        [view = view_](const QString& t) { view->setAccessibleName(t); }, "accessibleName");
    findText_->setClearButtonEnabled(true);
    findButton_->setObjectName(QStringLiteral("ConsoleFindNext"));
    copyButton_->setObjectName(QStringLiteral("ConsoleCopy"));
    clearButton_->setObjectName(QStringLiteral("ConsoleClear"));
    notFound_->setObjectName(QStringLiteral("ConsoleNotFound"));
    // An empty label means no failed search is showing, so only a visible message is set again.
    Retranslation::instance().onChange(notFound_, [this] {
        if (!notFound_->text().isEmpty())
            notFound_->setText(notFoundText());
    });

    auto* bar = new QHBoxLayout;
    bar->addWidget(findText_, 1);
    bar->addWidget(findButton_);
    bar->addWidget(notFound_);
    bar->addStretch();
    bar->addWidget(copyButton_);
    bar->addWidget(clearButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(view_, 1);

    flushTimer_.setSingleShot(true);
    flushTimer_.setInterval(kFlushMs);
    connect(&flushTimer_, &QTimer::timeout, this, &ConsolePane::flush);
    connect(findButton_, &QPushButton::clicked, this, &ConsolePane::findNext);
    connect(findText_, &QLineEdit::returnPressed, this, &ConsolePane::findNext);
    connect(findText_, &QLineEdit::textChanged, this, [this] { notFound_->clear(); });
    connect(copyButton_, &QPushButton::clicked, this, &ConsolePane::copy);
    connect(clearButton_, &QPushButton::clicked, this, &ConsolePane::clear);
    resize(640, 360);
}

void ConsolePane::appendLine(const QString& line, qint64 ms) {
    log_.append(ms, line.toStdString());
    // A running timer is not restarted, so a steady stream of lines cannot keep pushing the flush
    // back.
    if (!flushTimer_.isActive()) {
        flushTimer_.start();
    }
}

void ConsolePane::clear() {
    log_.clear();
    view_->clear();
    shown_ = 0;
    // Read after log_.clear(), which adds the cleared lines to dropped(); an older value would
    // make the next flush count them as lost from the view.
    shownBase_ = log_.dropped();
    findFrom_ = 0;
    notFound_->clear();
}

void ConsolePane::flush() {
    flushTimer_.stop();
    // Lines forgotten since the last flush shift the log under what is shown: more than the log holds
    // means the view is stale as a whole.
    const std::uint64_t forgotten = log_.dropped() - shownBase_;
    if (forgotten > shown_) {
        rebuild();
        return;
    }
    shown_ -= static_cast<std::size_t>(forgotten);
    shownBase_ = log_.dropped();
    if (shown_ == log_.size()) {
        return;
    }
    QString text;
    for (std::size_t i = shown_; i < log_.size(); ++i) {
        text += QString::fromStdString(ConsoleLog::layout(log_[i]));
        if (i + 1 != log_.size()) {
            text += QLatin1Char('\n');
        }
    }
    QScrollBar* bar = view_->verticalScrollBar();
    // Taken before the insertion, which can move the maximum; only a view already at its end
    // follows the new lines.
    const bool atEnd = bar->value() == bar->maximum();
    view_->appendPlainText(text); // one insertion; the view's block bound forgets the oldest as the log does
    shown_ = log_.size();
    if (atEnd) {
        bar->setValue(bar->maximum());
    }
}

void ConsolePane::rebuild() {
    view_->clear();
    shown_ = 0;
    // With shown_ at zero and the base level with the log, the flush() below finds nothing
    // forgotten and cannot come back here.
    shownBase_ = log_.dropped();
    flush();
}

void ConsolePane::copy() {
    flush();
    QString text = view_->textCursor().selectedText();
    // Qt separates the blocks of selectedText() with U+2029 instead of a newline.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    if (text.isEmpty()) {
        text = view_->toPlainText();
    }
    QApplication::clipboard()->setText(text);
}

bool ConsolePane::findNext() {
    flush();
    // An empty field matches nothing and so shows the message. findFrom_ may equal the log's size
    // after a hit on the last line; find() wraps it to 0.
    const std::optional<std::size_t> hit = log_.find(findText_->text().toStdString(), findFrom_);
    if (!hit) {
        notFound_->setText(notFoundText());
        return false;
    }
    notFound_->clear();
    findFrom_ = *hit + 1;
    QTextCursor cursor(view_->document()->findBlockByNumber(static_cast<int>(*hit)));
    // The anchor stays at the block's start, so the whole line, time stamp included, is selected
    // and a following copy() takes just that.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    view_->setTextCursor(cursor);
    view_->ensureCursorVisible();
    return true;
}

} // namespace tl
