#!/usr/bin/env bash
# The host tool on the sample data in data/: what tervik.dll answers, step by
# step, with a line on what each step shows.
#   scripts/demo.sh [BUILD_TREE [LINUX_TREE VENV]]
# (default build/win, made by `make build`, and build/linux and build/venv,
# made by `make python`)
set -euo pipefail
cd "$(dirname "$0")/.."
win=${1:-build/win} linux=${2:-build/linux} venv=${3:-build/venv}
exe=$win/bin/tervik.exe
[ -f "$exe" ] || { echo "demo: no $exe (run make build first)" >&2; exit 1; }

# One wine server for the whole demo, so that each step starts at once.
. "$win/wine-env"
start_wine_server "$win" 30 || true
tervik() { "$win/wine-run" "$exe" "$@"; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [ -t 1 ]; then bold=$'\033[1m' plain=$'\033[0m'; else bold='' plain=''; fi
step() { printf '\n%s== %s%s\n' "$bold" "$1" "$plain"; shift; printf '   %s\n' "$@"; echo; }
indent() { tr -d '\r' | sed 's/^/   /'; }
# Windows-1251 bytes shown on this UTF-8 terminal; the tool itself never
# converts them.
utf8_of_1251() { iconv -f WINDOWS-1251 -t UTF-8 "$@" | tr -d '\r'; }
show_1251() { utf8_of_1251 "$@" | indent; }
# The lines of three files side by side, in columns of 15 characters.
columns() {
    local LC_ALL=C.UTF-8 a b c
    paste "$@" | while IFS=$'\t' read -r a b c; do
        printf '   %s%*s%s%*s%s\n' "$a" $((15 - ${#a})) '' "$b" $((15 - ${#b})) '' "$c"
    done
}
same() { if cmp -s "$1" "$2"; then echo "yes, byte for byte"; else echo "NO"; return 1; fi; }

step "1. The module's identity (tervik info)" \
    "Language, country, character set and code pages come from tables inside" \
    "tervik.dll, not from this machine's settings; the export table is listed last."
tervik info | indent

step "2. Locale entries (tervik locale)" \
    "GetLocaleInfoA answers for Lithuanian, 0x0427; the entries are stored in" \
    "Windows-1257 and shown here as UTF-8."
tervik locale LOCALE_SNATIVELANGNAME LOCALE_SDAYNAME1 LOCALE_SMONTHNAME5 LOCALE_SSHORTDATE \
    LOCALE_SLONGDATE LOCALE_IDEFAULTANSICODEPAGE LOCALE_IDEFAULTCODEPAGE | indent

step "3. A DOS text to ANSI and back (tervik from-oem, tervik to-oem)" \
    "data/report-cp866.txt is a DOS (OEM, CP866) text. from-oem turns it into ANSI" \
    "(Windows-1251) through OemToCharBuffA:"
tervik from-oem <data/report-cp866.txt >"$work/report-ansi.txt"
show_1251 "$work/report-ansi.txt"
tervik to-oem <"$work/report-ansi.txt" >"$work/report-oem.txt"
echo
echo "   to-oem (CharToOemBuffA) gives back the DOS original: $(same "$work/report-oem.txt" data/report-cp866.txt)"

step "4. A word list sorted three ways (tervik sort)" \
    "data/words-cp1251.txt, Windows-1251, sorted by CompareStringA. Plain: a small letter" \
    "sorts before its capital at the first difference. --ignore-case: case does not count." \
    "Word sort (the first two) skips hyphens and apostrophes: из-за lands between изба and" \
    "изюм, по-моему after помидор. --string-sort weighs them, before every letter."
tervik sort <data/words-cp1251.txt >"$work/plain.txt"
tervik sort --ignore-case <data/words-cp1251.txt >"$work/ignore-case.txt"
tervik sort --string-sort <data/words-cp1251.txt >"$work/string-sort.txt"
printf '   %-15s%-15s%s\n' "sort" "--ignore-case" "--string-sort"
columns <(utf8_of_1251 "$work/plain.txt") <(utf8_of_1251 "$work/ignore-case.txt") \
    <(utf8_of_1251 "$work/string-sort.txt")

step "5. Lithuanian UTF-8 through Windows-1257 (tervik encode, tervik decode)" \
    "data/lithuanian-utf8.txt is encoded to the module's code page, 1257, with" \
    "WideCharToMultiByte, one byte per character, and decoded back with MultiByteToWideChar."
tervik encode <data/lithuanian-utf8.txt >"$work/lithuanian-1257.txt"
tervik decode <"$work/lithuanian-1257.txt" >"$work/lithuanian-back.txt"
sed 's/^/   /' data/lithuanian-utf8.txt
echo
echo "   $(wc -c <data/lithuanian-utf8.txt) bytes of UTF-8 became $(wc -c <"$work/lithuanian-1257.txt") bytes of Windows-1257; its last line:"
tail -n 1 "$work/lithuanian-1257.txt" | od -An -tx1 | sed 's/^/  /'
echo "   decode gives back the UTF-8 original: $(same "$work/lithuanian-back.txt" data/lithuanian-utf8.txt)"
echo

step "6. The host's order on Linux (the Python module, the SQLite extension)" \
    "The same word list sorted in Python by the module's sort key, with no Wine:" \
    "python3 -c 'import sys, tervik; print(sorted(sys.stdin.buffer.read().splitlines(), key=tervik.sort_key))'"
extension=$linux/sqlite/tervik_sqlite.so
if [ -x "$venv/bin/python" ] && [ -f "$extension" ]; then
    "$venv/bin/python" -c 'import sys, tervik
sys.stdout.buffer.write(b"".join(line + b"\n" for line in sorted(sys.stdin.buffer.read().splitlines(), key=tervik.sort_key)))' \
        <data/words-cp1251.txt >"$work/python.txt"
    echo "   the same order as tervik sort above: $(same "$work/python.txt" "$work/plain.txt")"
    echo
    echo "   And SQLite, with the extension: SELECT x FROM w ORDER BY x COLLATE TERVIK (then BINARY)."
    echo "   This is the host's order, not Lithuanian alphabetical order: UTF-8 text goes through"
    echo "   Windows-1257 and the module's Cyrillic tables, so ą (like č, š, ž) sorts after z:"
    for collation in TERVIK BINARY; do
        sqlite3 :memory: -cmd ".load $extension" "WITH w(x) AS (VALUES ('coop'), ('Coop'), ('co-op'), ('coo'),
            ('it''s'), ('its'), ('Ąžuolas'), ('ąžuolas'), ('azuolas'), ('zuikis'))
            SELECT '   ' || printf('%-7s', '$collation') || group_concat(x, ' ') FROM (SELECT x FROM w ORDER BY x COLLATE $collation)"
    done
else
    echo "   (no $venv or $extension: make python builds them)"
fi
echo
