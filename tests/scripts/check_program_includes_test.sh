#!/usr/bin/env bash
# Runs check-program-includes on small trees made here: a clean program passes,
# and each way of reaching past the platform (a library's header, a system
# header, a header outside the program and platform/) fails, naming its file and
# line.
#
# usage: check_program_includes_test.sh CHECK_SCRIPT
set -euo pipefail
check="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A program of one editor that includes the standard library and a platform header,
# next to a shell header that the program must not reach.
make_tree() {
  mkdir -p "$1/editors" "$1/platform/graphics" "$1/shell"
  printf '#pragma once\n' >"$1/platform/graphics/Image.h"
  printf '#pragma once\n' >"$1/shell/Program.h"
  printf '#include "platform/graphics/Image.h"\n#include <vector>\n#include <cmath>\n' \
    >"$1/editors/Good.cpp"
}

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

make_tree "$work/clean"
if ! "$check" "$work/clean" >"$work/clean.out" 2>&1; then
  fail "a clean program was refused: $(cat "$work/clean.out")"
fi

# file | include line
cases=(
  'editors/Sketch.cpp|#include <cairo.h>'
  'app/Home.h|#include <pango/pangocairo.h>'
  'common/Strings.cpp|#include <glib.h>'
  'album/Viewer.cpp|#include <SDL.h>'
  'effects/Filter.cpp|#include <opencv2/core.hpp>'
  'ads/Banner.cpp|#include <curl/curl.h>'
  'app/Store.cpp|#include <sqlite3.h>'
  'common/Json.cpp|#include <nlohmann/json.hpp>'
  'editors/Files.cpp|#include <unistd.h>'
  'editors/Stat.cpp|#include <sys/stat.h>'
  'editors/Open.cpp|#include <fcntl.h>'
  'editors/Spaced.cpp|  #  include   <pthread.h>'
  'editors/C.cpp|#include <stdio.h>'
  'editors/deep/Nested.cpp|#include <cairo.h>'
  'editors/Quoted.cpp|#include "cairo.h"'
  'editors/Shell.cpp|#include "shell/Program.h"'
  'editors/Missing.cpp|#include "platform/graphics/Missing.h"'
)
i=0
for entry in "${cases[@]}"; do
  file="${entry%%|*}"
  include="${entry#*|}"
  tree="$work/case$i"
  i=$((i + 1))
  make_tree "$tree"
  mkdir -p "$(dirname "$tree/$file")"
  printf '%s\n' "$include" >"$tree/$file"
  if "$check" "$tree" >"$tree.out" 2>&1; then
    fail "'$include' in $file passed"
  elif ! grep -q "^$file:1: " "$tree.out"; then
    fail "'$include' in $file failed without naming it: $(cat "$tree.out")"
  fi
done

if [ "$failures" -gt 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "all $((i + 1)) cases passed"
