#!/usr/bin/env python3
"""Runs the graphics and level benchmarks with interleaved repetitions and prints each
case's fastest time beside its comparison, with the ratio and its target.
usage: bench/ratios.py BUILD/bench/taldrin_bench [REPETITIONS] [graphics|level]"""
import json
import subprocess
import sys

GRAPHICS = [
    ("(a) software sprites", "BM_SoftwareSprites", "BM_SdlKeyed8To565", ">= 1.5"),
    ("(a') the same, portable loops", "BM_SoftwareSpritesPortable", "BM_SdlKeyed8To565", ""),
    ("(b) surface sprites", "BM_SurfaceSprites", "BM_SdlRle565", ">= 1.0 (aim 1.5)"),
    ("(c) background pieces", "BM_BackgroundPieces", "BM_MemcpyView", ">= 0.77 (within 1.3 x)"),
    ("(c') against the same rows", "BM_BackgroundPieces", "BM_MemcpySameRows", ""),
    ("(d) PCX 2400 x 768 24-bit", "BM_DecodePcx24", "BM_SdlImagePcx24", ">= 4"),
    ("(d) PCX 800 x 600 8-bit", "BM_DecodePcx8", "BM_SdlImagePcx8", ">= 2"),
]
SETUP = "BM_LevelSetUp/manual_time"
LOADING = "BM_LevelLoadingPicture/manual_time"
LEVEL = [
    ("(a) level frame, 60 aircraft", "BM_LevelFrame", "BM_SdlLevelFrame", ">= 1.0 (aim 1.3)"),
    ("(a) the same, portable loops", "BM_LevelFramePortable", "BM_SdlLevelFrame",
     ">= 1.0 (aim 1.3)"),
    ("(a) what is drawn over the background", "BM_LevelFrameOverBackground",
     "BM_SdlLevelFrameOverBackground", ""),
    ("(a) 10 objects", "BM_LevelFrameObjects/10", "BM_SdlLevelFrameObjects/10", ""),
    ("(a) 50 objects", "BM_LevelFrameObjects/50", "BM_SdlLevelFrameObjects/50", ""),
    ("(a) 150 objects", "BM_LevelFrameObjects/150", "BM_SdlLevelFrameObjects/150", ""),
    ("(b) tick, against the frame's drawing", "BM_LevelTick", "BM_LevelFrame", ""),
    ("(b) 10 objects", "BM_LevelTickObjects/10", "BM_LevelFrameObjects/10", ""),
    ("(b) 50 objects", "BM_LevelTickObjects/50", "BM_LevelFrameObjects/50", ""),
    ("(b) 150 objects", "BM_LevelTickObjects/150", "BM_LevelFrameObjects/150", ""),
    ("(c) set-up, entry to first frame", SETUP, "BM_SdlLevelFiles/manual_time",
     ">= 0.33 (within 3 x)"),
    ("(c) the same without the loading picture", SETUP + " - " + LOADING,
     "BM_SdlLevelFiles/manual_time", ">= 0.33 (within 3 x)"),
]

binary = sys.argv[1]
repetitions = sys.argv[2] if len(sys.argv) > 2 else "15"
which = sys.argv[3] if len(sys.argv) > 3 else "all"
cases = {"graphics": GRAPHICS, "level": LEVEL}.get(which, GRAPHICS + LEVEL)
names = sorted({n for _, a, b, _ in cases for x in (a, b) for n in x.split(" - ")})
families = sorted({n.split("/")[0] for n in names})
out = subprocess.run(
    [binary, "--benchmark_format=json", "--benchmark_min_time=0.1",
     "--benchmark_repetitions=" + repetitions, "--benchmark_enable_random_interleaving=true",
     "--benchmark_filter=^(" + "|".join(families) + ")(/.*)?$"],
    check=True, capture_output=True, text=True).stdout
best = {}
for b in json.loads(out)["benchmarks"]:
    if b.get("run_type") != "iteration":
        continue
    # Manual timings are reported as the real time.
    field = "real_time" if b["run_name"].endswith("manual_time") else "cpu_time"
    t = b[field] * {"ns": 1e-9, "us": 1e-6, "ms": 1e-3}[b["time_unit"]]
    best[b["run_name"]] = min(best.get(b["run_name"], t), t)


def time_of(name):
    parts = name.split(" - ")
    return best[parts[0]] - sum(best[p] for p in parts[1:])


def shown(seconds):
    return f"{seconds * 1e3:.1f} ms" if seconds >= 1e-3 else f"{seconds * 1e6:.1f} us"


print("| Case | Ours | Comparison | Ratio | Target |")
print("|---|---|---|---|---|")
for label, ours, theirs, target in cases:
    print(f"| {label} | {ours} {shown(time_of(ours))} | {theirs} {shown(time_of(theirs))} "
          f"| {time_of(theirs) / time_of(ours):.2f} | {target} |")
