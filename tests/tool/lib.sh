# shellcheck shell=bash
# Shared by the tool's end-to-end tests: $TERVIK runs the tests' build of
# tervik.exe under Wine (the release's objects, with the record of the exit
# status; the release is tervik.exe beside it), $FIXTURES holds the sample
# files.  Each check prints one line; the script
# fails when any check failed.
set -u
failures=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

pass() { echo "ok   $1"; }
fail() { echo "FAIL $1"; failures=$((failures + 1)); }

# outputs: the start of what the last command wrote to $work/err and
# $work/out, for a failure message; Wine writes some of its own failures to
# standard output.
outputs() { echo "stderr: $(head -c 200 "$work/err"); stdout: $(head -c 200 "$work/out")"; }

# expect_status NAME STATUS COMMAND...: the command exits with STATUS.
expect_status() {
    local name=$1 want=$2; shift 2
    "$@" >"$work/out" 2>"$work/err"
    local got=$?
    if [ "$got" -eq "$want" ]; then pass "$name"; else fail "$name (exit $got, wanted $want; $(outputs))"; fi
}

# expect_same NAME FILE_A FILE_B: the two files are byte for byte equal.
expect_same() {
    if cmp -s "$2" "$3"; then pass "$1"; else fail "$1 ($2 and $3 differ)"; fi
}

# hex: standard input as one line of hexadecimal bytes.
hex() { od -An -tx1 | tr -d ' \n'; }

# make_pe FILE MACHINE dll|exe: the headers of a PE file and nothing more,
# PE32 for machine 14c, PE32+ for 8664: enough for what reads the machine.
make_pe() {
    perl -e 'my ($m, $dll) = (hex $ARGV[0], $ARGV[1] eq "dll");
        my $plus = $m == 0x8664; my $size = $plus ? 240 : 224;
        my $optional = pack("v", $plus ? 0x20B : 0x10B) . ("\0" x ($size - 2));
        substr($optional, $plus ? 108 : 92, 4) = pack("V", 16);
        print "MZ", "\0" x 58, pack("V", 0x40), "PE\0\0",
            pack("vvVVVvv", $m, 0, 0, 0, 0, $size, $dll ? 0x2022 : 0x0022), $optional;' "$2" "$3" >"$1"
}

# pe_machine FILE: the machine of a PE file, as 14c (x86) or 8664 (x64).
pe_machine() {
    local header
    header=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
    od -An -tx2 -j$((header + 4)) -N2 "$1" | tr -d ' ' | sed 's/^0*//'
}

# The machine of the tool under test and the other one, as PE numbers and
# names, which are also the folders of the release layout (x86/, x64/).
tool_exe=${TERVIK##* }
own=$(pe_machine "$tool_exe")
# shellcheck disable=SC2034  # for the scripts that source this file
if [ "$own" = 8664 ]; then own_name=x64 other=14c other_name=x86; else own_name=x86 other=8664 other_name=x64; fi

finish() { [ "$failures" -eq 0 ]; exit $?; }
