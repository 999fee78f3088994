#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the graphics benchmarks with interleaved repetitions and prints each case's
fastest CPU time beside its comparison, with the ratio and its target.
usage: bench/ratios.py BUILD/bench/taldrin-bench [REPETITIONS [MIN_TIME]]"""
import json
import subprocess
import sys

CASES = [
    ("(a) software sprites", "BM_SoftwareSprites", "BM_SdlKeyed8To565", ">= 1.5"),
    ("(a') the same, portable loops", "BM_SoftwareSpritesPortable", "BM_SdlKeyed8To565", ""),
    ("(b) surface sprites", "BM_SurfaceSprites", "BM_SdlRle565", ">= 1.0 (aim 1.5)"),
    ("(c) background pieces", "BM_BackgroundPieces", "BM_MemcpyView", ">= 0.77 (within 1.3 x)"),
    ("(c') against the same rows", "BM_BackgroundPieces", "BM_MemcpySameRows", ""),
    ("(d) PCX 2400 x 768 24-bit", "BM_DecodePcx24", "BM_SdlImagePcx24", ">= 4"),
    ("(d) PCX 800 x 600 8-bit", "BM_DecodePcx8", "BM_SdlImagePcx8", ">= 2"),
    ("(h) entering the start screen", "BM_EnterStartScreen", "BM_ReadStartScreenFiles",
     ">= 0.5 (within 2 x)"),
    ("(h) entering the map screen", "BM_EnterMapScreen", "BM_ReadMapScreenFiles",
     ">= 0.5 (within 2 x)"),
    ("(h) entering the level map", "BM_EnterLevelMapScreen", "BM_ReadLevelMapScreenFiles",
     ">= 0.5 (within 2 x)"),
    ("(h) entering how to play", "BM_EnterHowToPlayScreen", "BM_ReadHowToPlayScreenFiles",
     ">= 0.5 (within 2 x)"),
    ("(f) level frame, 150 objects", "BM_LevelFrame/150/portable:0",
     "BM_SdlLevelFrame/150/rowcopy:0", ">= 1.0 (aim 1.3)"),
    ("(f) the same, SDL's pieces by memcpy rows", "BM_LevelFrame/150/portable:0",
     "BM_SdlLevelFrame/150/rowcopy:1", ">= 1.0 (aim 1.3)"),
    ("(f') portable loops, SDL's pieces by memcpy rows", "BM_LevelFrame/150/portable:1",
     "BM_SdlLevelFrame/150/rowcopy:1", ">= 1.0 (aim 1.3)"),
    ("(f) level frame, 50 objects", "BM_LevelFrame/50/portable:0",
     "BM_SdlLevelFrame/50/rowcopy:1", ""),
    ("(f) level frame, 10 objects", "BM_LevelFrame/10/portable:0",
     "BM_SdlLevelFrame/10/rowcopy:1", ""),
    ("(g) level set-up to the first frame", "BM_LevelSetUp/iterations:5",
     "BM_SdlLevelFiles/iterations:5", ">= 0.33 (within 3 x)"),
]

binary = sys.argv[1]
repetitions = sys.argv[2] if len(sys.argv) > 2 else "15"
min_time = sys.argv[3] if len(sys.argv) > 3 else "0.1"
names = sorted({n for _, a, b, _ in CASES for n in (a, b)})
out = subprocess.run(
    [binary, "--benchmark_format=json", "--benchmark_min_time=" + min_time,
     "--benchmark_repetitions=" + repetitions, "--benchmark_enable_random_interleaving=true",
     "--benchmark_filter=^(" + "|".join(n.split("/")[0] for n in names) + ")(/|$)"],
    check=True, capture_output=True, text=True).stdout
best = {}
for b in json.loads(out)["benchmarks"]:
    if b.get("run_type") != "iteration":
        continue
    # The screens are timed on the real clock (manual or real time), the rest in CPU time;
    # other parts of a name are the benchmark's arguments.
    name = b["run_name"]
    clock = name.endswith("/manual_time") or name.endswith("/real_time")
    if clock:
        name = name.rsplit("/", 1)[0]
    t = b["real_time" if clock else "cpu_time"] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3}[b["time_unit"]]
    best[name] = min(best.get(name, t), t)
# A case that did not run, or ran in no time, has no ratio: the table would mislead.
missing = [n for n in names if not best.get(n, 0) > 0]
if missing:
    sys.exit("ratios.py: no time for " + ", ".join(missing))
print("| Case | Ours | Comparison | Ratio | Target |")
print("|---|---|---|---|---|")
for label, ours, theirs, target in CASES:
    print(f"| {label} | {ours} {best[ours] * 1e6:.0f} us | {theirs} {best[theirs] * 1e6:.0f} us "
          f"| {best[theirs] / best[ours]:.2f} | {target} |")
