#pragma once
// A long run of 3D points in OpenGL vertex buffers of fixed size.

#include "AxisSteps.h"
#include "PointTrail3D.h"

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <vector>

class QOpenGLFunctions;

namespace tl {

/// Points [0, size()) held in vertex buffers of kPieceVertices each. The first piece grows by doubling
/// from kFirstVertices (a short trajectory takes little), every later one is allocated whole when the one
/// before is full, so the slack is under one piece and no point already in a piece is written again.
/// With packing on, a full piece whose coordinates sit exactly on 16-bit steps (AxisSteps: counts, set
/// points, constants) keeps those coordinates as steps, each in its own array; the piece being filled
/// stays floats. The calls need the owner's context current.
class VertexPieces {
public:
    static constexpr std::size_t kPieceVertices = std::size_t{1} << 20; // 12 MiB of floats
    static constexpr std::size_t kFirstVertices = 4096;

    /// Writes points [from, from + out.size()) into out.
    using Read = std::function<void(std::size_t from, std::span<Point3f> out)>;

    /// Brings the buffers to `size` points, reading only those not held yet (all of the first piece when
    /// it grows, and a piece once more when it is full and `packFull` is on: the owner can draw packed pieces);
    /// a size below size() starts again from nothing.
    void fill(QOpenGLFunctions& gl, std::size_t size, const Read& read, bool packFull);
    /// The points count as gone; the first piece is kept for reuse, the others are released.
    void restart(QOpenGLFunctions& gl);
    /// Releases every buffer; with no context current (one that is gone) only forgets them.
    void release(QOpenGLFunctions* gl);

    /// One buffer: plain Point3f, or (packed) three arrays, one per coordinate, at byte offsets `at`, each
    /// of uint16 steps when its axis has steps, else of floats.
    struct Piece {
        unsigned buffer = 0;
        bool packed = false;
        std::array<AxisSteps, 3> axes{};
        std::array<std::size_t, 3> at{};
    };
    /// A stretch of points within one piece, first counted from the piece's start.
    struct Span {
        const Piece* piece;
        std::size_t first;
        std::size_t count;
    };
    /// Points [first, first + count) cut where pieces end, in order.
    std::vector<Span> spans(std::size_t first, std::size_t count) const;

    std::size_t size() const { return size_; }
    std::size_t pieces() const { return pieces_.size(); }
    std::size_t packedPieces() const;
    /// Vertices allocated over all pieces.
    std::size_t capacity() const;
    /// Bytes allocated over all pieces.
    std::size_t bufferBytes() const;
    /// Buffer allocations so far (each growth of the first piece and each further piece).
    int allocations() const { return allocations_; }
    /// Points written into the buffers so far, the first piece's rewrites and packed pieces included.
    std::size_t written() const { return written_; }

private:
    void addPiece(QOpenGLFunctions& gl);
    /// Piece p, full, packed from `points` when some axis has steps; else kept (or made) plain from them.
    void pack(QOpenGLFunctions& gl, std::size_t p, std::span<const Point3f> points);

    std::vector<Piece> pieces_;
    std::size_t firstCapacity_ = 0; // vertices of pieces_[0]; every later piece holds kPieceVertices
    std::size_t size_ = 0;
    int allocations_ = 0;
    std::size_t written_ = 0;
    std::size_t packedBytes_ = 0;
    std::vector<Point3f> staging_; // points on their way into a piece
};

} // namespace tl
