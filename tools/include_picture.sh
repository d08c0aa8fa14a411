#!/usr/bin/env bash
# The include picture: which folder's code includes which other folder's
# headers, and how often. With --check it also fails (exit 1, naming the
# files) where the order does not hold: the programs over text/, text/ over
# txd/, txd/ over table/, and no include from a lower folder to a higher one,
# no two folders including each other, and no circle of files (a file's .h
# and .cpp taken as one) including each other.
# include_picture.sh [--check] [SOURCE_ROOT]
set -euo pipefail
check=no
if [ "${1:-}" = --check ]; then
  check=yes
  shift
fi
root=${1:-$(dirname "$0")/..}
cd "$root"

# The floors, lowest first; every program's folder is on the top one.
libraries="table txd text"
programs="editor ingame scout live lens forge studio"

{
  for folder in $libraries $programs; do
    find "$folder" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' \) | sort | while read -r file; do
      echo "FILE $folder ${file##*/}"
      { grep -o '^[[:space:]]*#include "[^"]*"' "$file" || true; } | sed 's/.*"\(.*\)"/\1/' | while read -r header; do
        echo "INCLUDE $folder ${file##*/} $header"
      done
    done
  done
} | awk -v check="$check" -v libraries="$libraries" -v programs="$programs" '
function unitOf(name) { sub(/\.(h|cpp)$/, "", name); return name }
function visit(u,    i, n, parts, v) {
  state[u] = 1
  stack[++depth] = u
  n = split(edges[u], parts, " ")
  for (i = 1; i <= n; ++i) {
    v = parts[i]
    if (v == "") continue
    if (state[v] == 1) {
      for (j = depth; j > 1 && stack[j] != v; --j) continue
      line = ""
      for (; j <= depth; ++j) line = line stack[j] " -> "
      print "[Error] a circle of files including each other: " line v > "/dev/stderr"
      bad = 1
    } else if (state[v] == 0) {
      visit(v)
    }
  }
  --depth
  state[u] = 2
}
BEGIN {
  n = split(libraries, names, " ")
  for (i = 1; i <= n; ++i) floor[names[i]] = i
  m = split(programs, names, " ")
  for (i = 1; i <= m; ++i) floor[names[i]] = n + 1
}
$1 == "FILE" { home[$3] = (home[$3] == "" ? $2 : home[$3] " " $2); next }
$1 == "INCLUDE" { from[++count] = $2; file[count] = $3; header[count] = $4 }
END {
  for (i = 1; i <= count; ++i) {
    where = home[header[i]]
    if (where == "") continue  # a system or third-party header
    if (where ~ / /) {
      # A name in two folders: the including folder'"'"'s own comes first.
      if ((" " where " ") ~ (" " from[i] " ")) where = from[i]; else { split(where, w, " "); where = w[1] }
    }
    if (where == from[i]) {
      a = from[i] "/" unitOf(file[i]); b = from[i] "/" unitOf(header[i])
      if (a != b && (" " edges[a] " ") !~ (" " b " ")) edges[a] = edges[a] " " b
      units[a] = 1; units[b] = 1
      continue
    }
    pair = from[i] " -> " where
    times[pair]++
    if (floor[where] > floor[from[i]]) {
      print "[Error] " from[i] "/" file[i] " includes " where "/" header[i] ", a higher folder" > "/dev/stderr"
      bad = 1
    }
  }
  for (pair in times) print pair ": " times[pair] | "sort"
  close("sort")
  for (pair in times) {
    split(pair, ends, " -> ")
    if ((ends[2] " -> " ends[1]) in times && ends[1] < ends[2]) {
      print "[Error] " ends[1] " and " ends[2] " include each other" > "/dev/stderr"
      bad = 1
    }
  }
  for (u in units) if (state[u] == 0) visit(u)
  if (check == "yes" && bad) exit 1
}'
