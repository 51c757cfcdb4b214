#!/usr/bin/env bash
# LINES lines of Windows-1251 text for tervik sort's long runs: a million
# random words of 1 to 17 letters (Latin and Cyrillic), drawn LINES times,
# about 10 bytes a line with its line end.  The same LINES give the same
# bytes.
#   scripts/sort-words.sh LINES >FILE
set -euo pipefail
perl -e 'srand 1257; my @letters = (97 .. 122, 0xE0 .. 0xFF, 0xC0 .. 0xDF);
    my @words = map { join "", map { chr $letters[rand @letters] } 1 .. 1 + int rand 17 } 1 .. 1000000;
    my $n = $ARGV[0]; my $out = "";
    for (1 .. $n) { $out .= $words[rand @words] . "\n"; if (length $out > 1 << 20) { print $out; $out = "" } }
    print $out;' "$1"
