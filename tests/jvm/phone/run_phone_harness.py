#!/usr/bin/env python3
"""Plays the phone under -Xcheck:jni (PhoneHarness.java), then checks what it left: one log line per bad
call, the journey's events, the store, and its four screenshots against the desktop host's at the same
moments of the same script.

Usage: run_phone_harness.py JAVAC JAVA ANDROID_JAVA HARNESS_JAVA WORK GAME HELPER HOST ASSETS_DIR SOURCE [ZIP]
SOURCE "zip": the phone reads its assets from a zip laid out like an APK (ZIP, or one made from
ASSETS_DIR), with no folder of them in reach; "folder": from ASSETS_DIR itself.
"""
import json
import os
import shutil
import sqlite3
import subprocess
import sys
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "e2e"))
from png_reader import read_png  # noqa: E402

JAVAC, JAVA, ANDROID_JAVA, HARNESS_JAVA, WORK, GAME, HELPER, HOST, ASSETS, SOURCE = sys.argv[1:11]
ZIP = sys.argv[11] if len(sys.argv) > 11 and sys.argv[11] else None
failures = []


def expect(condition, what, detail=""):
    if not condition:
        failures.append(what)
        print("phone harness FAILED: " + what + ("\n" + detail[-3000:] if detail else ""))


def plain_java(root):
    """The .java files that import no android.* class: the ones a desktop JVM can load."""
    found = []
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            if name.endswith(".java") and "\nimport android." not in open(path, encoding="utf-8").read():
                found.append(path)
    return sorted(found)


def make_apk_like_zip(assets, path):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for folder, _, names in os.walk(assets):
            for name in sorted(names):
                full = os.path.join(folder, name)
                z.write(full, "assets/" + os.path.relpath(full, assets).replace(os.sep, "/"))


shutil.rmtree(WORK, ignore_errors=True)
classes, files, out, run_dir = (os.path.join(WORK, d) for d in ("classes", "files", "out", "cwd"))
for d in (classes, files, out, run_dir):
    os.makedirs(d)

sources = plain_java(ANDROID_JAVA) + plain_java(HARNESS_JAVA)
subprocess.run([JAVAC, "-encoding", "UTF-8", "-Xlint:all", "-Werror", "-d", classes] + sources, check=True)

# The assets exist only inside the zip: no folder of them anywhere the game could look.
phone_assets = ASSETS
if SOURCE == "zip":
    phone_assets = os.path.join(WORK, "ridgefall.apk")
    if ZIP:
        shutil.copyfile(ZIP, phone_assets)
    else:
        make_apk_like_zip(ASSETS, phone_assets)

env = dict(os.environ, ALSOFT_DRIVERS="null")
if os.environ.get("RF_JVM_PRELOAD"):  # a sanitized library inside the uninstrumented JVM
    env["LD_PRELOAD"] = os.environ["RF_JVM_PRELOAD"]
p = subprocess.run([JAVA, "-Xcheck:jni", "-cp", classes, "com.ostrelworks.ridgefall.phone.PhoneHarness",
                    phone_assets, files, out, GAME, HELPER],
                   cwd=run_dir, capture_output=True, text=True, timeout=600, env=env)
log = p.stdout + p.stderr
print(log[-4000:])
expect(p.returncode == 0, "the JVM exited with status %d" % p.returncode)
expect(not any(line.startswith("WARNING") for line in log.splitlines()), "the JVM reported JNI misuse", log)

# Each bad call: exactly one line that names it.
for line in ["frame: refused before start-up",
             "touches began: refused before start-up",
             "background: refused before start-up",
             "asset path: refused a null string",
             "asset path: refused an empty string",
             "no-such.zip",
             "writable folder: refused a null string",
             "asset manager: this build reads assets from a path",
             "touches ended: pointer 77 never went down",
             "touches moved: pointer 78 never went down",
             "touches moved: the id and position arrays differ in length",
             "touches cancelled: refused a null array",
             "surface resized: refused the size 0x0",
             "surface resized: refused the size -1x320",
             "key up: the back key was let go without being pressed"]:
    count = sum(1 for l in log.splitlines() if l.startswith("ridgefall: ") and line in l)
    expect(count == 1, "%d log lines for %r" % (count, line), log)
stray = [l for l in log.splitlines() if "never went down" in l and "pointer 7" not in l]
expect(not stray, "the journey's own touches were refused: %r" % stray)

