#!/usr/bin/env bash
# bench_export.sh [BUILD_DIR] — what reading real media adds to an export.
#
# Exports 10 s of 2K media (2048x1080, 24 fps, H.264 with stereo AAC, detailed and grainy so that
# JPEG 2000 has work to do) with vantrel-dcp as a Full DCP, and reports frames per second and
#   ratio = (processor time of that whole export) / (processor time the plug-in spends on the
#           same frames by itself).
# The plug-in encodes frames in parallel, so the sum of the frames' encode times is processor time,
# not wall time; processor time is also what stays steady on a busy machine. The plug-in's own time
# is measured by exporting the same pictures and sound from an uncompressed copy (planar RGB at the
# container's size, 16-bit PCM), for which the media host only copies: no decoding, no scaling.
# What is left of the media host's work there (reading 6.6 MB per frame and interleaving it into
# the host's buffer, about 8 ms a frame against seconds of encoding) counts as the plug-in's, so the
# ratio errs low by that much. Wall times are shown too. Target: ratio <= 1.10.
# Each export runs twice and the cheaper run counts. Needs ffmpeg, python3 and 2 GB in $TMPDIR.
set -euo pipefail
build=${1:-build}
cli=$build/host/cli/vantrel-dcp
[ -x "$cli" ] || { echo "no $cli: build first (cmake --build $build --target vantrel-dcp)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ffmpeg -nostdin -v error -f lavfi -i "testsrc2=s=2048x1080:r=24:d=10,noise=alls=14:allf=t" \
  -f lavfi -i "aevalsrc=0.4*sin(2*PI*440*t)|0.4*sin(2*PI*554*t):s=48000:d=10" \
  -c:v libx264 -preset veryfast -crf 16 -pix_fmt yuv420p -c:a aac -shortest "$work/media.mp4"
ffmpeg -nostdin -v error -i "$work/media.mp4" -c:v rawvideo -pix_fmt gbrp -c:a pcm_s16le "$work/raw.nut"
frames=240

# "WALL CPU" seconds of the cheaper of two exports of $1.
measure() {
  python3 - "$cli" "$1" "$work" "$frames" <<'PY'
import resource, subprocess, sys, time
cli, source, work, frames = sys.argv[1:]
best = None
for run in range(2):
    subprocess.run(["rm", "-rf", work + "/out"], check=True)
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    done = subprocess.run([cli, "export", source, "-o", work + "/out", "--container", "full"],
                          capture_output=True, text=True)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if done.returncode != 0 or f"\n  {frames} frames at 24 fps" not in done.stdout:
        sys.exit(f"the export of {source} failed:\n{done.stdout}{done.stderr}")
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    if best is None or cpu < best[1]:
        best = (wall, cpu)
print(f"{best[0]:.3f} {best[1]:.3f}")
PY
}

read -r media_wall media_cpu < <(measure "$work/media.mp4")
read -r raw_wall raw_cpu < <(measure "$work/raw.nut")
awk -v mw="$media_wall" -v mc="$media_cpu" -v rw="$raw_wall" -v rc="$raw_cpu" -v frames="$frames" 'BEGIN {
  ratio = mc / rc
  printf "10 s of 2048x1080 H.264 + stereo AAC, %d frames, exported as a Full 24 fps stereo DCP\n", frames
  printf "  from the H.264 file:        %7.2f s wall  %5.1f frames/s  %8.1f s processor\n", mw, frames / mw, mc
  printf "  from the uncompressed copy: %7.2f s wall  %5.1f frames/s  %8.1f s processor (the plug-in by itself)\n", rw, frames / rw, rc
  printf "  media host per frame: %.1f ms of processor time\n", (mc - rc) * 1000 / frames
  printf "  ratio %.3f (target <= 1.10): %s\n", ratio, ratio <= 1.10 ? "met" : "NOT met"
  exit ratio <= 1.10 ? 0 : 1
}'
