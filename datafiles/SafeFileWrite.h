#pragma once
// Files that are replaced only when their new content is complete.

#include <QString>

#include <functional>

namespace tl {

class ByteSink;

/// Streams the text from `produce` into a temporary file in the folder of `path` and renames it over
/// `path` once everything was written. On any failure the temporary file is removed, an existing
/// `path` is left as it was, and the system's reason is returned; empty on success.
QString writeFileSafely(const QString& path, const std::function<bool(ByteSink&)>& produce);

/// The same for writers that take a file name: `produce` writes the temporary file `tempPath`.
QString replaceFileSafely(const QString& path, const std::function<bool(const QString& tempPath)>& produce);

} // namespace tl
