/*
 * Builds three axis rods, their arrow heads and a coloured box as one vertex list, with batches
 * telling which run of it is drawn as which primitive. Builder fills both lists: begin opens a
 * batch at the current end of the vertices and vertex extends the latest batch, so begin has to
 * come before the first vertex. The batches thus follow each other without gaps, in drawing order.
 */
#include "CubeGeometry.h"

#include <cmath>

namespace tl {

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kRadius = 0.2f;
// Angle step in radians: a turn of 6.283 takes about 315 angles, with two vertices at each.
constexpr float kStep = 0.02f;
constexpr float kSegment = 0.4f;

struct Colour {
    float r, g, b;
};

class Builder {
public:
    explicit Builder(CubeGeometry& g) : g_(g) {}

    void begin(CubeBatch::Mode mode) { g_.batches.push_back({mode, g_.vertices.size(), 0}); }
    void vertex(Colour c, float x, float y, float z) {
        g_.vertices.push_back({x, y, z, c.r, c.g, c.b});
        ++g_.batches.back().count;
    }

private:
    // Held by reference, so the geometry must outlive the builder.
    CubeGeometry& g_;
};

enum class RodAxis { X, Y, Z };

// One tube strip from s to s + ds along the axis, the angle stepping in single precision.
void rodStrip(Builder& b, RodAxis axis, Colour c, float s, float ds) {
    b.begin(CubeBatch::Mode::TriangleStrip);
    for (float t = 0.0f; t <= kTwoPi; t += kStep) {
        const float u = kRadius * std::cos(t);
        const float v = kRadius * std::sin(t);
        switch (axis) {
        case RodAxis::Z:
            b.vertex(c, u, v, s);
            b.vertex(c, u, v, s + ds);
            break;
        case RodAxis::Y:
            b.vertex(c, u, s, v);
            b.vertex(c, u, s + ds, v);
            break;
        case RodAxis::X:
            b.vertex(c, s, u, v);
            b.vertex(c, s + ds, u, v);
            break;
        }
    }
}

// The base is four pairs of points, one pair for each side; each pair forms a triangle with the
// tip, which makes 12 vertices per head. The underside stays open.
void head(Builder& b, Colour c, const float (&tip)[3], const float (&base)[8][3]) {
    b.begin(CubeBatch::Mode::Triangles);
    for (int k = 0; k < 4; ++k) {
        b.vertex(c, tip[0], tip[1], tip[2]);
        for (int j = 0; j < 2; ++j) {
            // For k = 2 the pair is base[4] and base[5].
            const float* p = base[2 * k + j];
            b.vertex(c, p[0], p[1], p[2]);
        }
    }
}

} // namespace

CubeGeometry CubeGeometry::build() {
    CubeGeometry g;
    Builder b(g);
    const Colour red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1};

    // Rods: Z from 0 to -2.4, Y from 0 to 1.6, X from 0 to -2.4.
    for (float s = 0.0f; s >= -2.1f; s -= kSegment)
        rodStrip(b, RodAxis::Z, green, s, -kSegment);
    // The limit lies between two steps, so rounding in the summed float cannot add or drop a
    // segment: the starts are 0, 0.4, 0.8 and 1.2, and 1.6 is well past 1.5.
    for (float s = 0.0f; s <= 1.5f; s += kSegment)
        rodStrip(b, RodAxis::Y, blue, s, kSegment);
    // Six segments, the last starting near -2.0; the next start, -2.4, is beyond the limit.
    for (float s = 0.0f; s >= -2.3f; s -= kSegment)
        rodStrip(b, RodAxis::X, red, s, -kSegment);

    // Arrow heads: Y, X, Z.
    head(b, blue, {0, 2, 0},
         {{-0.2f, 1.5f, 0.2f},
          {0.2f, 1.5f, 0.2f},
          {0.2f, 1.5f, 0.2f},
          {0.2f, 1.5f, -0.2f},
          {0.2f, 1.5f, -0.2f},
          {-0.2f, 1.5f, -0.2f},
          {-0.2f, 1.5f, -0.2f},
          {-0.2f, 1.5f, 0.2f}});
    // The base at -2.3 lies inside the rod's end at -2.4, so head and rod overlap.
    head(b, red, {-2.8f, 0, 0},
         {{-2.3f, 0.2f, 0.2f},
          {-2.3f, -0.2f, 0.2f},
          {-2.3f, 0.2f, -0.2f},
          {-2.3f, 0.2f, 0.2f},
          {-2.3f, 0.2f, -0.2f},
          {-2.3f, -0.2f, -0.2f},
          {-2.3f, -0.2f, -0.2f},
          {-2.3f, -0.2f, 0.2f}});
    head(b, green, {0, 0, -2.8f},
         {{0.2f, 0.2f, -2.4f},
          {-0.2f, 0.2f, -2.4f},
          {0.2f, 0.2f, -2.4f},
          {0.2f, -0.2f, -2.4f},
          {-0.2f, -0.2f, -2.4f},
          {-0.2f, 0.2f, -2.4f},
          {-0.2f, -0.2f, -2.4f},
          {0.2f, -0.2f, -2.4f}});

    // The box: top, bottom, front, back, left, right.
    struct Face {
        Colour c;
        // Corners run round the edge of the face; a crosswise order would fold the quad over
        // itself.
        float corners[4][3];
    };
    // The box reaches 1.2 from the origin in x and z but 0.5 in y. The rods start at the origin,
    // so their inner parts lie within it.
    const Face faces[6] = {
        {{1, 1, 0}, {{1.2f, 0.5f, -1.2f}, {-1.2f, 0.5f, -1.2f}, {-1.2f, 0.5f, 1.2f}, {1.2f, 0.5f, 1.2f}}},
        {{1, 0.5f, 0}, {{1.2f, -0.5f, 1.2f}, {-1.2f, -0.5f, 1.2f}, {-1.2f, -0.5f, -1.2f}, {1.2f, -0.5f, -1.2f}}},
        {{0, 1, 0}, {{1.2f, 0.5f, 1.2f}, {-1.2f, 0.5f, 1.2f}, {-1.2f, -0.5f, 1.2f}, {1.2f, -0.5f, 1.2f}}},
        {{1, 0, 0}, {{1.2f, -0.5f, -1.2f}, {-1.2f, -0.5f, -1.2f}, {-1.2f, 0.5f, -1.2f}, {1.2f, 0.5f, -1.2f}}},
        {{0, 0, 1}, {{-1.2f, 0.5f, 1.2f}, {-1.2f, 0.5f, -1.2f}, {-1.2f, -0.5f, -1.2f}, {-1.2f, -0.5f, 1.2f}}},
        {{1, 0, 1.5f}, {{1.2f, 0.5f, -1.2f}, {1.2f, 0.5f, 1.2f}, {1.2f, -0.5f, 1.2f}, {1.2f, -0.5f, -1.2f}}},
    };
    // All faces share one batch: 6 faces of 4 corners make 24 vertices.
    b.begin(CubeBatch::Mode::Quads);
    for (const Face& f : faces)
        for (const auto& p : f.corners)
            b.vertex(f.c, p[0], p[1], p[2]);
    return g;
}

} // namespace tl
