#pragma once
// A fixed-width text panel of the status bar that repaints without relayout.

#include "StatusPanelCells.h"
#include "StatusPanelCount.h"

#include <QColor>
#include <QWidget>

namespace tl {

/// Changing the text or count only stores it and schedules a repaint, so a caption that changes
/// with every frame costs no layout pass. A count is formatted only when painted or read, and painted
/// from glyphs laid out once. The panel paints the status bar's background under itself (it is
/// opaque), so a repaint of the panel repaints nothing behind it.
class StatusPanel : public QWidget {
    Q_OBJECT
public:
    /// Width fits `widthText`; the panel starts showing `text`.
    StatusPanel(const QString& text, const QString& widthText, QWidget* parent = nullptr);

    void setText(const QString& text);
    /// A new width from `widthText` (the width text of another language).
    void setWidthText(const QString& widthText);
    /// Shows prefix + count in decimal; the count may change at any rate.
    void setCount(const QString& prefix, qint64 count);
    QString text() const;
    /// The count last shown by setCount().
    qint64 count() const { return count_; }

    /// On: a longer text or count widens the panel (it never narrows again); off (as designed): clipped.
    void setGrowsToFit(bool on);

    void setTextColor(const QColor& c);
    QColor textColor() const { return color_; }

Q_SIGNALS:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    void announce(); ///< tells assistive technology the shown text changed
    void growToFit();
    bool prepareCount(); ///< lays out the count's glyphs for prefix_ and the font
    QRect countBox() const;
    /// Paints the count by copying countCells_ into the window's pixels; false where it cannot.
    bool copyCount(const QRegion& region);

    QString text_;
    QString prefix_;
    qint64 count_ = 0;
    bool counting_ = false;
    bool grows_ = false;
    qint64 growAt_ = 0; ///< the next count with one digit more than the width was checked for
    QString fittedPrefix_;
    QColor color_ = Qt::black;
    StatusPanelCount countGlyphs_;
    StatusPanelCells countCells_;
};

} // namespace tl
