# shellcheck shell=bash
# Sourced by the sort scripts, which run the tool through wine-test-run: a
# run that Wine's own process spoils is made once more there and written to
# the tree's Testing/wine-crashes.log.  watch_wine_faults TREE notes where
# that log ends now; wine_faults prints each line it has gained since.
watch_wine_faults() {
    wine_crashes=$1/Testing/wine-crashes.log
    wine_crashes_before=$({ wc -l <"$wine_crashes"; } 2>/dev/null || echo 0)
}
wine_faults() {
    tail -n +"$((wine_crashes_before + 1))" "$wine_crashes" 2>/dev/null | sed 's/^/sort: Wine: /'
}
