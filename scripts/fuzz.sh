#!/usr/bin/env bash
# Runs every built fuzz target for a bounded time. Usage: scripts/fuzz.sh <fuzz-build-dir> <seconds>
# A target's seed corpus is fuzz/corpus/<target>/ when that folder exists. Any crash fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:?fuzz build dir}
seconds=${2:-20}
mapfile -t targets < <(find "$dir/fuzz" -type f -name 'fuzz_*' -perm -u+x 2>/dev/null | sort)
if ((${#targets[@]} == 0)); then
  echo "fuzz: no targets" >&2
  exit 0
fi
export ASAN_OPTIONS=detect_leaks=1
pids=()
for t in "${targets[@]}"; do
  name=$(basename "$t")
  work=$(mktemp -d)
  seeds=()
  [[ -d "$root/fuzz/corpus/$name" ]] && seeds=("$root/fuzz/corpus/$name")
  echo "fuzz: $name for ${seconds}s" >&2
  "$t" -max_total_time="$seconds" -rss_limit_mb=2048 -artifact_prefix="$work/" "$work" "${seeds[@]}" \
    >"$work/log" 2>&1 &
  pids+=("$!:$name:$work")
done
status=0
for entry in "${pids[@]}"; do
  IFS=: read -r pid name work <<<"$entry"
  if ! wait "$pid"; then
    echo "fuzz: $name FAILED" >&2
    tail -n 60 "$work/log" >&2
    status=1
  fi
done
exit $status
