#!/bin/sh
# Runs chosen_path.exe against DLL with the addresses, relative to the
# DLL's base, of the pointer to its chosen table of kernels and of TABLE
# (a symbol: kNeonPaths, kScalarPaths), from the DLL's symbol table.
#   chosen_path.sh DLL TABLE (with run-test.sh's environment)
dll=$1 table=$2
base=$(llvm-objdump -p "$dll" | sed -n 's/^ImageBase *//p')
address() { llvm-nm "$dll" | sed -n "s/^\([0-9a-f]*\) . $1\$/\1/p"; }
chosen=$(address _ZN8langfunc6detail12chosen_pathsE)
wanted=$(address "_ZN8langfunc[0-9]*${table}E")
if [ -z "$base" ] || [ -z "$chosen" ] || [ -z "$wanted" ]; then
    echo "no ImageBase, chosen_paths or $table in the symbols of $dll"
    exit 1
fi
exec "$(dirname "$0")/run-test.sh" alone chosen_path "$dll" \
    "$(printf '0x%x' $((0x$chosen - 0x$base)))" "$(printf '0x%x' $((0x$wanted - 0x$base)))"
