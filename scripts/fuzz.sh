#!/usr/bin/env bash
# Builds the libFuzzer targets (the "fuzz" preset, clang-14) and runs each of them.
#   scripts/fuzz.sh                      a short run of every target (part of scripts/test.sh)
#   scripts/fuzz.sh --seconds N          N seconds per target
#   scripts/fuzz.sh --runs N [TARGET]    N executions per target (or of one target)
# New inputs that add coverage are kept in build/fuzz/corpus/<target>, so longer runs
# start where the last one stopped; a finding is written as build/fuzz/findings/<target>/crash-*
# and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=""
runs=""
only=""
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
    *) only="$1"; shift ;;
  esac
done
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/pinyinrun-ccache}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target pinyinrun_fuzz_targets -j "${FUZZ_JOBS:-3}"
bin=build/fuzz/fuzz
mapfile -t targets < <(cd "$bin" && ls *.seeds | sed 's/\.seeds$//' | sort)
if [ -n "$only" ]; then targets=("$only"); fi
# About a minute in all for the short run.
if [ -z "$seconds" ] && [ -z "$runs" ]; then seconds=$(( 60 / ${#targets[@]} )); [ "$seconds" -ge 5 ] || seconds=5; fi
status=0
for t in "${targets[@]}"; do
  corpus=build/fuzz/corpus/$t
  findings=build/fuzz/findings/$t
  mkdir -p "$corpus" "$findings"
  seeds=()
  while IFS= read -r dir; do
    [ -n "$dir" ] && [ -d "$dir" ] && seeds+=("$dir")
  done < "$bin/$t.seeds"
  limit=(-max_total_time="${seconds:-0}")
  if [ -n "$runs" ]; then limit=(-runs="$runs"); fi
  echo "fuzz: $t (${seconds:+$seconds s}${runs:+$runs runs})"
  if ! "$bin/$t" "${limit[@]}" -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$findings/" "$corpus" "${seeds[@]}" > "build/fuzz/$t.log" 2>&1; then
    echo "fuzz: $t found a fault; see build/fuzz/$t.log and $findings/"
    tail -40 "build/fuzz/$t.log"
    status=1
  else
    grep -E '^(#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss)' "build/fuzz/$t.log" | tr '\n' ' '
    echo
  fi
done
exit $status
