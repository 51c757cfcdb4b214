#!/usr/bin/env bash
# The PGXS build of the extension rebuilds its objects when a header they
# include changes: tervik.h, what tervik.h includes, and the extension's own.
# Built in a folder of its own over a copy of the public headers, so that
# the headers' times can be moved without touching the tree's.
#   tests/postgres/header_dependency.sh RELEASE_TREE
set -euo pipefail
release=$1
source=$(cd "$(dirname "$0")/../../postgres" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$source/../lib/include" "$work/include"
cp "$release/lib/libtervik.a" "$work/"
cp "$source"/*.c "$source"/*.h "$source"/tervik.control "$source"/tervik--1.0.sql "$source/Makefile" "$work/"
build() { make -s -C "$work" TERVIK_LIB="$work/libtervik.a" TERVIK_INCLUDE="$work/include" "$@"; }
build >/dev/null

status=0
for header in include/tervik.h include/tervik_identity.h server_text.h; do
    # Every file a minute old, the one header new.
    find "$work" -exec touch -d "@$(($(date +%s) - 60))" {} +
    if ! build -q; then
        echo "header_dependency: the build is not up to date before $header changed" >&2
        exit 1
    fi
    touch "$work/$header"
    if build -q; then
        echo "header_dependency: a newer $header leaves the objects as they are" >&2
        status=1
    fi
    build >/dev/null
done
[ $status -eq 0 ] && echo "header_dependency: every header's change rebuilds the objects"
exit $status
