#!/usr/bin/env python3
"""Ratios of the filter chains to their OpenCV peers, from a JSON run of filters_bench.

    filters_bench --benchmark_format=json --benchmark_repetitions=5 > run.json
    bench/filters/ratios.py run.json

With repetitions, medians are compared (the machine is shared, so single runs
are noisy). A ratio above 1 means the framework is faster than that peer; the
fused peer exists for sketch + blend only. "copy" is the engine's time over
copying the picture once (BM_MemoryCopy) at that size, "2in1" its time over
reading two pictures into a third (BM_MemoryTwoIntoOne), sketch + blend's
traffic with no work on it. The
second table compares processor time per frame summed over every thread of
the process, which other load on the machine distorts less than wall time.
"""
import json
import re
import sys


def table(run, field, title):
    times = {}
    copies = {}
    twoIntoOne = {}
    for b in run["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        if field not in b:
            continue
        name = b.get("run_name", b["name"])
        copy = re.match(r"BM_Memory(Copy|TwoIntoOne)/(\d+)/(\d+)", name)
        if copy:
            floors = copies if copy.group(1) == "Copy" else twoIntoOne
            floors[(int(copy.group(2)), int(copy.group(3)))] = b[field]
            continue
        match = re.match(r"BM_(Filters|OpenCVBanded|OpenCVPlain|OpenCVFused)_(\w+?)/(\d+)/(\d+)",
                         name)
        if not match:
            continue
        who, chain, width, height = match.groups()
        times[(chain, int(width), int(height), who)] = b[field]
    rows = sorted({(c, w, h) for c, w, h, _ in times}, key=lambda k: (k[0], k[1] * k[2]))
    print(title)
    print(f"{'chain':<20}{'size':>11}{'MP':>6}{'engine ms':>11}{'ns/px':>7}{'copy':>6}{'2in1':>6}"
          f"{'fused ms':>10}{'ratio':>7}{'banded ms':>11}{'ratio':>7}{'plain ms':>10}{'ratio':>7}")
    for chain, w, h in rows:
        engine = times.get((chain, w, h, "Filters"))
        if engine is None:
            continue
        copy = copies.get((w, h))
        floor = twoIntoOne.get((w, h))
        cells = [f"{chain:<20}", f"{w}x{h:>5}".rjust(11), f"{w * h / 1e6:6.1f}", f"{engine:11.2f}",
                 f"{engine * 1e6 / (w * h):7.2f}", f"{engine / copy:6.1f}" if copy else f"{'-':>6}",
                 f"{engine / floor:6.1f}" if floor else f"{'-':>6}"]
        for who, width in (("OpenCVFused", 10), ("OpenCVBanded", 11), ("OpenCVPlain", 10)):
            peer = times.get((chain, w, h, who))
            cells.append(f"{peer:{width}.2f}{peer / engine:7.2f}" if peer
                         else f"{'-':>{width}}{'-':>7}")
        print("".join(cells))


def main(path):
    with open(path) as f:
        run = json.load(f)
    print(f"load average at the end of the run: {run['context'].get('load_avg')}")
    table(run, "real_time", "wall time per frame, median")
    print()
    table(run, "cpu_ms_per_frame", "processor time per frame, all threads, median")


if __name__ == "__main__":
    main(sys.argv[1])
