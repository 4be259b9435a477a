#!/bin/sh
# Runs a fuzz target for a fixed number of inputs, starting from its seed
# corpus with a fixed seed. New inputs go to a scratch directory that is
# removed afterwards, so the corpus stays as it was; an input that breaks the
# target is kept in the findings directory. Inputs grow up to the larger of
# 4096 bytes and the largest seed, so that whole font files are fuzzed.
#
#   smoke.sh TARGET RUNS CORPUS FINDINGS
set -eu
target=$1 runs=$2 corpus=$3 findings=$4
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$findings"
# Not exec'd: the shell stays to remove the scratch directory on its way out.
status=0
"$target" -runs="$runs" -seed=1 -timeout=10 -rss_limit_mb=4096 \
  -close_fd_mask=3 -print_final_stats=1 -artifact_prefix="$findings/$(basename "$target")-" \
  "$scratch" "$corpus" || status=$?
exit "$status"
