#pragma once
// The attitude cube's picture as vertex batches: three axis rods, three arrow heads and the box.

#include <cstddef>
#include <vector>

namespace tl {

/// One vertex of the cube picture: position and the colour set before it (colours may exceed 1;
/// the fixed-function pipeline clamps them).
struct CubeVertex {
    float x, y, z;
    float r, g, b;
};

/// A run of consecutive vertices drawn as one primitive.
struct CubeBatch {
    enum class Mode { TriangleStrip, Triangles, Quads };
    Mode mode;
    std::size_t first;
    std::size_t count;
};

/// Rods (triangle strips), heads (one triangle batch each) and the six faces (one quad batch), in
/// drawing order. Built once; the loop variables are single precision so the steps match the design.
struct CubeGeometry {
    std::vector<CubeVertex> vertices;
    std::vector<CubeBatch> batches;

    static CubeGeometry build();
};

} // namespace tl
