#!/usr/bin/env python3
"""Instructions per FrameDecoder::feed call in bench_decoder cases, counted under callgrind.

Counts do not scatter with the machine's load as times do, so two builds compare within a percent or two:
    bench/decoder_instructions.py BEFORE/bench_decoder AFTER/bench_decoder
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from callgrind_calls import print_table  # noqa: E402

# Benchmark filters; a case a build lacks counts 0. "TextLinesOn" is the frames-and-text path that Auto (the
# default format) runs once frames chain; the plain cases are what the Frames format runs.
CASES = ["1024ByteBlocks$", "1024ByteBlocks_TextLinesOn", "TextAfterEveryFrame", "OneFramePerBlock$",
         "OneFramePerBlock_TextLinesOn", "Hunting$", "Hunting_TextLinesOn"]

if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    print_table(CASES, sys.argv[1:], "FrameDecoder::feed", 0.1)
