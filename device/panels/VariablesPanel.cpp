/*
 * Shows a row per described variable with its name, an edit field and the value the device last
 * reported, and lets the user send a new value. Device lines create and fill the rows; Enter in a
 * field checks the text, notes the send time in the tracker and emits the command. The field then
 * waits for an answer: an ack clears its mark, while a nak or a timeout marks it. One timer serves
 * all waits and is set again after a send, an answer or a timeout.
 */
#include "VariablesPanel.h"

#include "Retranslation.h"
#include "SetCommand.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>

#include <charconv>

namespace tl::device {

namespace {

// Shortest text that reads back as the same float, so 1.25 shows as "1.25"; to_chars adds no
// terminating zero, hence the explicit length.
QString valueText(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return QString::fromLatin1(text, static_cast<qsizetype>(end - text));
}

} // namespace

VariablesPanel::VariablesPanel(QWidget* parent)
    : QWidget(parent), grid_(new QGridLayout), empty_(new QLabel(this)), status_(new QLabel(this)) {
    bindWindowTitle(this, TL_PHRASE("tl::device::VariablesPanel", "变量"));
    bindText(empty_, TL_PHRASE("tl::device::VariablesPanel", "设备还没有描述任何变量。"));
    setStyleSheet(QStringLiteral("QLineEdit[unconfirmed=\"true\"] { background: #ffd6d6; }"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(empty_);
    layout->addLayout(grid_);
    layout->addWidget(status_);
    layout->addStretch(1);
    grid_->setColumnStretch(1, 1);
    status_->setWordWrap(true);
    clock_.start();
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, &VariablesPanel::checkTimeouts);
    auto* closeKey =
        new QShortcut(QKeySequence(Qt::Key_Escape), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);
}

void VariablesPanel::applyLine(const DeviceLine& line) {
    if (const auto* var = std::get_if<VariableLine>(&line)) {
        Row& row = rowFor(var->id, QString::fromStdString(var->name));
        if (var->value)
            row.acknowledged->setText(valueText(*var->value));
    } else if (const auto* ack = std::get_if<AckLine>(&line)) {
        const auto it = rows_.find(ack->id);
        tracker_.answered(ack->id);
        // Ids come from the device and may have no row; unmark() looks the row up with at(), which
        // throws on a missing one.
        if (it != rows_.end()) {
            it->second.acknowledged->setText(valueText(ack->value));
            unmark(ack->id);
        }
        armTimeout();
    } else if (const auto* nak = std::get_if<NakLine>(&line)) {
        tracker_.answered(nak->id);
        if (rows_.contains(nak->id))
            mark(nak->id, TL_PHRASE("tl::device::VariablesPanel", "设备不认识这个变量。").text());
        armTimeout();
    }
}

void VariablesPanel::clear() {
    for (auto& [id, row] : rows_) {
        // Deleting a widget also takes it out of the layout; the row pointers dangle until rows_
        // is cleared.
        delete row.name;
        delete row.field;
        delete row.acknowledged;
    }
    rows_.clear();
    // Old waits must not mark a new device's row that has the same id.
    tracker_ = AckTracker{};
    timeout_.stop();
    empty_->show();
}

void VariablesPanel::setSendEnabled(bool enabled, const QString& reason) {
    // Kept for rows created later, which take their read-only state from it.
    enabled_ = enabled;
    for (auto& [id, row] : rows_)
        row.field->setReadOnly(!enabled);
    status_->setText(enabled ? QString() : reason);
}

QLineEdit* VariablesPanel::field(int id) const {
    const auto it = rows_.find(id);
    return it == rows_.end() ? nullptr : it->second.field;
}

QLabel* VariablesPanel::acknowledged(int id) const {
    const auto it = rows_.find(id);
    return it == rows_.end() ? nullptr : it->second.acknowledged;
}

bool VariablesPanel::isMarked(int id) const {
    const auto* f = field(id);
    return f && f->property("unconfirmed").toBool();
}

VariablesPanel::Row& VariablesPanel::rowFor(int id, const QString& name) {
    auto [it, added] = rows_.try_emplace(id);
    Row& row = it->second;
    if (added) {
        // The count does not shrink after clear(), so new rows go below the emptied ones, in order
        // of arrival.
        const int at = grid_->rowCount();
        row.name = new QLabel(this);
        row.field = new QLineEdit(this);
        row.acknowledged = new QLabel(this);
        row.field->setReadOnly(!enabled_);
        row.acknowledged->setMinimumWidth(row.acknowledged->fontMetrics().horizontalAdvance(QStringLiteral("0")) * 16);
        grid_->addWidget(row.name, at, 0);
        grid_->addWidget(row.field, at, 1);
        grid_->addWidget(row.acknowledged, at, 2);
        connect(row.field, &QLineEdit::returnPressed, this, [this, id] { submit(id); });
        empty_->hide();
    }
    // Set on each call: a known id may be described again under another name.
    row.name->setText(name);
    row.field->setAccessibleName(name);
    row.acknowledged->setAccessibleName(TL_PHRASE("tl::device::VariablesPanel", "%1（设备中的值）").text().arg(name));
    return row;
}

void VariablesPanel::submit(int id) {
    Row& row = rows_.at(id);
    if (!enabled_)
        return;
    const QByteArray typed = row.field->text().toUtf8();
    const auto value = parseValueText(std::string_view(typed.constData(), static_cast<std::size_t>(typed.size())));
    // The parser admits only ids 1 to 16, so no command means the text was no number.
    const auto command = value ? encodeSetCommand(id, *value) : std::nullopt;
    if (!command) {
        mark(id, TL_PHRASE("tl::device::VariablesPanel", "不是一个数。").text());
        return;
    }
    unmark(id);
    // Noted before the emit, so an answer arriving during it finds the wait in place.
    tracker_.sent(id, clock_.elapsed());
    armTimeout();
    emit sendRequested(QByteArray(reinterpret_cast<const char*>(command->data()), 7));
}

void VariablesPanel::mark(int id, const QString& why) {
    QLineEdit* f = rows_.at(id).field;
    f->setProperty("unconfirmed", true);
    f->setToolTip(why);
    // Style sheet selectors on a property are not evaluated again by themselves when it changes;
    // unpolish and polish force it.
    f->style()->unpolish(f);
    f->style()->polish(f);
}

void VariablesPanel::unmark(int id) {
    QLineEdit* f = rows_.at(id).field;
    f->setProperty("unconfirmed", false);
    f->setToolTip({});
    f->style()->unpolish(f);
    f->style()->polish(f);
}

void VariablesPanel::checkTimeouts() {
    for (int id : tracker_.takeOverdue(clock_.elapsed()))
        if (rows_.contains(id))
            mark(id, TL_PHRASE("tl::device::VariablesPanel", "%1 ms 内没有应答。").text().arg(AckTracker::kTimeoutMs));
    armTimeout();
}

void VariablesPanel::armTimeout() {
    const auto left = tracker_.msUntilNextTimeout(clock_.elapsed());
    // A negative time means no wait is left.
    if (left < 0)
        timeout_.stop();
    else
        timeout_.start(static_cast<int>(left));
}

} // namespace tl::device