events = []
with open(os.path.join(out, "events.jsonl")) as f:
    for line in f:
        events.append(json.loads(line))
names = [e["event"] for e in events]
scenes = [(e["event"], e["scene"]) for e in events if e["event"].startswith("scene_") and "scene" in e]
for want in [("scene_run", "SplashScene"), ("scene_replaced", "MenuScene"), ("scene_pushed", "LoadingScene"),
             ("scene_replaced", "LevelOne")]:
    expect(want in scenes, "the journey never reached %r: %r" % (want, scenes))
expect(names.count("run_started") == 1, "%d runs started" % names.count("run_started"))
expect(names.count("app_background") == 1 and names.count("app_foreground") == 1,
       "background/foreground %d/%d" % (names.count("app_background"), names.count("app_foreground")))
expect(names.count("gl_context_recreated") == 1, "%d new GL contexts" % names.count("gl_context_recreated"))
# The new context changes nothing of the game: no scene comes or goes, nothing is stored, until the
# player's next input.
remade = [i for i, e in enumerate(events) if e["event"] == "gl_context_recreated"]
if remade:
    after = [e for e in events[remade[0] + 1:] if e["t"] < 28.5]
    touched = [e for e in after if e["event"].startswith("scene_") or e["event"] == "store_write"]
    expect(not touched, "the new GL context touched the game: %r" % touched)
resized = [e for e in events if e["event"] == "surface_resized"]
expect([e["viewport"] for e in resized][-1:] == [[60, 0, 480, 320]], "surface_resized %r" % resized)
credited = [e for e in events if e["event"] == "run_credited"]
expect(len(credited) == 1, "credited %d times" % len(credited), json.dumps(credited))
expect(any(e["event"] == "scene_popped" and e.get("to") == "MenuScene" for e in events), "not back on the menu")

# The store lives in the folder handed over, and holds what the run was credited with.
store = os.path.join(files, "store.db")
expect(os.path.isfile(store), "no store in the writable folder")
if os.path.isfile(store) and credited:
    with sqlite3.connect(store) as db:
        rows = dict(db.execute("SELECT key, value FROM store").fetchall())
    run = credited[0]
    expect(int(rows.get("COINS", 0)) == run["coins"], "coins %r in the store, %r credited" % (rows.get("COINS"), run))
    if run["record"] == run["distance"] and run["distance"] > 0:
        expect(int(rows.get("0record", -1)) == run["distance"], "record %r, run %r" % (rows.get("0record"), run))
expect(not os.listdir(run_dir), "the game wrote beside it: %r" % os.listdir(run_dir))

# The desktop host plays the same script; the four pictures must agree.
desktop_store = os.path.join(WORK, "desktop", "store.db")
os.makedirs(os.path.dirname(desktop_store))
d = subprocess.run([HOST, "--headless", "--assets", ASSETS, "--store", desktop_store, "--frame", "480x320",
                    "--script", os.path.join(out, "desktop.txt")],
                   capture_output=True, text=True, timeout=600,
                   env=dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null"))
expect(d.returncode == 0, "the desktop host exited %d" % d.returncode, d.stderr)


def difference(a, b):
    wa, ha, ra, ba = read_png(a)
    wb, hb, rb, bb = read_png(b)
    if (wa, ha) != (wb, hb):
        return None
    far, total = 0, 0
    for y in range(ha):
        for x in range(wa):
            pa, pb = ra[y][x * ba:x * ba + 3], rb[y][x * bb:x * bb + 3]
            delta = max(abs(pa[i] - pb[i]) for i in range(3))
            total += delta
            far += delta > 24
    return far / (wa * ha), total / (wa * ha)


for name in ["1-menu", "2-upgrades", "3-pause", "4-new-context-wide"]:
    phone, desk = (os.path.join(out, "%s-%s.png" % (name, who)) for who in ("phone", "desktop"))
    if not (os.path.isfile(phone) and os.path.isfile(desk)):
        expect(False, "missing screenshot %s" % name)
        continue
    diff = difference(phone, desk)
    expect(diff is not None, "%s: the phone's and the desktop's pictures differ in size" % name)
    if diff:
        far, mean = diff
        print("%s: %.3f%% of pixels off by more than 24, mean difference %.2f" % (name, far * 100, mean))
        expect(far <= 0.01 and mean <= 2.0, "%s differs from the desktop's picture" % name)

if failures:
    print("phone harness: %d failures" % len(failures))
    sys.exit(1)
print("phone harness passed")
