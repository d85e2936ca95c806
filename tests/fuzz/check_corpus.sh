#!/usr/bin/env bash
# Checks that the checked-in seed corpus is what the corpus writer makes from the fixture writer
# today. When the record layouts or the sample race change on purpose, `make fuzz-corpus` writes
# it anew.
set -euo pipefail
writer=$1
corpus=$2
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
"$writer" "$fresh"
if ! diff -r "$fresh" "$corpus" >/dev/null; then
  echo "tests/fuzz/corpus differs from what the corpus writer makes now:" >&2
  diff -rq "$fresh" "$corpus" >&2 || true
  echo "run 'make fuzz-corpus' and commit the result" >&2
  exit 1
fi
echo "corpus is current: $(find "$corpus" -type f | wc -l) files"
