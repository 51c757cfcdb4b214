#!/usr/bin/env bash
# Copies the release files of a Windows build tree into a dist folder.
set -euo pipefail
win=$1 dist=$2
rm -rf "$dist" && mkdir -p "$dist"
cp "$win/bin/tervik.dll" "$dist/"
[ -f "$win/bin/tervik.exe" ] && cp "$win/bin/tervik.exe" "$dist/"
cp "$win/lib/libtervik.dll.a" "$dist/"
[ -f "$win/lib/tervik.lib" ] && cp "$win/lib/tervik.lib" "$dist/"
cp src/module/tervik.def src/module/langfunc.h "$dist/"
for f in README.md LICENSE; do [ -f "$f" ] && cp "$f" "$dist/"; done
echo "dist: $(cd "$dist" && ls | tr '\n' ' ')"
