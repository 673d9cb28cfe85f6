/*
 * Keeps a growing point sequence in a row of vertex buffers and maps point ranges back onto them.
 * fill() appends what is new in slices through a staging vector, and hands each piece that becomes
 * full to pack() when packing is on. pack() swaps the interleaved floats for one array per
 * coordinate if at least one axis fits 16-bit steps. Point i is found in piece i / kPieceVertices
 * in either form, so spans() needs no lookup table.
 */
#include "VertexPieces.h"

#include <QOpenGLFunctions>

#include <algorithm>
#include <bit>
#include <cstdint>

namespace tl {

namespace {

constexpr std::size_t kUploadSlice = std::size_t{1} << 16; ///< points read per buffer write

GLsizeiptr bytesOf(std::size_t points) {
    return static_cast<GLsizeiptr>(points * sizeof(Point3f));
}

} // namespace

std::size_t VertexPieces::capacity() const {
    return pieces_.empty() ? 0 : firstCapacity_ + (pieces_.size() - 1) * kPieceVertices;
}

std::size_t VertexPieces::packedPieces() const {
    return std::size_t(std::count_if(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p.packed; }));
}

// Only full pieces are packed, so each one replaces exactly kPieceVertices plain points in the
// sum. With steps on all three axes a piece takes 6 MiB instead of 12.
std::size_t VertexPieces::bufferBytes() const {
    return (capacity() - packedPieces() * kPieceVertices) * sizeof(Point3f) + packedBytes_;
}

void VertexPieces::addPiece(QOpenGLFunctions& gl) {
    GLuint id = 0;
    gl.glGenBuffers(1, &id);
    gl.glBindBuffer(GL_ARRAY_BUFFER, id);
    gl.glBufferData(GL_ARRAY_BUFFER, bytesOf(kPieceVertices), nullptr, GL_DYNAMIC_DRAW);
    pieces_.push_back({id});
    ++allocations_;
}

void VertexPieces::fill(QOpenGLFunctions& gl, std::size_t size, const Read& read, bool packFull) {
    if (size < size_)
        restart(gl); // packed pieces cannot take plain points again
    if (size == size_)
        return;
    // Only a buffer name so far; with the capacity at 0 the growth step below gives it storage.
    if (pieces_.empty()) {
        GLuint id = 0;
        gl.glGenBuffers(1, &id);
        pieces_.push_back({id});
        firstCapacity_ = 0;
    }
    // New storage loses the old contents, hence size_ = 0 and a rewrite from the first point. A
    // first fill of 5000 points allocates 8192 vertices; reaching 8193 later allocates 16384.
    if (firstCapacity_ < kPieceVertices && size > firstCapacity_) {
        // The first piece doubles until it is whole, and is written again from its start each time.
        const std::size_t cap =
            std::clamp(std::bit_ceil(size), std::max(firstCapacity_ * 2, kFirstVertices), kPieceVertices);
        gl.glBindBuffer(GL_ARRAY_BUFFER, pieces_[0].buffer);
        gl.glBufferData(GL_ARRAY_BUFFER, bytesOf(cap), nullptr, GL_DYNAMIC_DRAW);
        firstCapacity_ = cap;
        size_ = 0;
        ++allocations_;
    }
    for (std::size_t at = size_; at < size;) {
        const std::size_t piece = at / kPieceVertices, offset = at % kPieceVertices;
        // Piece 0 exists by now, so this shortcut serves later pieces only, and `at` is on a piece
        // boundary here.
        if (piece == pieces_.size() && packFull && size - at >= kPieceVertices) {
            // A whole piece at once: packed straight from the points, no plain buffer first.
            staging_.resize(kPieceVertices);
            read(at, staging_);
            pieces_.push_back({});
            ++allocations_;
            pack(gl, piece, staging_);
            at += kPieceVertices;
            continue;
        }
        if (piece == pieces_.size())
            addPiece(gl);
        // A write never crosses the end of a piece, so the check for a full piece below sees each
        // boundary exactly.
        const std::size_t n = std::min({kUploadSlice, size - at, kPieceVertices - offset});
        staging_.resize(n);
        read(at, staging_);
        gl.glBindBuffer(GL_ARRAY_BUFFER, pieces_[piece].buffer);
        gl.glBufferSubData(GL_ARRAY_BUFFER, bytesOf(offset), bytesOf(n), staging_.data());
        written_ += n;
        at += n;
        // This runs only at the moment a piece fills up: one that filled while `packFull` was off
        // stays plain until a restart.
        if (packFull && at % kPieceVertices == 0) {
            // The piece is full: read once more and packed if that loses nothing.
            staging_.resize(kPieceVertices);
            read(at - kPieceVertices, staging_);
            pack(gl, piece, staging_);
        }
    }
    size_ = size;
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    // The limit is 4096 points; smaller staging memory is kept for the next call.
    if (staging_.capacity() > kUploadSlice / 16) // a whole upload's slice is not kept between pictures
        std::vector<Point3f>().swap(staging_);
}

