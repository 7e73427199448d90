#!/usr/bin/env bash
# Builds the event-stream parser's fuzz target with clang's libFuzzer (ASan + UBSan) and runs it
# for a bounded time: run_event_stream.sh [seconds] (default 60). Not part of the normal build.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
pc=$(cd "$here/../.." && pwd)
out=${FUZZ_OUT:-/tmp/zumi-fuzz}/event_stream
seconds=${1:-60}
cxx=$(command -v clang++ || command -v clang++-14)
mkdir -p "$out/corpus"
"$cxx" -std=c++2b -O1 -g -fsanitize=fuzzer,address,undefined -I "$pc" \
  "$here/event_stream_fuzz.cpp" "$pc/client/src/social/event_stream.cpp" "$pc/common/files/utf8.cpp" \
  -o "$out/event_stream_fuzz"
if [ -z "$(ls -A "$out/corpus")" ]; then
  printf '\x07event: friends\r\ndata: {"a":1}\r\n\r\n: ping\n\ndata: \xe2\x82\xac\xff\n\n' \
    > "$out/corpus/seed0"
fi
"$out/event_stream_fuzz" -max_total_time="$seconds" -max_len=4096 "$out/corpus"
