#!/usr/bin/python3
"""Resident memory of bench_longcap read from outside: after start-up, and once every sample is in.

Usage: bench/longcap_rss.py PROGRAM [ARGS...]   (QT_QPA_PLATFORM as the run wants it)
Prints the RSS when the program is ready, when it has fed everything, the peak, and the bytes per
point of what feeding added.
"""
import re
import subprocess
import sys


def status(pid, key):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1]) * 1024
    return 0


def main():
    proc = subprocess.Popen(sys.argv[1:], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    ready = fed = None
    summary = ""
    for line in proc.stdout:
        if line.startswith("ready"):
            ready = status(proc.pid, "VmRSS")
        elif line.startswith("fed"):
            fed = status(proc.pid, "VmRSS")
            peak = status(proc.pid, "VmHWM")
            summary = line.strip()
            break
    proc.stdin.write("\n")
    proc.stdin.close()
    proc.wait()
    if ready is None or fed is None:
        sys.exit("the program ended before it fed everything")
    points = int(re.search(r"\((\d+) points\)", summary).group(1))
    mib = 1 << 20
    print(summary)
    print(f"RSS ready {ready / mib:.0f} MiB, fed {fed / mib:.0f} MiB, peak {peak / mib:.0f} MiB")
    print(f"added {(fed - ready) / mib:.0f} MiB = {(fed - ready) / points:.3f} bytes per point")


if __name__ == "__main__":
    main()
