#!/usr/bin/python3
"""Instructions per TraceStore::value call in bench_store's read cases, counted under callgrind.

Counts do not scatter with the machine's load as times do, so two builds compare within a percent:
    bench/store_read_instructions.py BEFORE/bench_store AFTER/bench_store
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from callgrind_calls import print_table  # noqa: E402

CASES = ["BM_StoreReadInOrder/0$", "BM_StoreReadInOrder/1$", "BM_StoreReadInOrder/5$",
         "BM_StoreReadInterleaved/traces:1$", "BM_StoreReadInterleaved/traces:3$",
         "BM_StoreReadInterleaved/traces:10$", "BM_StoreReadScattered"]

if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    print_table(CASES, sys.argv[1:], "tl::TraceStore::value(", 0.05, "`{}`")
