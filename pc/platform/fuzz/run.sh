#!/usr/bin/env bash
# Builds one fuzz target of the platform's file readers with clang's libFuzzer (ASan + UBSan)
# and runs it for a bounded time: run.sh key_store|shell_link [seconds] (default 60), starting
# from the seed files in seeds/<target>. Not part of the normal build.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
pc=$(cd "$here/../.." && pwd)
target=${1:?usage: run.sh key_store|shell_link [seconds]}
seconds=${2:-60}
case "$target" in
  key_store) sources=("$pc/platform/registry_tree.cpp") ;;
  shell_link) sources=("$pc/platform/shell_link_format.cpp") ;;
  *) echo "unknown fuzz target: $target" >&2; exit 2 ;;
esac
out=${FUZZ_OUT:-/tmp/zumi-fuzz}/$target
cxx=$(command -v clang++ || command -v clang++-14)
mkdir -p "$out/corpus"
# shellcheck disable=SC2046  # pkg-config prints several flags
"$cxx" -std=c++2b -O1 -g -fsanitize=fuzzer,address,undefined -I "$pc" \
  "$here/${target}_fuzz.cpp" "${sources[@]}" "$pc/common/files/utf8.cpp" \
  $(pkg-config --cflags --libs glib-2.0) -o "$out/${target}_fuzz"
"$out/${target}_fuzz" -max_total_time="$seconds" -max_len=8192 -rss_limit_mb=1024 \
  "$out/corpus" "$here/seeds/$target"
