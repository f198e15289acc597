#!/usr/bin/env bash
# Compiles the Java harness, runs it against the bridge test library under -Xcheck:jni, and fails on a
# failed check or on any JNI warning (leaked local references, calls over a pending exception).
# Usage: run_bridge_test.sh JAVAC JAVA SOURCE_DIR WORK_DIR LIBRARY
set -euo pipefail
javac="$1"; java="$2"; source="$3"; work="$4"; library="$5"
rm -rf "$work/classes"
mkdir -p "$work/classes"
"$javac" -encoding UTF-8 -d "$work/classes" "$source/BridgeHarness.java"
status=0
"$java" -Xcheck:jni -cp "$work/classes" bridgetest.BridgeHarness "$library" >"$work/output.txt" 2>&1 || status=$?
cat "$work/output.txt"
if [ "$status" -ne 0 ]; then
  echo "bridge test: the JVM exited with status $status"
  exit 1
fi
if grep -qE "^WARNING" "$work/output.txt"; then
  echo "bridge test: the JVM reported JNI misuse"
  exit 1
fi
