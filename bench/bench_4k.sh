#!/usr/bin/env bash
# bench_4k.sh [BUILD_DIR] [SECONDS] — a 4K SMPTE export beside the same export at 2K.
#
# Makes SECONDS (default 5) of detailed, grainy 4096x2160 H.264 at 24 fps with stereo sound, and
# exports it as a SMPTE Flat DCP at 2K (1998x1080) and at 4K (3996x2160), each twice; prints the
# frames per second and the peak memory of the faster run of each. Needs ffmpeg and python3.
set -euo pipefail
build=${1:-build}
seconds=${2:-5}
cli=$build/host/cli/vantrel-dcp
[ -x "$cli" ] || { echo "no $cli: build first (cmake --build $build --target vantrel-dcp)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ffmpeg -nostdin -v error -f lavfi -i "testsrc2=s=4096x2160:r=24:d=$seconds,noise=alls=14:allf=t" \
  -f lavfi -i "sine=f=440:d=$seconds:r=48000" -ac 2 \
  -c:v libx264 -preset veryfast -crf 16 -pix_fmt yuv420p -c:a aac -shortest "$work/media.mp4"

python3 - "$cli" "$work" "$seconds" <<'PY'
import resource, subprocess, sys, time
cli, work, seconds = sys.argv[1], sys.argv[2], int(sys.argv[3])
frames = 24 * seconds
for resolution in ("2k", "4k"):
    best = None
    for run in range(2):
        subprocess.run(["rm", "-rf", work + "/out"], check=True)
        start = time.monotonic()
        done = subprocess.run(
            ["/usr/bin/time", "-f", "%M", cli, "export", work + "/media.mp4", "-o", work + "/out", "--standard", "smpte",
             "--resolution", resolution, "--kind", "test", "-s", "stereo"], capture_output=True, text=True)
        wall = time.monotonic() - start
        if done.returncode != 0:
            sys.exit(f"the {resolution} export failed:\n{done.stdout}{done.stderr}")
        peak = int(done.stderr.strip().splitlines()[-1]) / 1024
        if best is None or wall < best[0]:
            best = (wall, peak)
    print(f"{resolution.upper()}: {frames} frames in {best[0]:.2f} s, {frames / best[0]:.1f} frames/s, peak {best[1]:.0f} MB")
PY
