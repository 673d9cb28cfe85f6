#pragma once
// The " R：" panel's tooltip: link health, refreshed while it is shown.

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace tl {

/// Shows `text()` as the tooltip of `panel` and keeps it current from refresh() while it is up;
/// refresh() costs nothing while the tooltip is not shown.
class LinkHealthTip : public QObject {
    Q_OBJECT
public:
    LinkHealthTip(QWidget* panel, std::function<QString()> text, QObject* parent = nullptr);

    /// Display refresh tick.
    void refresh();
    bool shown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* panel_;
    std::function<QString()> text_;
    QString lastText_;
};

} // namespace tl
