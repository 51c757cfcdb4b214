#!/usr/bin/env bash
# After make install or uninstall: where PREFIX/lib is a folder the dynamic
# linker searches (/usr/local/lib, /usr/lib), its cache must learn of
# libtervik.so.1 (or forget it) before programs find it, so this runs
# ldconfig, as root, or says to.  Elsewhere it says how a program finds the
# library: the pkg-config file's libdir in an rpath, or LD_LIBRARY_PATH.
#   scripts/linker-cache.sh PREFIX
set -euo pipefail
prefix=${1:?usage: linker-cache.sh PREFIX}
[ -d "$prefix/lib" ] || exit 0
libdir=$(cd "$prefix/lib" && pwd -P)

searched=no
while IFS= read -r dir; do
    [ "$(cd "$dir" 2>/dev/null && pwd -P)" = "$libdir" ] && searched=yes
done < <(/sbin/ldconfig -v -N -X 2>/dev/null | sed -n 's/^\(\/[^:]*\):.*/\1/p')

if [ $searched = no ]; then
    echo "note: $libdir is not searched by the dynamic linker: link with -Wl,-rpath,$libdir or set LD_LIBRARY_PATH"
elif [ "$(id -u)" -eq 0 ]; then
    /sbin/ldconfig
else
    echo "note: run 'sudo ldconfig' so that programs find libtervik.so.1 in $libdir"
fi
