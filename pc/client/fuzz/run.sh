#!/usr/bin/env bash
# Builds the ZIP reader's fuzz target with clang's libFuzzer (ASan + UBSan) and runs it for a
# bounded time: run.sh [seconds] (default 60). Not part of the normal build.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
pc=$(cd "$here/../.." && pwd)
out=${FUZZ_OUT:-/tmp/zumi-fuzz}
seconds=${1:-60}
cxx=$(command -v clang++ || command -v clang++-14)
mkdir -p "$out/corpus"
"$cxx" -std=c++2b -O1 -g -fsanitize=fuzzer,address,undefined -I "$pc" \
  "$here/zip_reader_fuzz.cpp" "$pc/client/src/archive/zip_reader.cpp" "$pc/client/src/archive/cp437.cpp" \
  "$pc/client/src/archive/entry_path.cpp" -lz -o "$out/zip_reader_fuzz"
# Seeds: small archives written with Python's zipfile module.
if [ -z "$(ls -A "$out/corpus")" ]; then
  python3 - "$out/corpus" <<'PY'
import io, sys, zipfile
for i, (method, names) in enumerate([(zipfile.ZIP_STORED, ["a.txt", "b/"]),
                                     (zipfile.ZIP_DEFLATED, ["x/y.bin", "../z"])]):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", method) as z:
        for n in names:
            z.writestr(n, b"" if n.endswith("/") else n.encode() * 50)
    open(f"{sys.argv[1]}/seed{i}.zip", "wb").write(buf.getvalue())
PY
fi
"$out/zip_reader_fuzz" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=1024 "$out/corpus"
