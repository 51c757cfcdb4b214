#!/usr/bin/env bash
# sort's options as the users of sort type them: several inputs, keys by
# field and character with b, f and r, -t, -z, -m, -s, -c/-C, -u with keys.
# Where the order cannot depend on the collation (fields of ASCII digits
# between one kind of separator, on which CompareStringA orders as bytes
# do) the output is held to GNU sort's under LC_ALL=C; where it does, to
# the model of the comparison in sort_reference.py.
# shellcheck source=tests/tool/lib.sh
. "$(dirname "$0")/lib.sh"

reference=$(dirname "$0")/sort_reference.py
cd "$work" || exit 1

# Comma-separated fields of digits, some empty, one to four a line; and
# fields of digits with up to two spaces before each.
perl -e 'srand 3; for (1..3000) { my @f = map { int rand 3 ? int rand 10**(1+int rand 3) : "" } 1..(1+int rand 4);
    print join(",", @f), "\n" }' >commas.txt
perl -e 'srand 4; for (1..3000) { print map({ (" " x int rand 3) . int rand 10**(1+int rand 3) } 1..(1+int rand 4)), "\n" }' >blanks.txt
# On these lines whole, the two orders agree: what the keys do is all that
# the rows below compare.
for data in commas blanks; do
    $TERVIK sort "$data.txt" >"$data.whole"
    LC_ALL=C sort -s "$data.txt" | cmp -s - "$data.whole" && pass "$data: whole lines in byte order" ||
        fail "$data: whole lines differ from byte order"
done

# Each row: the data, then the options, given to both.
while IFS='|' read -r data options; do
    # shellcheck disable=SC2086  # the options' words
    $TERVIK sort $options "$data.txt" >got 2>"$work/err"
    # shellcheck disable=SC2086
    LC_ALL=C sort $options "$data.txt" >want
    cmp -s got want && pass "$data: sort $options" || fail "$data: sort $options differs from sort's ($(head -c 200 "$work/err"))"
done <<'EOF_TABLE'
commas|-t , -k2
commas|-t , -k2,2
commas|-t , -k2,2 -s
commas|-t , -k3,3 -k1,1r
commas|-t , -k2,2 -u
commas|-t , -k1.2,1.3
commas|-t , -k2.2,3.1
commas|-t , -k1,1 -r
commas|-t , -k4,4 -k2r,2
commas|-t, -k 3,2
commas|-t , -k5
commas|-t , -k1.9
commas|-t , -k2,2.0
blanks|-k2
blanks|-k2,2
blanks|-k2b,2
blanks|-b -k2,2
blanks|-k2,2b
blanks|-k1.2
blanks|-k1.2b,1.3b
blanks|-k2.2,2.3 -k1,1r -s
blanks|-b -k3,3 -u
blanks|-k2,2 -r
blanks|-b
EOF_TABLE

