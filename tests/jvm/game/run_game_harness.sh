#!/usr/bin/env bash
# Compiles the stand-ins of the application layer and the harness, runs them against the game library
# under -Xcheck:jni, and fails on a failed check or on any JNI warning.
# Usage: run_game_harness.sh JAVAC JAVA SOURCE_DIR WORK_DIR GAME_LIBRARY PROBE_LIBRARY JNI_FUNCTIONS_JAVA
set -euo pipefail
javac="$1"; java="$2"; source="$3"; work="$4"; game="$5"; probe="$6"; callbacks="$7"
rm -rf "$work/classes"
mkdir -p "$work/classes"
"$javac" -encoding UTF-8 -d "$work/classes" "$source"/java/com/ostrelworks/ridgefall/*.java "$callbacks"
status=0
"$java" -Xcheck:jni -cp "$work/classes" com.ostrelworks.ridgefall.GameHarness "$game" "$probe" \
  >"$work/output.txt" 2>&1 || status=$?
cat "$work/output.txt"
if [ "$status" -ne 0 ]; then
  echo "game harness: the JVM exited with status $status"
  exit 1
fi
if grep -qE "^WARNING" "$work/output.txt"; then
  echo "game harness: the JVM reported JNI misuse"
  exit 1
fi
