#!/usr/bin/env bash
# libtervik as it installs: `cmake --install` of the release tree into a
# fresh prefix, then
# - the shared object: soname libtervik.so.1, only tervik_ names in its
#   dynamic symbol table, and no library needed but the C library;
# - the static library: only tervik_ names global;
# - examples/native_sort.c built through pkg-config (shared and static) and
#   through CMake's find_package(tervik) (tervik::tervik and
#   tervik::tervik_static), each run on the same words, and on UTF-8 words
#   with -i -u, where the two spellings of one word tie and one is printed;
# - a short correct program under valgrind with the suppression file that
#   is installed beside the library: no error (the library's whole-block
#   reads past a text's end are silenced, and only they);
# - the same through pkg-config once the prefix is moved elsewhere;
# - make uninstall's script: it leaves the prefix without a file.
#   tests/lib/installed-package.sh RELEASE_TREE
set -euo pipefail
tree=${1:?usage: installed-package.sh RELEASE_TREE}
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

cmake --install "$tree" --prefix "$work/prefix" >/dev/null
lib=$work/prefix/lib

soname=$(readelf -d "$lib/libtervik.so.1" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ "$soname" = libtervik.so.1 ] || fail "soname is '$soname'"
others=$(nm -D --defined-only "$lib/libtervik.so.1" | awk '{print $3}' | grep -v -e '^tervik_.*@@TERVIK_1$' -e '^TERVIK_1$' || true)
[ -z "$others" ] || fail "the shared object exports more than tervik_ names: $others"
needed=$(readelf -d "$lib/libtervik.so.1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | tr '\n' ' ')
[ "$needed" = "libc.so.6 " ] || fail "the shared object needs $needed"
others=$(nm -g --defined-only "$lib/libtervik.a" | awk 'NF == 3 {print $3}' | grep -v '^tervik_' || true)
[ -z "$others" ] || fail "the static library defines more than tervik_ names: $others"

words=(co-op coop Coop co-Op "it's" its a- a)
expected=$'a\na-\nco-op\ncoop\nco-Op\nCoop\nit\'s\nits'
# The host's order, not Lithuanian: ą is the byte of Cyrillic а, after z.
utf8_words=(ąžuolas zebra Ąžuolas azuolas)
check_run() { # check_run WHAT PROGRAM
    local got
    got=$("$2" "${words[@]}") || fail "$1: exit status $?"
    [ "$got" = "$expected" ] || fail "$1 sorted: $(echo "$got" | tr '\n' ' ')"
    got=$("$2" -u "${utf8_words[@]}" | tr '\n' ' ') || fail "$1 -u: exit status $?"
    [ "$got" = "azuolas zebra ąžuolas Ąžuolas " ] || fail "$1 -u sorted UTF-8: $got"
    got=$("$2" -i -u "${utf8_words[@]}" | tr '\n' ' ') || fail "$1 -i -u: exit status $?"
    case $got in
        "azuolas zebra ąžuolas " | "azuolas zebra Ąžuolas ") ;;
        *) fail "$1 -i -u sorted UTF-8: $got" ;;
    esac
}

build_with_pkg_config() { # build_with_pkg_config PREFIX WHAT
    local pc="env PKG_CONFIG_PATH=$1/lib/pkgconfig pkg-config"
    # shellcheck disable=SC2046  # the flags are words
    cc -std=c89 -pedantic -Wall -Wextra -Werror "$root/examples/native_sort.c" $($pc --cflags --libs tervik) \
        -Wl,-rpath,"$($pc --variable=libdir tervik)" -o "$work/$2-shared"
    # shellcheck disable=SC2046
    cc -std=c89 -pedantic -Wall -Wextra -Werror "$root/examples/native_sort.c" $($pc --cflags tervik) \
        "$($pc --variable=libdir tervik)/libtervik.a" -o "$work/$2-static"
    check_run "pkg-config ($2), shared" "$work/$2-shared"
    check_run "pkg-config ($2), static" "$work/$2-static"
}
build_with_pkg_config "$work/prefix" installed

cmake -S "$root/tests/lib/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$work/prefix" \
    -DEXAMPLE="$root/examples/native_sort.c" >/dev/null
cmake --build "$work/consumer" >/dev/null
check_run "find_package, tervik::tervik" "$work/consumer/sort_shared"
check_run "find_package, tervik::tervik_static" "$work/consumer/sort_static"
readelf -d "$work/consumer/sort_static" | grep -q 'libtervik' && fail "tervik::tervik_static linked the shared object"

# Heap texts a few bytes long, so that the blocks reach past their ends.
cat >"$work/short.c" <<'EOF'
#include <stdlib.h>
#include <string.h>
#include "tervik.h"
int main(void)
{
    char* text = malloc(6);
    char* oem = malloc(6);
    unsigned char key[16];
    char utf8[16];
    strcpy(text, "Labas");
    tervik_char_upper(text);
    tervik_char_to_oem(text, oem);
    if (tervik_compare_string(0, text, TERVIK_TERMINATED, oem, TERVIK_TERMINATED) == 0) return 1;
    tervik_sort_key(0, text, TERVIK_TERMINATED, key, sizeof key);
    tervik_host_to_utf8(text, TERVIK_TERMINATED, utf8, sizeof utf8);
    tervik_utf8_sort_key(TERVIK_IGNORECASE, utf8, TERVIK_TERMINATED, key, sizeof key);
    free(text);
    free(oem);
    return 0;
}
EOF
cc "$work/short.c" -I"$work/prefix/include" -L"$lib" -ltervik -Wl,-rpath,"$lib" -o "$work/short"
"$work/short" || fail "the short program failed"
valgrind -q --error-exitcode=9 --suppressions="$lib/tervik.supp" "$work/short" 2>"$work/valgrind.log" ||
    fail "valgrind with tervik.supp: $(head -5 "$work/valgrind.log")"

mv "$work/prefix" "$work/moved"
build_with_pkg_config "$work/moved" moved

"$root/scripts/uninstall.sh" "$tree" "$work/moved" >/dev/null
left=$(find "$work/moved" -type f)
[ -z "$left" ] || fail "uninstall left $left"

[ $status -eq 0 ] && echo "the installed package: exports, pkg-config, CMake, valgrind, a moved prefix and uninstall all right"
exit $status
