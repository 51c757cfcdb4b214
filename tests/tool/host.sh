#!/usr/bin/env bash
# The tool on a Linux host behaves as a Linux program: a name that Windows
# keeps for a device is a file's name, temporary files go where $TMPDIR
# says, and the tool's own lines end in LF.
# shellcheck source=tests/tool/lib.sh
. "$(dirname "$0")/lib.sh"

ansi=$FIXTURES/filters-ansi.txt
upper=$FIXTURES/filters-ansi-upper.txt
cd "$work" || exit 1

# Names that Windows takes for the null device, the console, the printer, a
# serial or a parallel port, with and without extensions, in any case, in a
# subfolder, through "..", and absolute: each is the file of that name, as
# input and as -o, and no run may hang on a device.  Each row is one folder
# of its own, as Wine finds a name whatever its case.
n=0
while read -r name; do
    n=$((n + 1))
    mkdir -p "names-$n/sub" && cd "names-$n" || exit 1
    mkdir -p "$(dirname "$name")"
    printf 'abc %s\n' "$name" >"$name"
    got=$(timeout 60 $TERVIK upper "$name" 2>"$work/err")
    [ "$got" = "ABC ${name^^}" ] && pass "upper $name reads the file" ||
        fail "upper $name: '$got' ($(cat "$work/err"))"
    rm "$name"
    timeout 60 $TERVIK upper -o "$name" "$ansi" 2>"$work/err"
    got=$?
    [ "$got" -eq 0 ] && cmp -s "$name" "$upper" && pass "upper -o $name writes the file" ||
        fail "upper -o $name: exit $got, $(ls -R .) ($(cat "$work/err"))"
    timeout 60 $TERVIK sort -o "$name" "$name" 2>"$work/err" && [ -z "$(find . -name '*.tmp')" ] &&
        pass "sort -o $name $name" || fail "sort -o $name $name: $(ls -R .) ($(cat "$work/err"))"
    cd "$work" || exit 1
done <<EOF_TABLE
nul
NUL
nul.txt
Nul.tar.gz
con
con.txt
CONIN\$
prn.txt
aux
aux.c
com1
COM1.txt
lpt1.txt
sub/nul.txt
sub/CON.TXT
./aux.txt
sub/../lpt1
$work/names-absolute/nul.txt
EOF_TABLE
# -T may be such a name too.
mkdir con
seq 3000 | sort -r >lines.txt
expect_status "sort -T con" 0 $TERVIK sort -S 1K -T con lines.txt
seq 3000 | LC_ALL=C sort >lines.want
expect_same "sorts through the folder con" "$work/out" lines.want

# Without -T the run files go to $TMPDIR, else /tmp; never into the Wine
# prefix.  Wine keeps its server's socket under TMPDIR, so ./tervik hands
# it to the tool as TERVIK_TMPDIR; a test may start no wine server of its
# own, so the tool is run so here.  A sort still reading its pipe shows
# where its run files are.
mkdir tmpdir
mkfifo fifo
# temporaries_in DIR COMMAND...: runs COMMAND sort, which spills from a
# pipe, and prints one of its run files in DIR while it waits for the rest.
temporaries_in() {
    local dir=$1 tries=0; shift
    { seq 5000; sleep 3; } >fifo &
    "$@" sort -S 1K fifo >/dev/null 2>"$work/err" &
    local sort=$!
    until ls "$dir"/tervik-sort-*.tmp >/dev/null 2>&1 || [ $tries -ge 100 ]; do sleep 0.1; tries=$((tries + 1)); done
    ls "$dir"/tervik-sort-*.tmp 2>/dev/null | head -n 1
    wait "$sort"
}
[ -n "$(temporaries_in tmpdir env TERVIK_TMPDIR="$work/tmpdir" $TERVIK)" ] && pass "run files in \$TMPDIR" ||
    fail "no run files in \$TMPDIR ($(cat "$work/err"))"
[ -z "$(ls tmpdir)" ] && pass "and removed" || fail "left: $(ls tmpdir)"
[ -n "$(temporaries_in /tmp env -u TMPDIR $TERVIK)" ] && pass "run files in /tmp without \$TMPDIR" ||
    fail "no run files in /tmp ($(cat "$work/err"))"
if [ "$own" = 14c ]; then
    wrapper=$(cd "$FIXTURES/../../.." && pwd)/tervik
    [ -n "$(temporaries_in tmpdir env TMPDIR="$work/tmpdir" "$wrapper")" ] && pass "./tervik: run files in \$TMPDIR" ||
        fail "./tervik: no run files in \$TMPDIR ($(cat "$work/err"))"
    [ -z "$(ls tmpdir)" ] && pass "and no wine server's folder there" || fail "left: $(ls tmpdir)"
fi

# The tool's own lines end in LF: the version, info, locale, help, a
# message; data lines keep their own ends (sort.sh, filters.sh).
while IFS='|' read -r args status; do
    # shellcheck disable=SC2086  # the command's words
    $TERVIK $args >"$work/out" 2>"$work/err"
    got=$?
    if [ "$got" -eq "$status" ] && { [ -s "$work/out" ] || [ -s "$work/err" ]; }; then
        if grep -q $'\r' "$work/out" "$work/err"; then fail "$args: CR in its lines"; else pass "$args: LF line ends"; fi
    else
        fail "$args: exit $got ($(outputs))"
    fi
done <<'EOF_TABLE'
--version|0
info|0
locale 0x1004|0
help sort|0
check|0
sort --bogus|2
EOF_TABLE
# On a terminal the progress line names the tool and goes out in one write:
# Wine wraps each write to a terminal in escapes that hide and show the
# cursor, once a line then, not once a character.  70 MiB of lines passes
# the 64 MiB a progress step takes.
perl -e 'print "line $_\n" for 1 .. 6000000' >progress.txt
script -qec "$TERVIK sort -o progress.out progress.txt" typescript >/dev/null 2>&1
hides=$(grep -o $'\e\\[?25l' typescript | wc -l)
grep -q "tervik: sort: reading [0-9]*%" typescript && [ "$hides" -lt 10 ] &&
    pass "the progress line: 'tervik: sort: reading N%', $hides writes" || fail "progress: $hides writes ($(head -c 300 typescript | od -c | head -n 5))"
rm -f progress.txt progress.out

[ "$($TERVIK locale 0x1004 | awk '{print $3}')" = 1257 ] && pass "locale 0x1004 | awk: 1257" ||
    fail "locale 0x1004 | awk: $($TERVIK locale 0x1004 | od -c | head -n 2)"

finish
