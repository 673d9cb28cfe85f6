"""Instructions per call of one function in Google Benchmark cases, counted under callgrind.

Shared by the *_instructions.py scripts: counts do not scatter with the machine's load as times do.
"""
import os
import re
import subprocess
import tempfile


def call_cost(out_file, symbol):
    """Calls of the function whose name holds `symbol` and their inclusive instructions, summed over the callers."""
    names, calls, cost = {}, 0, 0
    lines = open(out_file).read().split("\n")
    for i, line in enumerate(lines):
        m = re.match(r"c?fn=\((\d+)\)(?: (.*))?", line)
        if not m:
            continue
        if m.group(2):
            names[m.group(1)] = m.group(2)
        if line.startswith("cfn=") and symbol in names.get(m.group(1), ""):
            c = re.match(r"calls=(\d+)", lines[i + 1])
            if c:
                calls += int(c.group(1))
                cost += int(lines[i + 2].split()[1])
    return calls, cost


def print_table(cases, binaries, symbol, min_time, case_text="{}"):
    """One row per benchmark filter, one column per binary: instructions per call (0 where a build lacks it)."""
    print("| case | " + " | ".join(binaries) + " |")
    print("|---" * (len(binaries) + 1) + "|")
    for case in cases:
        row = []
        for binary in binaries:
            with tempfile.NamedTemporaryFile(suffix=".callgrind") as out:
                subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + out.name,
                                os.path.abspath(binary), "--benchmark_filter=" + case,
                                f"--benchmark_min_time={min_time}"],
                               check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                calls, cost = call_cost(out.name, symbol)
            row.append(f"{cost / max(calls, 1):.1f}")
        print(f"| {case_text.format(case)} | " + " | ".join(row) + " |", flush=True)
