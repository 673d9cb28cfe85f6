#pragma once
// One channel against another as a raster with fading persistence.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tl {

class TraceStore;

struct XyRange {
    float xMin = -1, xMax = 1, yMin = -1, yMax = 1;
    bool operator==(const XyRange&) const = default;
};

/// Point i of the figure is (x[i], y[i]); consecutive points are joined. A point's brightness falls by
/// the same factor with every newer point, to 1/256 after `persistence` newer points, so the last
/// `persistence` points show. An update costs the pixels plus the new points' strokes; only a range
/// change (autoscale) redraws the last `persistence` points.
class XyRaster {
public:
    XyRaster(int width, int height);

    void resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    void setPersistence(std::size_t points);
    std::size_t persistence() const { return persistence_; }
    /// Fixed ranges stop the autoscale.
    void setFixedRange(const XyRange& range);
    void setAutoscale(bool on);
    bool autoscale() const { return autoscale_; }
    const XyRange& range() const { return range_; }

    /// Draws the pairs of `x` and `y` not drawn yet; starts over when either was cleared. False when
    /// nothing changed.
    bool update(const TraceStore& x, const TraceStore& y);
    /// Forgets the picture: the next update draws the last `persistence` pairs afresh.
    void clear();

    /// Row-major brightness 0..1, row 0 at the top (largest y).
    std::span<const float> pixels() const { return pixels_; }
    float pixel(int column, int row) const { return pixels_[static_cast<std::size_t>(row * width_ + column)]; }

private:
    void redraw(const TraceStore& x, const TraceStore& y, std::size_t pairs);
    void plot(const TraceStore& x, const TraceStore& y, std::size_t begin, std::size_t end);
    bool fitRange(const TraceStore& x, const TraceStore& y, std::size_t pairs);
    void stroke(float x0, float y0, float x1, float y1, float brightness);

    int width_ = 0, height_ = 0;
    std::vector<float> pixels_;
    std::size_t persistence_ = 1000;
    float fade_ = 1; ///< brightness kept per newer point
    XyRange range_;
    bool autoscale_ = true;
    bool rangeSet_ = false;
    std::size_t drawn_ = 0; ///< pairs drawn so far
    std::uint64_t xGeneration_ = ~std::uint64_t{0}, yGeneration_ = ~std::uint64_t{0};
};

} // namespace tl
