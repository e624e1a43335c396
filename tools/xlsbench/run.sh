#!/usr/bin/env bash
# The fill benchmark side by side: the engine (build/bin/xls_fill --fill) and
# Apache POI HSSF in a warm JVM (tools/xlsbench/PoiFill.java) fill the same
# template with the same records, in alternating rounds within one run, every
# size in every round: one engine process fills every size in turn, one fill
# right after the other, so that a change of the machine's speed falls on every
# size alike and each fill is set against the other sizes' of its own turn.
# Prints, per size, min/median/max of the wall and CPU time of one fill
# and save (CPU: each whole process's, every thread of the JVM included); the
# engine's, saving under a new name and over the file just saved (POI saves
# over its last file), each beside its write floor (the time to write the
# saved bytes to a file the same way, right after the fill: the fill over
# its floor is given per fill, the median of those, as well as median over
# median and best over best); the engine's unmeasured first fill,
# the peak resident memory of each process and POI's live heap, and the
# ratios; then checks with xlrd that both wrote the same cells, formats and
# row heights.
#     tools/xlsbench/run.sh [BUILD_DIR]
# SIZES (default "1000 10000 50000"), ROUNDS (5), RUNS per round (3),
# POI_WARMUPS per round ("auto": until POI's fill time stops falling, see
# PoiFill.java; or a number), POI_HEAP (the JVM's -Xmx, 256m: about four
# times POI's live heap at 50,000 records), ENGINE_CPU (the core every engine
# process runs on, the last one by default; "any": none) and TARNELO_JOBS (the
# jobs that build xls_fill first, as tools/build.sh takes them) change the run.
# The engine is held to one core because this machine's cores differ in speed
# by up to half from minute to minute: a process moved to a slower core halfway
# would make one size look dearer than the other. POI's JVM, which fills on
# one thread but collects and compiles on others, keeps every core.
set -euo pipefail
src=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$src/build}
template=$src/tools/xlsbench/fill-template.xls
sizes=${SIZES:-1000 10000 50000}
rounds=${ROUNDS:-5}
runs=${RUNS:-3}
warmups=${POI_WARMUPS:-auto}
engine_cpu=${ENGINE_CPU:-$(($(nproc) - 1))}
pin=()
[[ $engine_cpu == any ]] || pin=(taskset -c "$engine_cpu")
heap=${POI_HEAP:-256m}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --build "$build" --target xls_fill -j"${TARNELO_JOBS:-$(nproc)}" >/dev/null
cp=/usr/share/java/poi.jar:/usr/share/java/commons-collections4.jar:/usr/share/java/commons-math3.jar:/usr/share/java/commons-codec.jar
javac -nowarn -d "$work" -cp "$cp" "$src/tools/xlsbench/PoiFill.java"

load_start=$(cut -d' ' -f1-3 /proc/loadavg)
for ((round = 1; round <= rounds; round++)); do
  # shellcheck disable=SC2086 # one argument per size
  "${pin[@]}" "$build/bin/xls_fill" --fill "$work/engine" "$runs" $sizes >>"$work/engine.out"
  for size in $sizes; do
    /usr/bin/time -v java -Xmx"$heap" -cp "$work:$cp" PoiFill "$template" "$work/poi-$size.xls" "$size" "$warmups" "$runs" \
      >>"$work/poi-$size.out" 2>>"$work/poi-$size.time"
  done
done

echo "engine processes on core $engine_cpu; load average $load_start at the start, $(cut -d' ' -f1-3 /proc/loadavg) at the end"
/usr/bin/python3 - "$work" "$src" "$heap" $sizes <<'PY'
import json, re, statistics, subprocess, sys
import xlrd
work, src, heap, sizes = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]

def dump(path):
    d = json.loads(subprocess.run(['/usr/bin/python3', f'{src}/tests/xlsreaders/xlrd_dump.py', path],
                                  capture_output=True, check=True).stdout)
    if 'error' in d:
        sys.exit(f'xlrd cannot read {path}: {d["error"]}')
    sheet = d['sheets'][0]
    # Everything but the XF's number: each writer numbers its formats its own way.
    cells = [tuple(sorted((k, json.dumps(v)) for k, v in c.items() if k != 'xf')) for c in sheet['cells']]
    # The height each row is shown with: its own, or the sheet's default for a
    # row without a ROW record (POI writes records for empty rows it moved).
    default = xlrd.open_workbook(path, formatting_info=True, on_demand=True).sheet_by_index(0).default_row_height
    own = {r['r']: r['height'] for r in sheet['rows']}
    return cells, lambda r: own.get(r, default), max(list(own) + [c['r'] for c in sheet['cells']])

