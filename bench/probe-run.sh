# Sourced by the window benchmarks: a run of a Linux program with the frame
# probe preloaded, reading the probe's line, and the median of the rounds.
# The sourcing script sets probe (the probe library), work (its scratch
# folder) and bench_name (for messages), and ends program_pid in its own
# exit trap.

program_pid=

# probe_run OUT PREPARE COUNT PROGRAM [ARGUMENT...]: runs PROGRAM with the
# probe, lets the shell function PREPARE set it up (find its window, press
# a key), warms it up for a second, measures 2 x COUNT frames and leaves the
# probe's line in OUT.
probe_run() {
  local out=$1 prepare=$2 count=$3
  shift 3
  KYTCUBE_PROBE_OUT=$out KYTCUBE_PROBE_FRAMES=$count LD_PRELOAD=$probe "$@" >"$work/program.log" 2>&1 &
  program_pid=$!
  $prepare
  sleep 1
  kill -USR1 "$program_pid"
  if ! wait "$program_pid" || [ ! -s "$out" ]; then
    echo "$bench_name: $* measured nothing: $(cat "$work/program.log")" >&2
    exit 1
  fi
  program_pid=
}

# field KEY FILE: the value after KEY in each probe line of FILE.
field() { awk -v key="$1" '{ for (i = 1; i < NF; i++) if ($i == key) print $(i + 1) }' "$2"; }

# median < FILE: the median of the numbers in FILE, one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
