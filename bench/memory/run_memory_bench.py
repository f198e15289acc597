#!/usr/bin/env python3
"""Resident memory of the desktop host after a 5 km and a 30 km run on the perfect autopilot: headless
with the null renderer, headless with the GLES renderer (offscreen), and (with --windowed, in real time:
about half an hour) a window without a sound device, where the null audio backend stands in. Each
distance is its own process on a fresh store; the figure is the peak resident set the host reports with
--stats. Prints the figures and the growth from 5 to 30 km; asserts nothing.

Usage: run_memory_bench.py HOST ASSETS WORK [--windowed]
"""
import json
import os
import shutil
import subprocess
import sys

HOST, ASSETS, WORK = sys.argv[1:4]
WINDOWED = "--windowed" in sys.argv[4:]
DISTANCES = (5000, 30000)

shutil.rmtree(WORK, ignore_errors=True)
os.makedirs(WORK)


def run(mode, metres):
    store = os.path.join(WORK, "%s-%d.db" % (mode, metres))
    script = os.path.join(WORK, "script.txt")
    with open(script, "w") as f:
        f.write("at 0 autopilot on until %d\n" % metres)
        # A window stays open on the menu after the run; headless ends with the autopilot's run.
        if mode == "windowed-no-sound":
            f.write("at summary quit\n")
    argv = [HOST, "--run", "0,7", "--assets", ASSETS, "--store", store, "--script", script, "--stats", "--events"]
    # No sound device in any mode: an unknown OpenAL driver opens none, so the null backend is used.
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="none")
    if mode == "headless-null":
        argv += ["--headless", "--renderer", "null"]
    elif mode == "headless-gles":
        argv += ["--headless", "--renderer", "gles"]
    p = subprocess.run(argv, capture_output=True, text=True, env=env)
    lines = [json.loads(line) for line in p.stdout.splitlines() if line.startswith("{")]
    stats = [line for line in lines if "peak_rss_kb" in line]
    credited = [line for line in lines if line.get("event") == "run_credited"]
    if p.returncode != 0 or not stats:
        print("%s %d m: exit %d\n%s" % (mode, metres, p.returncode, p.stderr[-2000:]))
        sys.exit(1)
    return stats[-1], (credited[-1]["distance"] if credited else None)


modes = ["headless-null", "headless-gles"] + (["windowed-no-sound"] if WINDOWED else [])
print("%-18s %10s %10s %12s %12s %8s" % ("mode", "target m", "driven m", "game s", "peak RSS kB", "wall s"))
for mode in modes:
    figures = {}
    for metres in DISTANCES:
        stats, driven = run(mode, metres)
        figures[metres] = stats["peak_rss_kb"]
        print("%-18s %10d %10s %12.1f %12d %8.1f" % (mode, metres, driven, stats["game_seconds"],
                                                    stats["peak_rss_kb"], stats["wall_seconds"]))
        sys.stdout.flush()
    growth = 100.0 * (figures[DISTANCES[1]] - figures[DISTANCES[0]]) / figures[DISTANCES[0]]
    print("%-18s growth from %d to %d m: %+.1f %%" % (mode, DISTANCES[0], DISTANCES[1], growth))
