#pragma once
// A long run of 3D points in OpenGL vertex buffers of fixed size.

#include "PointTrail3D.h"

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

class QOpenGLFunctions;

namespace tl {

/// Points [0, size()) held in vertex buffers of kPieceVertices each. The first piece grows by doubling
/// from kFirstVertices (a short trajectory takes little), every later one is allocated whole when the one
/// before is full, so the slack is under one piece and no point already in a piece is written again.
/// The calls need the owner's context current.
class VertexPieces {
public:
    static constexpr std::size_t kPieceVertices = std::size_t{1} << 20; // 12 MiB of floats
    static constexpr std::size_t kFirstVertices = 4096;

    /// Writes points [from, from + out.size()) into out.
    using Read = std::function<void(std::size_t from, std::span<Point3f> out)>;

    /// Brings the buffers to `size` points, reading only those not held yet (all of the first piece when
    /// it grows); a size below size() starts again from nothing.
    void fill(QOpenGLFunctions& gl, std::size_t size, const Read& read);
    /// The points count as gone; the first piece is kept for reuse, the others are released.
    void restart(QOpenGLFunctions& gl);
    /// Releases every buffer; with no context current (one that is gone) only forgets them.
    void release(QOpenGLFunctions* gl);

    /// A stretch of points within one piece: its buffer and the first point's place in it.
    struct Span {
        unsigned buffer;
        std::size_t first;
        std::size_t count;
    };
    /// Points [first, first + count) cut where pieces end, in order.
    std::vector<Span> spans(std::size_t first, std::size_t count) const;

    std::size_t size() const { return size_; }
    std::size_t pieces() const { return buffers_.size(); }
    /// Vertices allocated over all pieces.
    std::size_t capacity() const;
    /// Buffer allocations so far (each growth of the first piece and each further piece).
    int allocations() const { return allocations_; }
    /// Points written into the buffers so far, the first piece's rewrites included.
    std::size_t written() const { return written_; }

private:
    std::vector<unsigned> buffers_;
    std::size_t firstCapacity_ = 0; // vertices of buffers_[0]; every later piece holds kPieceVertices
    std::size_t size_ = 0;
    int allocations_ = 0;
    std::size_t written_ = 0;
    std::vector<Point3f> staging_; // a slice of points on their way into a piece
};

} // namespace tl