void VertexPieces::pack(QOpenGLFunctions& gl, std::size_t p, std::span<const Point3f> points) {
    static_assert(sizeof(Point3f) == 3 * sizeof(float));
    Piece& piece = pieces_[p];
    // The assertion above guarantees that a point is three adjacent floats, so coordinate k of
    // successive points lies 3 floats apart.
    auto coordinate = [&](std::size_t k) { return &points[0].x + k; };
    bool any = false;
    for (std::size_t k = 0; k < 3; ++k) {
        piece.axes[k] = axisSteps(coordinate(k), points.size(), 3);
        any = any || piece.axes[k].steps;
    }
    // No axis fits steps, so splitting the coordinates would save nothing. A piece that already
    // has its plain buffer is left as it is.
    if (!any) {
        if (piece.buffer == 0) { // made plain from the points
            GLuint id = 0;
            gl.glGenBuffers(1, &id);
            gl.glBindBuffer(GL_ARRAY_BUFFER, id);
            gl.glBufferData(GL_ARRAY_BUFFER, bytesOf(points.size()), points.data(), GL_DYNAMIC_DRAW);
            piece.buffer = id;
            written_ += points.size();
        }
        return;
    }
    std::size_t bytes = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        piece.at[k] = bytes;
        bytes += points.size() * (piece.axes[k].steps ? sizeof(std::uint16_t) : sizeof(float));
        // Rounds up to a multiple of 4 so that a float array after a step array starts aligned: 10
        // bytes of steps would put the next array at 12.
        bytes = (bytes + 3) & ~std::size_t{3};
    }
    // The plain buffer can go first because the data comes from `points`, not from the buffer.
    if (piece.buffer != 0) {
        GLuint old = piece.buffer;
        gl.glDeleteBuffers(1, &old);
    }
    GLuint id = 0;
    gl.glGenBuffers(1, &id);
    gl.glBindBuffer(GL_ARRAY_BUFFER, id);
    gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STATIC_DRAW);
    // Each coordinate goes up a slice at a time, through a small buffer.
    std::vector<std::uint16_t> steps;
    std::vector<float> floats;
    for (std::size_t k = 0; k < 3; ++k)
        for (std::size_t at = 0; at < points.size(); at += kUploadSlice) {
            const std::size_t n = std::min(kUploadSlice, points.size() - at);
            const float* from = coordinate(k) + 3 * at;
            const void* data = nullptr;
            std::size_t size = 0;
            if (piece.axes[k].steps) {
                steps.resize(n);
                toSteps(from, 3, piece.axes[k], steps);
                data = steps.data(), size = sizeof(std::uint16_t);
            } else {
                floats.resize(n);
                for (std::size_t i = 0; i < n; ++i)
                    floats[i] = from[3 * i];
                data = floats.data(), size = sizeof(float);
            }
            // The offset is the array's start plus the elements already sent, 2 or 4 bytes each
            // depending on the axis.
            gl.glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(piece.at[k] + at * size),
                               static_cast<GLsizeiptr>(n * size), data);
        }
    // The new buffer is still bound here; fill() binds another or unbinds at its end.
    piece.buffer = id;
    piece.packed = true;
    packedBytes_ += bytes;
    written_ += points.size();
}

void VertexPieces::restart(QOpenGLFunctions& gl) {
    for (std::size_t p = 1; p < pieces_.size(); ++p) {
        GLuint id = pieces_[p].buffer;
        gl.glDeleteBuffers(1, &id);
    }
    pieces_.resize(std::min<std::size_t>(pieces_.size(), 1));
    // A packed buffer has the wrong size and layout for plain points. Capacity 0 makes the next
    // fill() allocate its storage anew under the same name.
    if (!pieces_.empty() && pieces_[0].packed) { // the first piece takes plain points again
        pieces_[0].packed = false;
        firstCapacity_ = 0;
    }
    packedBytes_ = 0;
    size_ = 0;
}

// Unlike restart() this drops the first piece too. The allocation and written totals carry on
// through both.
void VertexPieces::release(QOpenGLFunctions* gl) {
    if (gl)
        for (const Piece& p : pieces_) {
            GLuint id = p.buffer;
            gl->glDeleteBuffers(1, &id);
        }
    pieces_.clear();
    firstCapacity_ = 0;
    packedBytes_ = 0;
    size_ = 0;
}

// The range must lie within size(). The spans point into pieces_, so they are valid only until a
// call adds or removes pieces. Ten points from 1048570 on give 6 at the end of piece 0 and 4 at
// the start of piece 1.
std::vector<VertexPieces::Span> VertexPieces::spans(std::size_t first, std::size_t count) const {
    std::vector<Span> out;
    for (std::size_t at = first, end = first + count; at < end;) {
        const std::size_t piece = at / kPieceVertices, offset = at % kPieceVertices;
        const std::size_t n = std::min(end - at, kPieceVertices - offset);
        out.push_back({&pieces_[piece], offset, n});
        at += n;
    }
    return out;
}

} // namespace tl
