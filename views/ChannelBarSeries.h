#pragma once
// The bar series of the channel histogram: one bar per channel, each in its own colour.

#include <qcustomplot.h>

#include <vector>

namespace tl {

/// Bar k stands at key k, from 0 to its value, 0.7 wide. Value marks (the bar's value, "#,##0.###")
/// are drawn above positive and below negative bars while marksVisible(). A non-finite value draws no
/// bar; its mark names it ("NAN", "INF").
class ChannelBarSeries : public QCPAbstractPlottable {
    Q_OBJECT
public:
    struct Bar {
        double value = 0;
        QString label;
        QColor colour;
    };
    static constexpr double kBarWidth = 0.7;

    ChannelBarSeries(QCPAxis* keyAxis, QCPAxis* valueAxis);

    void clearBars();
    void addBar(double value, const QString& label, const QColor& colour);
    int count() const { return int(bars_.size()); }
    const Bar& bar(int k) const { return bars_[std::size_t(k)]; }
    /// Sets the value of bar k; the bar keeps its label and colour.
    void setValue(int k, double value);

    void setMarksVisible(bool visible) { marksVisible_ = visible; }
    bool marksVisible() const { return marksVisible_; }

    double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;
    QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
    /// Takes in 0 and every finite value.
    QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                           const QCPRange& inKeyRange = QCPRange()) const override;

protected:
    void draw(QCPPainter* painter) override;
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

private:
    std::vector<Bar> bars_;
    bool marksVisible_ = false;
};

} // namespace tl
