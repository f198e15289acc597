#!/usr/bin/env python3
"""Runs PhoneBench (a JVM playing the phone) twice: assets from a zip laid out like an APK, then from the
folder, each in a fresh process with a fresh writable folder. Prints the figures; asserts nothing.

Usage: run_phone_bench.py JAVAC JAVA ANDROID_JAVA HARNESS_JAVA BENCH_JAVA WORK GAME HELPER ASSETS_DIR
"""
import os
import shutil
import subprocess
import sys
import zipfile

JAVAC, JAVA, ANDROID_JAVA, HARNESS_JAVA, BENCH_JAVA, WORK, GAME, HELPER, ASSETS = sys.argv[1:10]


def plain_java(root, skip=()):
    found = []
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            if name.endswith(".java") and name not in skip and \
                    "\nimport android." not in open(path, encoding="utf-8").read():
                found.append(path)
    return sorted(found)


shutil.rmtree(WORK, ignore_errors=True)
classes = os.path.join(WORK, "classes")
os.makedirs(classes)
sources = plain_java(ANDROID_JAVA) + plain_java(HARNESS_JAVA, skip=("PhoneHarness.java",)) + plain_java(BENCH_JAVA)
subprocess.run([JAVAC, "-encoding", "UTF-8", "-d", classes] + sources, check=True)

apk = os.path.join(WORK, "ridgefall.apk")
with zipfile.ZipFile(apk, "w", zipfile.ZIP_DEFLATED) as z:
    for folder, _, names in os.walk(ASSETS):
        for name in sorted(names):
            full = os.path.join(folder, name)
            z.write(full, "assets/" + os.path.relpath(full, ASSETS).replace(os.sep, "/"))

env = dict(os.environ, ALSOFT_DRIVERS="null")
for label, source in (("zip", apk), ("folder", ASSETS)):
    files = os.path.join(WORK, "files-" + label)
    os.makedirs(files)
    p = subprocess.run([JAVA, "-cp", classes, "com.ostrelworks.ridgefall.phone.PhoneBench",
                        label, source, files, GAME, HELPER], capture_output=True, text=True, env=env)
    lines = [l for l in (p.stdout + p.stderr).splitlines() if l.startswith(label + ":") or l.startswith("ridgefall:")]
    print("\n".join(lines) if lines else "%s: exited %d\n%s" % (label, p.returncode, p.stderr[-2000:]))
