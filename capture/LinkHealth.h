#pragma once
// The link health summary a user reads on demand: decoder counters and the achievable frame rate.

#include "LinkStats.h"

#include <string>

namespace tl {

/// Frames per second the line can carry at `baud` (8N1: ten bits a byte) for frames of
/// `frameLength` bytes; `silenceS` of quiet line after each frame. 0 when either is unknown.
double achievableFrameRate(int baud, int frameLength, double silenceS = 0.0);

/// Multi-line text (UTF-8) with the counters, the frame length seen last (0: none yet) and the
/// frame rates the line allows back to back and with the 1 ms silence a silence-framed device leaves
/// (none for `baud` 0: a link without a line rate).
std::string linkHealthText(const LinkStats& stats, int baud, int frameLength);

} // namespace tl
