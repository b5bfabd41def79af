#!/usr/bin/env bash
# Measures the settled frame at 2k, 8k, 32k and 128k particles and plots the
# time per particle, for the README: bench/scale/scaling.png, with the
# figures beside it in bench/scale/scaling.dat.
#
#   bench/scale/plotscale.sh [repetitions]   (default 5; the median is plotted)
#
# Settling the 128k scene takes most of a minute; the whole run a few.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/ensure-packages.sh
ensure_packages "${build_packages[@]}" libbenchmark-dev gnuplot-nox

repetitions=${1:-5}
out=bench/scale
tree=build/scale

cmake -S . -B "$tree" -DCMAKE_BUILD_TYPE=Release -DZEMBROLA_WINDOW=OFF -DZEMBROLA_TESTS=OFF \
  -DZEMBROLA_BENCH=ON >/dev/null
cmake --build "$tree" --target zembrola-bench -j2

"$tree/bench/zembrola-bench" --benchmark_filter='^BM_settledscale/' \
  --benchmark_repetitions="$repetitions" --benchmark_report_aggregates_only=true \
  --benchmark_format=csv >"$tree/scale.csv"

# Rows "BM_settledscale/N_median",iterations,real_time,cpu_time,unit,...
{
  echo "# particles  us_per_frame  ns_per_particle   (medians of $repetitions runs, CPU time)"
  awk -F, '$1 ~ /_median"?$/ {
    name = $1; gsub(/"/, "", name); split(name, part, "[/_]");
    n = part[3]; us = $4;
    if ($5 ~ /ms/) us *= 1000;
    printf "%d %.1f %.1f\n", n, us, us * 1000 / n
  }' "$tree/scale.csv"
} >"$out/scaling.dat"
cat "$out/scaling.dat"

gnuplot <<PLOT
set terminal pngcairo size 720,420 font "sans,11"
set output "$out/scaling.png"
set title "Settled frame: simulation time per particle"
set xlabel "particles"
set ylabel "ns per particle per frame"
set logscale x 2
set xrange [1400:180000]
set xtics ("2k" 2000, "8k" 8000, "32k" 32000, "128k" 128000)
set yrange [0:*]
set grid
set key off
plot "$out/scaling.dat" using 1:3 with linespoints lw 2 pt 7 ps 1.2, \
     "" using 1:3:(sprintf("%.0f", \$3)) with labels offset 0,1.2
PLOT
echo "wrote $out/scaling.png"
