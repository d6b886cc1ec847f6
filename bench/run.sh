#!/usr/bin/env bash
# Runs every benchmark program and prints one table. Each program prints its own details and,
# for the table, lines of the form: RESULT<TAB>measure<TAB>value<TAB>unit
set -u
build=${1:-build/release}
bench_dir="$build/bench"
if [ ! -d "$bench_dir" ]; then
  echo "no benchmarks built in $bench_dir (run: make build)" >&2
  exit 1
fi
results=$(mktemp)
trap 'rm -f "$results"' EXIT
for program in "$bench_dir"/bench_*; do
  [ -x "$program" ] || continue
  name=$(basename "$program")
  echo "== $name" >&2
  "$program" 2>&1 | tee /dev/stderr | grep -P '^RESULT\t' | sed "s/^RESULT\t/$name\t/" >> "$results"
done
echo
printf '%-22s %-52s %14s  %s\n' "benchmark" "measure" "value" "unit"
printf '%-22s %-52s %14s  %s\n' "---------" "-------" "-----" "----"
while IFS=$'\t' read -r name measure value unit; do
  printf '%-22s %-52s %14s  %s\n' "${name#bench_}" "$measure" "$value" "$unit"
done < "$results"
