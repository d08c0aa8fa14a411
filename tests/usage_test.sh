#!/usr/bin/env bash
# Each program answers --help and -h with its usage on standard output and
# exit status 0, and prints the same usage after one [Error] line on standard
# error, with exit status 2, for an option it does not know.
# Usage: usage_test.sh [--runner COMMAND] PROGRAM...   (the runner: Wine's, for the Windows build)
set -uo pipefail
runner=()
if [ "${1:-}" = --runner ]; then
  runner=("$2")
  shift 2
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() {
  echo "$program: $*"
  failed=1
}
# Runs the program with the arguments in the scratch folder; its outputs without Windows' CRs.
run() {
  (cd "$scratch" && "${runner[@]}" "$program" "$@" >out 2>err </dev/null)
  status=$?
  out=$(tr -d '\r' <"$scratch/out")
  err=$(tr -d '\r' <"$scratch/err")
}
for given in "$@"; do
  program=$(cd "$(dirname "$given")" && pwd)/$(basename "$given")
  name=$(basename "$program" .exe)
  run --help
  usage=$out
  [ "$status" = 0 ] || fail "--help: exit status $status"
  [ -z "$err" ] || fail "--help: printed on standard error: $err"
  case "$usage" in
    "usage: $name "*) ;;
    *) fail "--help: not its usage: $usage" ;;
  esac
  run -h
  [ "$status" = 0 ] && [ "$out" = "$usage" ] && [ -z "$err" ] || fail "-h: exit status $status, not the usage of --help: $out$err"
  run --no-such-option
  [ "$status" = 2 ] || fail "a bad option: exit status $status"
  [ -z "$out" ] || fail "a bad option: printed on standard output: $out"
  first=$(head -n 1 <<<"$err")
  case "$first" in
    "[Error] "*) ;;
    *) fail "a bad option: no [Error] line first: $first" ;;
  esac
  [ "$(tail -n +2 <<<"$err")" = "$usage" ] || fail "a bad option: another usage than --help's: $err"
  [ "$(ls -A "$scratch" | grep -vx 'out\|err')" = "" ] || fail "left files: $(ls -A "$scratch")"
done
[ "$failed" = 0 ] && echo "one usage each, on --help, -h and a bad option: $*"
exit "$failed"
