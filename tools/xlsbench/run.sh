#!/usr/bin/env bash
# The fill benchmark side by side, in one run: the engine (bench/xls_fill) and
# Apache POI HSSF in a warm JVM (tools/xlsbench/PoiFill.java), on the same
# template. Prints the median wall and CPU time of one fill and save and the
# peak memory of each, after checking with xlrd that both wrote the same cells.
#     tools/xlsbench/run.sh [BUILD_DIR]
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$src/build}
template=$src/tools/xlsbench/fill-template.xls
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --build "$build" --target xls_fill >/dev/null
cp=/usr/share/java/poi.jar:/usr/share/java/commons-collections4.jar:/usr/share/java/commons-math3.jar:/usr/share/java/commons-codec.jar
javac -nowarn -d "$work" -cp "$cp" "$src/tools/xlsbench/PoiFill.java"

TARNELO_XLS_FILL_OUTPUT=$work/engine.xls /usr/bin/time -v "$build/bin/xls_fill" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_out="$work/engine.json" --benchmark_out_format=json \
  >/dev/null 2>"$work/engine.time"
/usr/bin/time -v java -cp "$work:$cp" PoiFill "$template" "$work/poi.xls" 5 10 >"$work/poi.out" 2>"$work/poi.time"

/usr/bin/python3 - "$work" "$src" <<'PY'
import json, re, statistics, subprocess, sys
work, src = sys.argv[1], sys.argv[2]

def cells(path):
    dump = json.loads(subprocess.run(['/usr/bin/python3', f'{src}/tests/xlsreaders/xlrd_dump.py', path],
                                     capture_output=True, check=True).stdout)
    if 'error' in dump:
        sys.exit(f'xlrd cannot read {path}: {dump["error"]}')
    return [(c['r'], c['c'], c['t'], c['v'], c['numberFormat'], c['bold']) for c in dump['sheets'][0]['cells']]

engine_cells, poi_cells = cells(f'{work}/engine.xls'), cells(f'{work}/poi.xls')
if engine_cells != poi_cells:
    diff = next(((a, b) for a, b in zip(engine_cells, poi_cells) if a != b), (len(engine_cells), len(poi_cells)))
    sys.exit(f'the engine and POI wrote different cells, first difference: {diff}')

def peak(name):
    text = open(f'{work}/{name}.time').read()
    return int(re.search(r'Maximum resident set size \(kbytes\): (\d+)', text).group(1)) / 1024

median = next(b for b in json.load(open(f'{work}/engine.json'))['benchmarks'] if b.get('aggregate_name') == 'median')
runs = re.findall(r'poi fill\+save ms: ([\d.]+) cpu ms: ([\d.]+)', open(f'{work}/poi.out').read())
poi_wall = statistics.median(float(w) for w, _ in runs)
poi_cpu = statistics.median(float(c) for _, c in runs)
print(f'fill of 10,000 records and save ({len(engine_cells)} cells, the same in both files), median of the runs:')
print(f'  engine (bench/xls_fill)      wall {median["real_time"]:8.1f} ms  cpu {median["cpu_time"]:8.1f} ms  peak memory {peak("engine"):7.1f} MB')
print(f'  Apache POI HSSF, warm JVM    wall {poi_wall:8.1f} ms  cpu {poi_cpu:8.1f} ms  peak memory {peak("poi"):7.1f} MB'
      f'  ({len(runs)} runs after 5 warm-up fills)')
print(f'  the engine is {poi_wall / median["real_time"]:.1f} times faster (wall), {poi_cpu / median["cpu_time"]:.1f} times (cpu)')
PY