# Several inputs are one text; -m merges inputs that are each sorted, and
# -z ends lines with zero bytes, as sort does.
head -n 1000 commas.txt >part1
tail -n +1001 commas.txt | head -n 1000 >part2
printf '17,4' >part3  # no line end: a line of its own all the same
check_like_sort() {  # NAME OPTIONS... FILES: the same bytes as sort's
    local name=$1; shift
    # shellcheck disable=SC2068
    $TERVIK sort "$@" >got 2>"$work/err"
    LC_ALL=C sort "$@" >want
    cmp -s got want && pass "$name" || fail "$name differs from sort's ($(head -c 200 "$work/err"))"
}
check_like_sort "three inputs, the last without a line end" -t , -k2,2 part1 part2 part3
check_like_sort "-t ' '" -t ' ' -k3,3 blanks.txt
$TERVIK sort -t , -k1,1 part3 - part3 <part1 >got
LC_ALL=C sort -t , -k1,1 part3 - part3 <part1 >want
expect_same "an input twice, and standard input" got want
for part in part1 part2; do LC_ALL=C sort -t , -k2,2 "$part" >"$part.sorted"; done
LC_ALL=C sort -t , -k2,2 part3 >part3.sorted
check_like_sort "-m of sorted inputs" -m -t , -k2,2 part1.sorted part2.sorted part3
check_like_sort "-m -u" -m -u -t , -k2,2 part1.sorted part2.sorted part1.sorted
forty=()
for _ in $(seq 20); do forty+=(part1.sorted part2.sorted); done
check_like_sort "-m through merge passes of 40 inputs" -m -t , -k2,2 "${forty[@]}"
tr '\n' '\0' <commas.txt >commas.z
check_like_sort "-z" -z -t , -k2,2 commas.z
for part in part1 part2; do tr '\n' '\0' <"$part.sorted" >"$part.z"; done
check_like_sort "-z -m" -z -m -t , -k2,2 part1.z part2.z
check_like_sort "-z with -S 1K and runs merged" -z -S 1K -t , -k2,2 commas.z
# With -z a line may hold LF, which then counts as a blank, as in sort; the
# keys skip their blanks and -s keeps the lines whole out of it, as LF and
# space are not in byte order in the collation.
perl -e 'srand 5; while (<>) { chomp; s/ /rand() < 0.5 ? "\n" : " "/ge; print "$_\0" }' blanks.txt >blanks.z
check_like_sort "-z -s -k2b,2: LF is a blank" -z -s -k2b,2 blanks.z
check_like_sort "-z -s -k3b,3 -k1b,1r" -z -s -k3b,3 -k1b,1r blanks.z
check_like_sort "keys with -S 1K and runs merged" -S 1K -t , -k3,3 -k1,1r commas.txt
cp part1 in-place
$TERVIK sort -o in-place -t , -k2,2 in-place part2
LC_ALL=C sort -t , -k2,2 part1 part2 >want
expect_same "-o naming one of the inputs" in-place want
cp part1.sorted merged-in-place
$TERVIK sort -m -o merged-in-place -t , -k2,2 merged-in-place part2.sorted
LC_ALL=C sort -m -t , -k2,2 part1.sorted part2.sorted >want
expect_same "-m -o naming one of the inputs" merged-in-place want

# --check: diagnose, or say nothing with -C, --check=quiet and =silent.
while IFS='|' read -r file options status message; do
    # shellcheck disable=SC2086
    $TERVIK sort $options "$file" >"$work/out" 2>"$work/err"
    got=$?
    if [ "$got" -eq "$status" ] && [ "$(cat "$work/err")" = "$message" ]; then pass "sort $options $file: $status"; else
        fail "sort $options $file: exit $got ($(outputs))"; fi
done <<'EOF_TABLE'
part1.sorted|-c -t , -k2,2|0|
part1.sorted|-C -t , -k2,2|0|
part1|-C -t , -k2,2|1|
part1|--check=quiet -t , -k2,2|1|
part1|--check=silent|1|
part1|--check=diagnose-first -t , -k2,2|1|tervik: sort: line 2 of 'part1' is out of order: 63
commas.z|-z -c -t , -k1,1|1|tervik: sort: line 3 of 'commas.z' is out of order: ,255,92,10
EOF_TABLE

# Keys on letters, where the collation decides: field 2 of lines of two
# random words (hyphens, apostrophes, soft hyphens, case pairs) against the
# model, keys alone (-s, -u), with the key's own f and r and the global ones.
/usr/bin/python3 "$reference" generate 20000 5 | perl -ne 'print unless /\0/' >first
/usr/bin/python3 "$reference" generate 20000 6 | perl -ne 'print unless /\0/' >second
paste -d , first second | perl -ne 'print if /^[^,]+,[^,]+$/' >words
while IFS='|' read -r options model; do
    # shellcheck disable=SC2086
    $TERVIK sort $options words >got 2>"$work/err"
    # shellcheck disable=SC2086
    /usr/bin/python3 "$reference" sort -t, -k2,2 $model <words >want
    cmp -s got want && pass "words: sort $options" || fail "words: sort $options differs from the model ($(head -c 200 "$work/err"))"
done <<'EOF_TABLE'
-t , -k2,2 -s|
-t , -k2,2f -s|-f
-t , -k2,2 -f -s|-f
-t , -k2,2r -s|-r
-t , -k2,2 -u|-u
-t , -k2,2 -f -r -u|-f -r -u
-t , -k2,2 --string-sort -s|--string-sort
EOF_TABLE

finish
