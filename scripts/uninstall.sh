#!/usr/bin/env bash
# make uninstall: removes from PREFIX what `make install` put there, that is
# every file the release tree installs (listed by installing it into a
# scratch folder), and the folder of the CMake package; then brings the
# dynamic linker's cache up to date, as the install did.
#   scripts/uninstall.sh LINUX_TREE PREFIX
set -euo pipefail
cd "$(dirname "$0")/.."
usage="usage: uninstall.sh LINUX_TREE PREFIX"
tree=${1:?$usage} prefix=${2:?$usage}

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$tree" --prefix "$stage" >/dev/null
removed=0
while IFS= read -r -d '' file; do
    file=${file#"$stage"/}
    if [ -e "$prefix/$file" ] || [ -L "$prefix/$file" ]; then
        rm -f "$prefix/$file"
        removed=$((removed + 1))
    fi
done < <(find "$stage" \( -type f -o -type l \) -print0)
rmdir "$prefix/lib/cmake/tervik" 2>/dev/null || true
echo "uninstall: removed $removed files from $prefix"
scripts/linker-cache.sh "$prefix"
