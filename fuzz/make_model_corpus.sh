#!/bin/sh
# Writes the model fuzzer's seed corpus: every style model the build generated,
# and damaged copies of each (bits flipped at random, cut short), as the bucket
# or a disk might deliver them.
#   fuzz/make_model_corpus.sh build/release/bundle/bucket OUT
set -eu
bucket=$1
out=$2
mkdir -p "$out"
for model in "$bucket"/*.mlmodel; do
    name=$(basename "$model" .mlmodel)
    cp "$model" "$out/$name"
    /usr/bin/python3 - "$model" "$out/$name" <<'PY'
import random, sys
data = open(sys.argv[1], "rb").read()
rng = random.Random(sys.argv[1])
for copy in range(8):
    damaged = bytearray(data)
    for _ in range(rng.choice([1, 4, 32])):
        i = rng.randrange(len(damaged))
        damaged[i] ^= 1 << rng.randrange(8)
    open(f"{sys.argv[2]}-flipped{copy}", "wb").write(damaged)
for cut in (0.25, 0.5, 0.9, 0.999):
    open(f"{sys.argv[2]}-cut{int(cut * 1000)}", "wb").write(data[: int(len(data) * cut)])
PY
done
