#include "VertexPieces.h"

#include <QOpenGLFunctions>

#include <algorithm>
#include <bit>

namespace tl {

namespace {

constexpr std::size_t kUploadSlice = std::size_t{1} << 16; ///< points read per buffer write

GLsizeiptr bytesOf(std::size_t points) {
    return static_cast<GLsizeiptr>(points * sizeof(Point3f));
}

} // namespace

std::size_t VertexPieces::capacity() const {
    return buffers_.empty() ? 0 : firstCapacity_ + (buffers_.size() - 1) * kPieceVertices;
}

void VertexPieces::fill(QOpenGLFunctions& gl, std::size_t size, const Read& read) {
    if (size < size_)
        size_ = 0;
    if (size == size_)
        return;
    if (buffers_.empty()) {
        GLuint id = 0;
        gl.glGenBuffers(1, &id);
        buffers_.push_back(id);
        firstCapacity_ = 0;
    }
    if (firstCapacity_ < kPieceVertices && size > firstCapacity_) {
        // The first piece doubles until it is whole, and is written again from its start each time.
        const std::size_t cap =
            std::clamp(std::bit_ceil(size), std::max(firstCapacity_ * 2, kFirstVertices), kPieceVertices);
        gl.glBindBuffer(GL_ARRAY_BUFFER, buffers_[0]);
        gl.glBufferData(GL_ARRAY_BUFFER, bytesOf(cap), nullptr, GL_DYNAMIC_DRAW);
        firstCapacity_ = cap;
        size_ = 0;
        ++allocations_;
    }
    while (capacity() < size) {
        GLuint id = 0;
        gl.glGenBuffers(1, &id);
        gl.glBindBuffer(GL_ARRAY_BUFFER, id);
        gl.glBufferData(GL_ARRAY_BUFFER, bytesOf(kPieceVertices), nullptr, GL_DYNAMIC_DRAW);
        buffers_.push_back(id);
        ++allocations_;
    }
    for (std::size_t at = size_; at < size;) {
        const std::size_t piece = at / kPieceVertices, offset = at % kPieceVertices;
        const std::size_t n = std::min({kUploadSlice, size - at, kPieceVertices - offset});
        staging_.resize(n);
        read(at, staging_);
        gl.glBindBuffer(GL_ARRAY_BUFFER, buffers_[piece]);
        gl.glBufferSubData(GL_ARRAY_BUFFER, bytesOf(offset), bytesOf(n), staging_.data());
        written_ += n;
        at += n;
    }
    size_ = size;
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (staging_.capacity() > kUploadSlice / 16) // a whole upload's slice is not kept between pictures
        std::vector<Point3f>().swap(staging_);
}

void VertexPieces::restart(QOpenGLFunctions& gl) {
    if (buffers_.size() > 1)
        gl.glDeleteBuffers(static_cast<GLsizei>(buffers_.size() - 1), buffers_.data() + 1);
    buffers_.resize(std::min<std::size_t>(buffers_.size(), 1));
    size_ = 0;
}

void VertexPieces::release(QOpenGLFunctions* gl) {
    if (gl && !buffers_.empty())
        gl->glDeleteBuffers(static_cast<GLsizei>(buffers_.size()), buffers_.data());
    buffers_.clear();
    firstCapacity_ = 0;
    size_ = 0;
}

std::vector<VertexPieces::Span> VertexPieces::spans(std::size_t first, std::size_t count) const {
    std::vector<Span> out;
    for (std::size_t at = first, end = first + count; at < end;) {
        const std::size_t piece = at / kPieceVertices, offset = at % kPieceVertices;
        const std::size_t n = std::min(end - at, kPieceVertices - offset);
        out.push_back({buffers_[piece], offset, n});
        at += n;
    }
    return out;
}

} // namespace tl
