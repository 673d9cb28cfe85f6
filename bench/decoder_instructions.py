#!/usr/bin/env python3
"""Instructions per FrameDecoder::feed call in bench_decoder cases, counted under callgrind.

Counts do not scatter with the machine's load as times do, so two builds compare within a percent or two:
    bench/decoder_instructions.py BEFORE/bench_decoder AFTER/bench_decoder
"""
import os
import re
import subprocess
import sys
import tempfile

# Benchmark filters; a case a build lacks counts 0. "TextLinesOn" is the frames-and-text path that Auto (the
# default format) runs once frames chain; the plain cases are what the Frames format runs.
CASES = ["1024ByteBlocks$", "1024ByteBlocks_TextLinesOn", "TextAfterEveryFrame", "OneFramePerBlock$",
         "OneFramePerBlock_TextLinesOn", "Hunting$", "Hunting_TextLinesOn"]


def feed_cost(out_file):
    """Calls of FrameDecoder::feed and their inclusive instructions, summed over the callers."""
    names, calls, cost = {}, 0, 0
    lines = open(out_file).read().split("\n")
    for i, line in enumerate(lines):
        m = re.match(r"c?fn=\((\d+)\)(?: (.*))?", line)
        if not m:
            continue
        if m.group(2):
            names[m.group(1)] = m.group(2)
        if line.startswith("cfn=") and "FrameDecoder::feed" in names.get(m.group(1), ""):
            c = re.match(r"calls=(\d+)", lines[i + 1])
            if c:
                calls += int(c.group(1))
                cost += int(lines[i + 2].split()[1])
    return calls, cost


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    print("| case | " + " | ".join(sys.argv[1:]) + " |")
    for case in CASES:
        row = []
        for binary in sys.argv[1:]:
            with tempfile.NamedTemporaryFile(suffix=".callgrind") as out:
                subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out.name, os.path.abspath(binary),
                                "--benchmark_filter=" + case, "--benchmark_min_time=0.1"],
                               check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                calls, cost = feed_cost(out.name)
            row.append(f"{cost / max(calls, 1):.1f}")
        print(f"| {case} | " + " | ".join(row) + " |")


if __name__ == "__main__":
    main()
