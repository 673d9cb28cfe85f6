// The cube picture's vertex batches against the shapes they must make.
#include "CubeGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using tl::CubeBatch;
using tl::CubeGeometry;
using tl::CubeVertex;

namespace {

// The limits start inverted, so the first add() sets both of them. With nothing added, hi - lo
// stays hugely negative and cannot pass for a real span.
struct Extent {
    float lo = 1e9f, hi = -1e9f;
    void add(float v) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
};

} // namespace

TEST(CubeGeometry, BatchesComeInDrawingOrder) {
    const CubeGeometry g = CubeGeometry::build();
    // 6 Z strips, 4 Y strips, 6 X strips, three heads, one batch of six faces.
    ASSERT_EQ(g.batches.size(), 16u + 3u + 1u);
    // These index ranges are the layout the later tests rely on: strips at 0 to 15, heads at 16 to
    // 18 and the faces at 19.
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(g.batches[i].mode, CubeBatch::Mode::TriangleStrip) << i;
    for (std::size_t i = 16; i < 19; ++i) {
        EXPECT_EQ(g.batches[i].mode, CubeBatch::Mode::Triangles) << i;
        // Four triangles of three vertices: the sloping sides of a square pyramid.
        EXPECT_EQ(g.batches[i].count, 12u) << i;
    }
    EXPECT_EQ(g.batches[19].mode, CubeBatch::Mode::Quads);
    EXPECT_EQ(g.batches[19].count, 24u);
    // The batches must tile the vertex array without gaps or overlaps: 16 strips of 630 put the
    // first head at 10080, three heads of 12 put the faces at 10116, and their 24 vertices end at
    // 10140.
    std::size_t next = 0;
    for (const CubeBatch& b : g.batches) {
        EXPECT_EQ(b.first, next);
        next += b.count;
    }
    // Catches vertices left at the end that no batch would draw.
    EXPECT_EQ(next, g.vertices.size());
}

TEST(CubeGeometry, EachStripGoesOnceAroundTheTube) {
    const CubeGeometry g = CubeGeometry::build();
    // 0, 0.02, ... up to 6.28: 315 angles, two vertices each.
    for (std::size_t i = 0; i < 16; ++i) {
        const CubeBatch& b = g.batches[i];
        // Fatal, because the loop below uses this count to index the vertices.
        ASSERT_EQ(b.count, 630u) << i;
        for (std::size_t k = b.first; k < b.first + b.count; ++k) {
            const CubeVertex& v = g.vertices[k];
            // Two of the coordinates are on the circle of radius 0.2 about the rod's axis.
            const float r = i < 6 ? std::hypot(v.x, v.y) : i < 10 ? std::hypot(v.x, v.z) : std::hypot(v.y, v.z);
            ASSERT_NEAR(r, 0.2f, 1e-5f) << "strip " << i << " vertex " << k;
        }
    }
}

TEST(CubeGeometry, RodsSpanTheirAxesInTheirColours) {
    const CubeGeometry g = CubeGeometry::build();
    struct Rod {
        const char* name;
        std::size_t first, last; // strip range
        int axis;                // 0 x, 1 y, 2 z
        float lo, hi;
        float r, gr, b;
    };
    // Strip ranges are half-open and follow the build order, so Y owns strips 6 to 9.
    const Rod rods[] = {
        {"Z", 0, 6, 2, -2.4f, 0.0f, 0, 1, 0},
        {"Y", 6, 10, 1, 0.0f, 1.6f, 0, 0, 1},
        {"X", 10, 16, 0, -2.4f, 0.0f, 1, 0, 0},
    };
    for (const Rod& rod : rods) {
        // One extent gathers all strips of a rod, so the limits below are the ends of the whole
        // rod, not of a single strip.
        Extent e;
        for (std::size_t i = rod.first; i < rod.last; ++i) {
            const CubeBatch& b = g.batches[i];
            for (std::size_t k = b.first; k < b.first + b.count; ++k) {
                const CubeVertex& v = g.vertices[k];
                e.add(rod.axis == 0 ? v.x : rod.axis == 1 ? v.y : v.z);
                ASSERT_EQ(v.r, rod.r) << rod.name;
                ASSERT_EQ(v.g, rod.gr) << rod.name;
                ASSERT_EQ(v.b, rod.b) << rod.name;
            }
        }
        EXPECT_NEAR(e.lo, rod.lo, 1e-5f) << rod.name;
        EXPECT_NEAR(e.hi, rod.hi, 1e-5f) << rod.name;
    }
}

