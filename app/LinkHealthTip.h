#pragma once
// The " R：" panel's tooltip: link health, refreshed while it is shown.

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace tl {

/// Shows `text()` as the tooltip of `panel` and keeps it current from refresh() while it is up;
/// refresh() costs nothing while the tooltip is not shown.
class LinkHealthTip : public QObject {
    Q_OBJECT
public:
    LinkHealthTip(QWidget* panel, std::function<QString()> text, QObject* parent = nullptr);

    /// Lines appended to the text when they are not empty (a further part's counters).
    void addText(std::function<QString()> more);

    /// Display refresh tick.
    void refresh();
    bool shown() const;
    /// What the tooltip shows now.
    QString text() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* panel_;
    std::function<QString()> text_;
    std::vector<std::function<QString()>> more_;
    QString lastText_;
};

} // namespace tl
