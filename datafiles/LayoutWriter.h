#pragma once
// The TXT and CSV layouts of channel data, streamed to a sink.

#include "FileNames.h"

namespace tl {

class ByteSink;
class ChannelSource;

/// CSV: "Tracelynx,1,...,r" (with a period: "Tracelynx;period=<s>s,1,...", see periodMark()) then "CHk:,v1,...,vn" for
/// every channel holding points; CR LF after every line. Values are formatted in parallel blocks and written in order,
/// never as one whole-file string. Returns false as soon as the sink refuses bytes.
bool writeCsv(const ChannelSource& source, ByteSink& sink);

/// TXT: the header line (with a period, periodMark() after two spaces), then ten blocks "CHk_Data_OutPut[n]={" ...
/// "};", each item ended by CR LF.
bool writeTxt(const ChannelSource& source, const LocalMinute& now, ByteSink& sink);

} // namespace tl
