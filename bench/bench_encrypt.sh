#!/usr/bin/env bash
# bench_encrypt.sh [BUILD_DIR] — what encryption costs: an encrypted SMPTE export against the same
# export in the clear, and a merge of four encrypted farm parts against that of four clear ones.
#
# Exports 10 s of 1920x1080 media (24 fps, FFV1, 5.1 PCM) as a Flat SMPTE DCP, each way three times,
# and reports the quickest wall time of each and
#   export ratio = encrypted / clear   (target: at most 1.05; AES-128-CBC and HMAC-SHA1 of every frame,
#                                        the signer's chain loaded, two documents and the DKDM signed)
#   merge ratio  = encrypted / clear   (the merge decrypts every part's frame, checks its integrity
#                                        pack, encrypts it again, and verifies the package decrypting
#                                        every frame: target at most 2.5)
# Needs ffmpeg, python3 and 1 GB in $TMPDIR.
set -euo pipefail
build=${1:-build}
cli=$build/host/cli/vantrel-dcp
[ -x "$cli" ] || { echo "no $cli: build first (cmake --build $build --target vantrel-dcp)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ffmpeg -nostdin -v error -f lavfi -i "testsrc2=s=1920x1080:r=24:d=10" \
  -f lavfi -i "sine=f=440:sample_rate=48000:d=10" -ac 6 -c:v ffv1 -c:a pcm_s24le "$work/media.mkv"
"$cli" signer create --signer "$work/signer" >/dev/null

python3 - "$cli" "$work" <<'PY'
import os, shutil, subprocess, sys, time
cli, work = sys.argv[1], sys.argv[2]
common = ["--standard", "smpte", "-s", "5.1"]
encrypt = ["--encrypt", "--signer", work + "/signer"]

def run(arguments):
    start = time.monotonic()
    done = subprocess.run([cli, *arguments], capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"{' '.join(arguments)} failed:\n{done.stdout}{done.stderr}")
    return time.monotonic() - start

def export(extra):
    best = None
    for attempt in range(3):
        shutil.rmtree(work + "/out", ignore_errors=True)
        os.makedirs(work + "/out")
        seconds = run(["export", work + "/media.mkv", "-o", work + "/out/F", *common, *extra])
        best = seconds if best is None else min(best, seconds)
    return best

def merge(extra):
    farm = work + "/farm"
    shutil.rmtree(farm, ignore_errors=True)
    os.makedirs(farm)
    for part in range(4):
        run(["export", work + "/media.mkv", "-o", farm + "/F", *common, "--part", f"{part}/4", *extra])
    best = None
    for attempt in range(3):
        shutil.rmtree(work + "/copy", ignore_errors=True)
        shutil.copytree(farm, work + "/copy")
        signer = ["--signer", work + "/signer"] if extra else []
        seconds = run(["merge", work + "/copy/F", *signer])
        best = seconds if best is None else min(best, seconds)
    return best

clear, encrypted = export([]), export(encrypt)
print(f"export: clear {clear:.2f} s, encrypted {encrypted:.2f} s, ratio {encrypted / clear:.3f} (target <= 1.05)")
clear, encrypted = merge([]), merge(encrypt)
print(f"merge of 4 parts: clear {clear:.2f} s, encrypted {encrypted:.2f} s, ratio {encrypted / clear:.3f} (target <= 2.5)")
PY
