#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for SECONDS each, from its seed corpus and the corpus
# kept from earlier runs; fails on the first finding (a crash, a sanitizer report, a check, a
# timeout or running out of memory), whose input libFuzzer leaves in ARTIFACTS. A target that
# asks libFuzzer for more (a smaller bound on any one allocation, say) says so in
# fuzz/TARGET.flags, one flag a line.
# Usage: fuzz/run_fuzzers.sh BUILD_DIR SECONDS [TARGET...]
set -euo pipefail
here=$(dirname "$0")
build=${1:?build dir}
seconds=${2:?seconds per target}
shift 2
targets=("$@")
if ((${#targets[@]} == 0)); then
  for t in "$build"/fuzz/fuzz_*; do
    [[ -x "$t" && "$(basename "$t")" != fuzz_seed_corpus ]] && targets+=("$(basename "$t")")
  done
fi
artifacts="$build/fuzz/artifacts"
mkdir -p "$artifacts"
status=0
for t in "${targets[@]}"; do
  corpus="$build/fuzz/corpus/$t"
  seeds="$build/fuzz/seeds/$t"
  mkdir -p "$corpus" "$seeds"
  log="$build/fuzz/$t.log"
  flags=()
  [[ -f "$here/$t.flags" ]] && mapfile -t flags <"$here/$t.flags"
  echo "fuzz: $t for ${seconds}s" >&2
  # -max_len: inputs may grow past the largest seed, beyond every bound the readers keep.
  if "$build/fuzz/$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len=262144 \
      -print_final_stats=1 -artifact_prefix="$artifacts/$t-" "${flags[@]}" "$corpus" "$seeds" >"$log" 2>&1; then
    grep -E '^stat::number_of_executed_units|^Done' "$log" | sed "s/^/  $t: /" >&2 || true
  else
    echo "fuzz: $t FOUND A FAULT (log: $log, input in $artifacts):" >&2
    grep -A30 -E 'ERROR|runtime error|deadly signal|timeout|out-of-memory' "$log" | head -60 >&2 || tail -40 "$log" >&2
    status=1
  fi
done
exit $status
