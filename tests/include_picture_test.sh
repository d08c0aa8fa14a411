#!/usr/bin/env bash
# The include picture's order holds on the tree, and the check catches each
# way of breaking it on small trees of its own.
# include_picture_test.sh SOURCE_ROOT
set -u
root=$1
picture=$root/tools/include_picture.sh
failures=0

if ! bash "$picture" --check "$root" >/dev/null; then
  echo "FAIL: the tree's includes break the order (above)"
  failures=$((failures + 1))
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# tree NAME FILE=INCLUDED... : a tree whose FILE includes INCLUDED (a path's last part).
tree() {
  local dir=$scratch/$1
  shift
  mkdir -p "$dir"/{table,txd,text,editor,ingame,scout,live,lens,forge,studio}
  for pair in "$@"; do
    local file=${pair%%=*} included=${pair#*=}
    touch "$dir/$included"
    echo "#include \"${included##*/}\"" >>"$dir/$file"
  done
  echo "$dir"
}

# case NAME EXPECTED-WORDS FILE=INCLUDED...
expect_refused() {
  local name=$1 words=$2
  shift 2
  local dir errors
  dir=$(tree "$name" "$@")
  if errors=$(bash "$picture" --check "$dir" 2>&1 >/dev/null); then
    echo "FAIL: $name: accepted"
    failures=$((failures + 1))
  elif [[ "$errors" != *"$words"* ]]; then
    echo "FAIL: $name: said \"$errors\", not \"$words\""
    failures=$((failures + 1))
  fi
}

expect_refused "txd over text" "txd/txd_reader.cpp includes text/char_map.h, a higher folder" txd/txd_reader.cpp=text/char_map.h
expect_refused "table over a program" "table/file_bytes.cpp includes lens/commands.h" table/file_bytes.cpp=lens/commands.h
expect_refused "programs each other's" "editor and scout include each other" editor/a.cpp=scout/b.h scout/b.cpp=editor/a.h
expect_refused "a circle of files" "a circle of files including each other" text/a.cpp=text/b.h text/b.h=text/a.h

# The order itself is accepted: each floor on the ones below.
dir=$(tree accepted lens/commands.cpp=text/char_map.h text/char_map.cpp=txd/font_faces.h txd/font_faces.cpp=table/prop_table.h)
if ! bash "$picture" --check "$dir" >/dev/null; then
  echo "FAIL: the one-way order was refused"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "include picture: all cases passed"
exit $((failures > 0))
