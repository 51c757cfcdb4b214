#!/usr/bin/env bash
# Sets up Wine for ARM64 Windows programs in FOLDER, from Debian's own arm64
# packages, for the tests of the ARM64 tervik.dll: the arm64 Wine and the
# arm64 libraries it needs, unpacked into FOLDER/sysroot and run by
# qemu-aarch64-static.  The system's Wine is not touched (an arm64 Wine
# cannot be installed beside the amd64 one), and nothing is installed but
# the arm64 architecture in dpkg's list, so that apt knows the packages.
#
# Every Wine process of the unpacked copy, the wine server and the
# preloader through which Wine starts a new process among them, must run
# under the same qemu: the host's wine server refuses ARM64 processes, and
# this machine cannot run an arm64 program by itself.  So the two programs
# that Wine starts by their path become scripts that start them under qemu.
#
# A second run finds FOLDER/ready, which names the folder the scripts were
# written for, and does nothing; a folder moved since is set up again.  On
# failure it says why and exits 1; the ARM64 tests then skip and say so.
#   scripts/setup-arm64-wine.sh FOLDER
set -euo pipefail
folder=${1:?usage: setup-arm64-wine.sh FOLDER}
if [ -f "$folder/ready" ] && [ "$(sed -n 2p "$folder/ready")" = "$(cd "$folder" && pwd)" ]; then exit 0; fi

fail() { echo "setup-arm64-wine: $*; the ARM64 tests will be skipped" >&2; exit 1; }
qemu=$(command -v qemu-aarch64-static) || fail "no qemu-aarch64-static (Debian's qemu-user-static)"
command -v apt-get >/dev/null && command -v dpkg-deb >/dev/null || fail "no apt-get and dpkg-deb"

if [ "$(id -u)" -eq 0 ]; then as_root=(); elif sudo -n true 2>/dev/null; then as_root=(sudo); else as_root=(false); fi
added=
if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    "${as_root[@]}" dpkg --add-architecture arm64 || fail "cannot add the arm64 architecture (not root)"
    added=yes
fi
update() { "${as_root[@]}" apt-get -o DPkg::Lock::Timeout=600 update -q >/dev/null; }
# A mirror without arm64 packages fails every later apt-get update while
# the architecture is in dpkg's list: the set-up takes it out again.
if ! apt-cache show wine64:arm64 >/dev/null 2>&1 && ! update; then
    [ -n "$added" ] && "${as_root[@]}" dpkg --remove-architecture arm64 && update
    fail "apt-get update failed with the arm64 architecture"
fi

# apt as on an empty arm64 system: it resolves wine64 and everything it
# depends on for arm64 alone, from the package lists of this machine, with
# a cache of its own.
folder=$(mkdir -p "$folder" && cd "$folder" && pwd)
work=$(mktemp -d "$folder/setup.XXXXXX")
trap 'rm -rf "$work"' EXIT
: >"$work/status"
apt_arm64=(-o APT::Architecture=arm64 -o APT::Architectures::=arm64
    -o Dir::State::status="$work/status" -o Dir::Cache="$work/cache")
mkdir -p "$work/cache" "$work/debs"
# As root apt would hand the download to its own user, who cannot write here.
[ "$(id -u)" -eq 0 ] && apt_arm64+=(-o APT::Sandbox::User=root)
packages=$(apt-get -s "${apt_arm64[@]}" install --no-install-recommends wine64 | awk '/^Inst /{print $2}')
[ -n "$packages" ] || fail "apt found no arm64 wine64 to resolve"
# shellcheck disable=SC2086  # one word a package
(cd "$work/debs" && apt-get "${apt_arm64[@]}" download $packages >/dev/null) ||
    fail "apt-get download of the arm64 packages failed"

root=$work/sysroot
for deb in "$work"/debs/*.deb; do dpkg-deb -x "$deb" "$root"; done
[ -x "$root/usr/lib/wine/wine64" ] || fail "the packages hold no usr/lib/wine/wine64"

# Wine starts these two by their path in its own folder; the real server is
# wineserver64 beside them.
final=$folder/sysroot
cat >"$root/usr/lib/wine/wineserver" <<SCRIPT
#!/bin/sh
exec $qemu -L $final $final/usr/lib/wine/wineserver64 "\$@"
SCRIPT
cat >"$root/usr/lib/wine/wine64-preloader" <<SCRIPT
#!/bin/sh
exec $qemu -L $final "\$@"
SCRIPT
chmod 755 "$root/usr/lib/wine/wineserver" "$root/usr/lib/wine/wine64-preloader"

rm -rf "$final"
mv "$root" "$final"
(cd "$work/debs" && ls) >"$folder/packages"
printf '%s\n%s\n' "$qemu" "$folder" >"$folder/ready"
echo "setup-arm64-wine: ARM64 Wine from $(wc -l <"$folder/packages") arm64 packages in $folder" >&2
