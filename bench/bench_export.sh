#!/usr/bin/env bash
# bench_export.sh [BUILD_DIR] — what reading real media adds to an export.
#
# Exports 10 s of 2K media (2048x1080, 24 fps, H.264 with stereo AAC, detailed and grainy so that
# JPEG 2000 has work to do) with vantrel-dcp as a Full DCP, and reports frames per second and
#   ratio = (time of that export) / (time the plug-in takes for the same frames by itself).
# The second time is measured by exporting the same pictures and sound from an uncompressed copy
# (planar RGB at the container's size, 16-bit PCM), for which the media host only copies: no
# decoding, no scaling. What remains of the media host's work there (reading 6.6 MB per frame from
# the page cache and interleaving it into the host's buffer, a few milliseconds) counts as the
# plug-in's, so the ratio errs low by that much. Target: ratio <= 1.10.
# Each export runs twice and the faster run counts. Needs ffmpeg and about 2 GB in $TMPDIR.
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

# Seconds of the faster of two exports of $1.
export_time() {
  local best=
  for run in 1 2; do
    rm -rf "$work/out"
    local start end
    start=$(date +%s.%N)
    "$cli" export "$1" -o "$work/out" --container full > "$work/log" ||
      { cat "$work/log" >&2; echo "the export of $1 failed" >&2; exit 1; }
    end=$(date +%s.%N)
    grep -q "^  $frames frames at 24 fps" "$work/log" || { cat "$work/log" >&2; echo "not $frames frames" >&2; exit 1; }
    best=$(awk -v a="$start" -v b="$end" -v best="$best" 'BEGIN { t = b - a; if (best == "" || t < best) best = t; print best }')
  done
  echo "$best"
}

media=$(export_time "$work/media.mp4")
raw=$(export_time "$work/raw.nut")
awk -v media="$media" -v raw="$raw" -v frames="$frames" 'BEGIN {
  ratio = media / raw
  printf "10 s of 2048x1080 H.264 + stereo AAC, %d frames, exported as a Full 24 fps stereo DCP\n", frames
  printf "  from the H.264 file:       %6.2f s  %5.1f frames/s\n", media, frames / media
  printf "  from the uncompressed copy: %5.2f s  %5.1f frames/s  (the plug-in by itself)\n", raw, frames / raw
  printf "  ratio %.3f (target <= 1.10): %s\n", ratio, ratio <= 1.10 ? "met" : "NOT met"
  exit ratio <= 1.10 ? 0 : 1
}'
