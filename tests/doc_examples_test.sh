#!/usr/bin/env bash
# Every command example of the README and of docs/ runs as written: the
# ```sh blocks of each file, in order, in a fresh copy of the quick start's
# sample folder, with the programs of the build on PATH. A command that fails
# fails the test, and so does an output it names (--out, --widths, -o, a
# folder given to textures) that is not there afterwards. docs/http-api.md's
# examples run against a Glyphstudio started in its copy, with PORT and TOKEN
# from the address it prints. Blocks fenced ```shell (installing, building)
# and ```text are not run.
# doc_examples_test.sh SOURCE_ROOT BUILD_DIR
set -uo pipefail
root=$(realpath "$1")
build=$(realpath "$2")
scratch=$(mktemp -d)
studio_pid=
cleanup() {
  [ -n "$studio_pid" ] && kill "$studio_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
export PATH="$build/lens:$build/forge:$build/scout:$build/studio:$build/editor:$PATH"
bash "$root/scripts/make-sample-folder.sh" "$scratch/sample" "$build" || exit 1
failures=0

# The ```sh blocks of a Markdown file, one after the other, as a script.
examples_of() {
  awk '/^ *```sh *$/ { inside = 1; next } /^ *```/ { inside = 0; next } inside { sub(/^   /, ""); print }' "$1"
}

# The outputs a script names, one a line.
outputs_of() {
  tr -s ' \t' '\n\n' <<<"$1" | awk 'previous ~ /^(--out|--widths)$/ { print } { previous = $0 }'
  grep -E '^(api|curl) ' <<<"$1" | tr -s ' \t' '\n\n' | awk 'previous == "-o" { print } { previous = $0 }'
  grep -o 'Glyphlens textures [^ ]* [^ #]*' <<<"$1" | awk '{ print $4 }'
}

run_examples() {
  local file=$1 folder=$2 script
  script=$(examples_of "$file")
  [ -n "$script" ] || return 0
  if ! (cd "$folder" && bash -e -o pipefail -c "$script" >"$scratch/out" 2>"$scratch/err"); then
    echo "FAIL: ${file#"$root"/}: an example failed:"
    cat "$scratch/err"
    failures=$((failures + 1))
    return
  fi
  while read -r output; do
    [ -z "$output" ] || [ -e "$folder/$output" ] || {
      echo "FAIL: ${file#"$root"/}: $output was not written"
      failures=$((failures + 1))
    }
  done <<<"$(outputs_of "$script")"
  echo "ran the examples of ${file#"$root"/}"
}

for file in "$root/README.md" "$root"/docs/*.md; do
  [ "$file" = "$root/docs/http-api.md" ] && continue
  copy=$scratch/$(basename "$file" .md)
  cp -r "$scratch/sample" "$copy"
  run_examples "$file" "$copy"
done

# The HTTP examples against a running Glyphstudio; the last one ends it.
copy=$scratch/http
cp -r "$scratch/sample" "$copy"
(cd "$copy" && exec Glyphstudio . --no-browser --port 0 >"$scratch/studio.out" 2>&1) &
studio_pid=$!
for _ in $(seq 100); do
  grep -q 'token=' "$scratch/studio.out" 2>/dev/null && break
  sleep 0.1
done
address=$(grep -o 'http://127.0.0.1:[0-9]*/?token=[0-9a-f]*' "$scratch/studio.out" | head -n 1)
if [ -z "$address" ]; then
  echo "FAIL: Glyphstudio printed no address: $(cat "$scratch/studio.out")"
  exit 1
fi
PORT=$(sed 's|.*:\([0-9]*\)/.*|\1|' <<<"$address")
TOKEN=${address##*=}
export PORT TOKEN
run_examples "$root/docs/http-api.md" "$copy"
for _ in $(seq 50); do
  kill -0 "$studio_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$studio_pid" 2>/dev/null; then
  echo "FAIL: Glyphstudio still runs after the quit example"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] && echo "every example of the README and docs/ ran"
exit $((failures > 0))
