#!/usr/bin/env bash
# Checks the form of the tracked files: every shell script passes shellcheck
# at warning level, every C and C++ file is exactly as clang-format writes it
# under .clang-format, and every include of src/ points down the layers of
# src/layers.txt (scripts/check-layers.sh).  A script is a file that ends in
# .sh or names its shell on its first line (a #! line or a "# shellcheck
# shell=" directive), *.in templates included.
set -euo pipefail
cd "$(dirname "$0")/.."

status=0

scripts=()
while IFS= read -r -d '' f; do
    case $f in
        *.sh) scripts+=("$f") ;;
        *)
            first=
            IFS= read -r first <"$f" || true
            [[ $first =~ ^\#!.*[/\ ](ba)?sh$|^\#\ shellcheck\ shell= ]] && scripts+=("$f")
            ;;
    esac
done < <(git ls-files -z)
# -x follows the files a script sources, named relative to the tree's root.
shellcheck -S warning -x "${scripts[@]}" || status=1
echo "shellcheck: ${#scripts[@]} scripts"

mapfile -d '' sources < <(git ls-files -z '*.c' '*.cpp' '*.h')
clang-format --dry-run -Werror "${sources[@]}" || status=1
echo "clang-format: ${#sources[@]} files"

scripts/check-layers.sh || status=1
exit $status
