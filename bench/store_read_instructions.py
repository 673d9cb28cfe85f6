#!/usr/bin/python3
"""Instructions per TraceStore::value call in bench_store's read cases, counted under callgrind.

Counts do not scatter with the machine's load as times do, so two builds compare within a percent:
    bench/store_read_instructions.py BEFORE/bench_store AFTER/bench_store
"""
import re
import subprocess
import sys
import tempfile

CASES = ["BM_StoreReadInOrder/0$", "BM_StoreReadInOrder/1$", "BM_StoreReadInOrder/5$",
         "BM_StoreReadInterleaved/traces:1$", "BM_StoreReadInterleaved/traces:3$",
         "BM_StoreReadInterleaved/traces:10$", "BM_StoreReadScattered"]


def value_cost(out_file):
    """Calls of TraceStore::value and their inclusive instructions, summed over the callers."""
    names, calls, cost = {}, 0, 0
    lines = open(out_file).read().split("\n")
    for i, line in enumerate(lines):
        m = re.match(r"c?fn=\((\d+)\)(?: (.*))?", line)
        if not m:
            continue
        if m.group(2):
            names[m.group(1)] = m.group(2)
        if line.startswith("cfn=") and "tl::TraceStore::value(" in names.get(m.group(1), ""):
            c = re.match(r"calls=(\d+)", lines[i + 1])
            if c:
                calls += int(c.group(1))
                cost += int(lines[i + 2].split()[1])
    return calls, cost


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    print("| case | " + " | ".join(sys.argv[1:]) + " |")
    print("|---" * (len(sys.argv)) + "|")
    for case in CASES:
        row = []
        for binary in sys.argv[1:]:
            with tempfile.NamedTemporaryFile(suffix=".callgrind") as out:
                subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out.name, binary,
                                "--benchmark_filter=" + case, "--benchmark_min_time=0.05"],
                               check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                calls, cost = value_cost(out.name)
            row.append(f"{cost / max(calls, 1):.1f}")
        print(f"| `{case}` | " + " | ".join(row) + " |", flush=True)


if __name__ == "__main__":
    main()
