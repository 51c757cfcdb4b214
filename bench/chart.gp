# The chart of one benchmark run: tervik's throughput over the system's and
# over the plain loop's, one bar pair per workload, from the rows that
# tervik_bench --csv writes.
#   gnuplot -e "csv='bench.csv'; out='bench.svg'" bench/chart.gp
set datafile separator ","
set terminal svg size 1100,900 dynamic font "sans,11"
set output out
set multiplot layout 1,2 title "tervik.dll against the system functions and the plain loop (1 = equal)"
stats csv skip 1 using 0 nooutput
rows = STATS_records
set style fill solid 0.8 border -1
set key off
set grid x
set yrange [rows - 0.5:-0.5]
set ytics nomirror
set arrow 1 from 1, graph 0 to 1, graph 1 nohead lw 1.5

# Horizontal bars from 1 to each row's value.
set title "tervik / system (log scale)"
set logscale x 2
set xrange [0.25:64]
plot csv skip 1 using ((column(8) + 1) / 2):0:(1):(column(8)):($0 - 0.35):($0 + 0.35):ytic(1) \
     with boxxyerror lc rgb "#4477aa"

set title "tervik / plain loop"
unset logscale x
set xrange [0:3]
set format y ""
# Rows without a loop have no bar.
plot csv skip 1 using (column(9) > 0 ? (column(9) + 1) / 2 : NaN):0:(1):(column(9)):($0 - 0.35):($0 + 0.35) \
     with boxxyerror lc rgb "#ee6677"
unset multiplot