def times(name, size, what):
    text = open(f'{work}/{name}.out' if name == 'engine' else f'{work}/{name}-{size}.out').read()
    what = f'engine {size} {what}' if name == 'engine' else what
    return [float(x) for x in re.findall(what + r' fill\+save ms: ([\d.]+)', text)], \
           [float(x) for x in re.findall(what + r' fill\+save ms: [\d.]+ cpu ms: ([\d.]+)', text)]

def peak(size):
    return max(int(k) for k in re.findall(r'Maximum resident set size \(kbytes\): (\d+)',
                                          open(f'{work}/poi-{size}.time').read())) / 1024

def spread(v):
    return f'{min(v):8.1f} {statistics.median(v):8.1f} {max(v):8.1f}'

print(f'POI: Apache POI HSSF in a warm JVM (-Xmx{heap}); min / median / max of every measured fill and save, ms;'
      ' CPU of each whole process')
engine_out = open(f'{work}/engine.out').read()
walls = {}   # (size, how): every measured fill, in the order taken
for size in sizes:
    (ew, ec), (pw, pc) = times('engine', size, 'replacing'), times('poi', size, 'poi')
    cold = [float(x) for x in re.findall(rf'engine {size} cold fill\+save ms: ([\d.]+)', engine_out)]
    peak_engine = [float(x) for x in re.findall(rf'engine {size} cold .* peak RSS MB: ([\d.]+)', engine_out)]
    live = [float(x) for x in re.findall(r'live heap MB: ([\d.]+)', open(f'{work}/poi-{size}.out').read())]
    warm = re.findall(r'poi warm-up fills: (\d+)', open(f'{work}/poi-{size}.out').read())
    print(f'{int(size):,} records ({len(ew)} fills of each; POI warmed by {", ".join(warm)} fills per JVM,'
          f' the engine by one: {spread(cold)} ms)')
    for how in ('new-file', 'replacing'):
        wall, cpu = times('engine', size, how)
        floor = [float(x) for x in re.findall(rf'engine {size} {how} fill\+save ms: [\d.]+ cpu ms: [\d.]+ floor ms: ([\d.]+)',
                                              engine_out)]
        walls[size, how] = wall
        print(f'  engine, {how:9}  wall {spread(wall)}  cpu {spread(cpu)}'
              f'  {statistics.median(wall) / int(size) * 1000:.2f} us a record')
        paired = statistics.median(w / f for w, f in zip(wall, floor))
        print(f'          write floor {spread(floor)}  fill / floor: each fill over its own floor, median {paired:.1f}x;'
              f' median over median {statistics.median(wall) / statistics.median(floor):.1f}x,'
              f' best over best {min(wall) / min(floor):.1f}x')
    print(f'  engine peak RSS {max(peak_engine):6.1f} MB')
    print(f'  POI     wall {spread(pw)}  cpu {spread(pc)}  peak RSS {peak(size):6.1f} MB'
          f'  live heap {statistics.median(live):6.1f} MB')
    print(f'  POI / engine: wall median {statistics.median(pw) / statistics.median(ew):.1f}x, '
          f'best {min(pw) / min(ew):.1f}x; cpu median {statistics.median(pc) / statistics.median(ec):.1f}x, '
          f'best {min(pc) / min(ec):.1f}x')
    (e_cells, e_height, e_last), (p_cells, p_height, p_last) = dump(f'{work}/engine-{size}.xls'), \
        dump(f'{work}/poi-{size}.xls')
    if e_cells != p_cells:
        diff = next(((a, b) for a, b in zip(e_cells, p_cells) if a != b), (len(e_cells), len(p_cells)))
        sys.exit(f'the engine and POI wrote different cells or formats, first difference: {diff}')
    rows = range(max(e_last, p_last) + 1)
    diff = next(((r, e_height(r), p_height(r)) for r in rows if e_height(r) != p_height(r)), None)
    if diff:
        sys.exit(f'the engine and POI give rows different heights, first difference (row, engine, POI): {diff}')
    print(f'  both files: the same {len(e_cells):,} cells (values and formats) and heights of rows 1 to {len(rows):,}')
if '10000' in sizes:
    for how in ('new-file', 'replacing'):
        base = walls['10000', how]
        def per_record(size):
            # Each fill against the 10,000-record fill of its own turn, then
            # median over median and best over best.
            mine = walls[size, how]
            paired = statistics.median(w / int(size) / (b / 10000) for w, b in zip(mine, base))
            return (f'{int(size):,}: {paired:.2f}x (median over median '
                    f'{statistics.median(mine) / statistics.median(base) * 10000 / int(size):.2f}x, best over best '
                    f'{min(mine) / min(base) * 10000 / int(size):.2f}x)')
        print(f'engine, {how}, a record against one at 10,000, each fill against the one of its turn: '
              + ', '.join(per_record(s) for s in sizes if s != '10000'))
PY
