#!/usr/bin/env bash
# bench_verify.sh [BUILD_DIR] — verifying a package against reading it once.
#
# Exports 10 s of grainy 2K media (2048x1080, 24 fps, stereo; grain makes frames near the budget,
# as film does) as a Full package and times, best of three runs each:
#   read    cat of every file of the package to /dev/null: one pass over the bytes, nothing else
#   sha1sum sha1sum of every file: one pass with the digest the packing list needs
#   verify  vantrel-dcp verify: every document, every digest, every frame checked
# once with the files in the page cache (warm) and once with them evicted before each run (cold,
# the disk's own speed: just these files are written back and dropped). Verifying reads each file once,
# digesting it while its frames are checked, and reads the files in parallel; target:
# verify / read <= 1.5 cold, and verify about sha1sum warm (the digest sets the pace there).
set -euo pipefail
build=${1:-build}
cli=$build/host/cli/vantrel-dcp
[ -x "$cli" ] || { echo "no $cli: build first (cmake --build $build --target vantrel-dcp)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
package="$work/Bench Package"
ffmpeg -nostdin -v error -f lavfi -i "testsrc2=s=2048x1080:r=24:d=10,noise=alls=14:allf=t" \
  -f lavfi -i "aevalsrc=0.4*sin(2*PI*440*t)|0.4*sin(2*PI*554*t):s=48000:d=10" \
  -c:v libx264 -preset veryfast -crf 16 -pix_fmt yuv420p -c:a aac -shortest "$work/media.mp4"
"$cli" export "$work/media.mp4" -o "$package" --container full --duration 10 >/dev/null
rm "$work/media.mp4"

python3 - "$cli" "$package" <<'PY'
import glob, os, subprocess, sys, time
cli, package = sys.argv[1:]
files = sorted(glob.glob(os.path.join(package, "*")))
size = sum(os.path.getsize(f) for f in files)

def evict():
    for f in files:
        descriptor = os.open(f, os.O_RDONLY)
        os.fsync(descriptor)  # pages still to be written back cannot be dropped
        os.posix_fadvise(descriptor, 0, 0, os.POSIX_FADV_DONTNEED)
        os.close(descriptor)

def best(command, cold):
    times = []
    for _ in range(3):
        if cold:
            evict()
        start = time.monotonic()
        done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        times.append(time.monotonic() - start)
        if done.returncode != 0:
            sys.exit(f"{command[0]} failed: {done.stderr}")
    return min(times)

print(f"package: {len(files)} files, {size / 1e6:.1f} MB")
for cold in (False, True):
    read = best(["cat"] + files, cold)
    digest = best(["sha1sum"] + files, cold)
    verify = best([cli, "verify", package], cold)
    label = "cold" if cold else "warm"
    print(f"{label}: read {read:.3f} s ({size / read / 1e6:.0f} MB/s), sha1sum {digest:.3f} s, "
          f"verify {verify:.3f} s ({size / verify / 1e6:.0f} MB/s); verify/read {verify / read:.2f}, "
          f"verify/sha1sum {verify / digest:.2f}")
PY
