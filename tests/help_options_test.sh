#!/usr/bin/env bash
# Each program's help names every option its parser takes: the options are
# the "--name" strings of its source files; the help is its --help and, for a
# program of commands, each COMMAND --help.
# help_options_test.sh [--runner COMMAND] PROGRAM "COMMAND..." SOURCE...
set -uo pipefail
runner=()
if [ "${1:-}" = --runner ]; then
  runner=("$2")
  shift 2
fi
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
commands=$2
shift 2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
help=$(cd "$scratch" && "${runner[@]}" "$program" --help | tr -d '\r')
for command in $commands; do
  help+=$'\n'$(cd "$scratch" && "${runner[@]}" "$program" "$command" --help | tr -d '\r')
done
missing=()
for option in $(grep -oh '"--[a-z][a-z-]*' "$@" | tr -d '"' | sort -u); do
  [ "$option" = --help ] && continue
  grep -q -- "$option\b" <<<"$help" || missing+=("$option")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "$(basename "$program"): its help does not name ${missing[*]}"
  exit 1
fi
echo "$(basename "$program"): its help names every option of its parser"