TEST(CubeGeometry, HeadsPointOutwardFromTheRodEnds) {
    const CubeGeometry g = CubeGeometry::build();
    struct Head {
        float tip[3];
        int axis;
        float base;
        float r, gr, b;
    };
    // Order matters: entry h is checked against batch 16 + h, and the heads come as Y, X, Z,
    // unlike the rods' Z, Y, X. The Y and X bases lie 0.1 inside their rod's end (1.5 against
    // 1.6), while the Z base is flush with it at -2.4.
    const Head heads[] = {
        {{0, 2, 0}, 1, 1.5f, 0, 0, 1}, {{-2.8f, 0, 0}, 0, -2.3f, 1, 0, 0}, {{0, 0, -2.8f}, 2, -2.4f, 0, 1, 0}};
    for (int h = 0; h < 3; ++h) {
        const CubeBatch& b = g.batches[16 + h];
        for (std::size_t k = 0; k < b.count; ++k) {
            const CubeVertex& v = g.vertices[b.first + k];
            const float p[3] = {v.x, v.y, v.z};
            EXPECT_EQ(v.r, heads[h].r);
            EXPECT_EQ(v.g, heads[h].gr);
            EXPECT_EQ(v.b, heads[h].b);
            // Each triangle must start with the tip, so vertices 0, 3, 6 and 9 are tips and the
            // others are base corners.
            if (k % 3 == 0) {
                EXPECT_EQ(p[0], heads[h].tip[0]) << h;
                EXPECT_EQ(p[1], heads[h].tip[1]) << h;
                EXPECT_EQ(p[2], heads[h].tip[2]) << h;
            } else {
                EXPECT_EQ(p[heads[h].axis], heads[h].base) << h;
                for (int a = 0; a < 3; ++a) {
                    if (a != heads[h].axis) {
                        // Off the axis a base corner is at plus or minus 0.2; either sign is
                        // accepted.
                        EXPECT_EQ(std::fabs(p[a]), 0.2f) << h;
                    }
                }
            }
        }
    }
}

TEST(CubeGeometry, FacesCloseTheBoxInTheirColours) {
    const CubeGeometry g = CubeGeometry::build();
    struct Face {
        const char* name;
        int axis;
        float at;
        float r, gr, b;
    };
    // Entries follow the order of the quads in the batch. Colours are compared as stored, so the
    // right face's blue must be 1.5, not clamped to 1.
    const Face faces[] = {
        {"top", 1, 0.5f, 1, 1, 0},   {"bottom", 1, -0.5f, 1, 0.5f, 0}, {"front", 2, 1.2f, 0, 1, 0},
        {"back", 2, -1.2f, 1, 0, 0}, {"left", 0, -1.2f, 0, 0, 1},      {"right", 0, 1.2f, 1, 0, 1.5f},
    };
    const CubeBatch& quads = g.batches[19];
    for (int f = 0; f < 6; ++f) {
        Extent ex, ey, ez;
        for (int c = 0; c < 4; ++c) {
            // Four consecutive vertices make a face: the front face, f = 2, uses offsets 8 to 11.
            const CubeVertex& v = g.vertices[quads.first + 4 * f + c];
            const float p[3] = {v.x, v.y, v.z};
            EXPECT_EQ(p[faces[f].axis], faces[f].at) << faces[f].name;
            EXPECT_EQ(v.r, faces[f].r) << faces[f].name;
            EXPECT_EQ(v.g, faces[f].gr) << faces[f].name;
            EXPECT_EQ(v.b, faces[f].b) << faces[f].name;
            ex.add(v.x);
            ey.add(v.y);
            ez.add(v.z);
        }
        // Each face covers the whole side of the 2.4 x 1.0 x 2.4 box.
        if (faces[f].axis != 0) {
            // The face's own axis is skipped, since its extent there is zero. Exact comparison
            // works because 1.2f - -1.2f only doubles 1.2f, which gives exactly 2.4f.
            EXPECT_EQ(ex.hi - ex.lo, 2.4f) << faces[f].name;
        }
        if (faces[f].axis != 1) {
            EXPECT_EQ(ey.hi - ey.lo, 1.0f) << faces[f].name;
        }
        if (faces[f].axis != 2) {
            EXPECT_EQ(ez.hi - ez.lo, 2.4f) << faces[f].name;
        }
    }
}
