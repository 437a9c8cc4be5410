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
# Each export runs twice and the cheaper run counts. Needs ffmpeg, python3 and 2 GB in $TMPDIR, and
# 170 MB more per core for the exports that run at once.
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

# "WALL CPU PEAK_MB" of the cheaper of two exports of $1; $2 holds more export arguments, $3 a launcher
# (such as "taskset -c 0").
measure() {
  python3 - "$cli" "$1" "$work" "$frames" "${2:-}" "${3:-}" <<'PY'
import resource, subprocess, sys, time
cli, source, work, frames, extra, launcher = sys.argv[1:]
best = None
for run in range(2):
    subprocess.run(["rm", "-rf", work + "/out"], check=True)
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    done = subprocess.run(launcher.split() + [cli, "export", source, "-o", work + "/out", "--container", "full"]
                          + extra.split(), capture_output=True, text=True)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    if done.returncode != 0 or f"\n  {frames} frames at 24 fps" not in done.stdout:
        sys.exit(f"the export of {source} failed:\n{done.stdout}{done.stderr}")
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    if best is None or cpu < best[1]:
        best = (wall, cpu)
# ru_maxrss of the children: the largest any export reached, in KiB.
peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss * 1024 / 1e6
print(f"{best[0]:.3f} {best[1]:.3f} {peak:.0f}")
PY
}

read -r media_wall media_cpu media_peak < <(measure "$work/media.mp4")
read -r raw_wall raw_cpu raw_peak < <(measure "$work/raw.nut")
awk -v mw="$media_wall" -v mc="$media_cpu" -v rw="$raw_wall" -v rc="$raw_cpu" -v frames="$frames" 'BEGIN {
  ratio = mc / rc
  printf "10 s of 2048x1080 H.264 + stereo AAC, %d frames, exported as a Full 24 fps stereo DCP\n", frames
  printf "  from the H.264 file:        %7.2f s wall  %5.1f frames/s  %8.1f s processor\n", mw, frames / mw, mc
  printf "  from the uncompressed copy: %7.2f s wall  %5.1f frames/s  %8.1f s processor (the plug-in by itself)\n", rw, frames / rw, rc
  printf "  media host per frame: %.1f ms of processor time\n", (mc - rc) * 1000 / frames
  printf "  ratio %.3f (target <= 1.10): %s\n", ratio, ratio <= 1.10 ? "met" : "NOT met"
}'

# Real time: quality 54 and 66 on every core, one core against all of them, and memory.
cores=$(nproc)
read -r q66_wall q66_cpu q66_peak < <(measure "$work/media.mp4" "--quality 66")
read -r one_wall one_cpu one_peak < <(measure "$work/raw.nut" "--threads 1" "taskset -c 0")
# What the machine itself allows: one single-threaded export per core at once, each pinned to its core, share
# caches, memory and whatever else cores share; their total rate against one alone bounds any scaling.
ceiling_wall=$(python3 - "$cli" "$work" "$cores" <<'PY'
import subprocess, sys, time
cli, work, cores = sys.argv[1], sys.argv[2], int(sys.argv[3])
subprocess.run(["rm", "-rf"] + [f"{work}/solo{i}" for i in range(cores)], check=True)
start = time.monotonic()
runs = [subprocess.Popen(["taskset", "-c", str(i), cli, "export", f"{work}/raw.nut", "-o", f"{work}/solo{i}",
                          "--container", "full", "--threads", "1"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for i in range(cores)]
if any(run.wait() != 0 for run in runs):
    sys.exit("a single-threaded export failed")
print(f"{time.monotonic() - start:.3f}")
subprocess.run(["rm", "-rf"] + [f"{work}/solo{i}" for i in range(cores)], check=True)
PY
)
# Frames in flight, as the export keeps them: one per four threads, two at least (one on one core).
threads=$(( cores == 1 ? 1 : ( (cores + 3) / 4 < 2 ? 2 : (cores + 3) / 4 ) ))
# The reference: one opj_compress -cinema2K process per core over the same pictures (24 of them).
mkdir -p "$work/ppm" "$work/opj"
ffmpeg -nostdin -v error -i "$work/media.mp4" -frames:v 24 -pix_fmt rgb48be "$work/ppm/%03d.ppm"
opj_start=$(date +%s.%N)
ls "$work"/ppm/*.ppm | xargs -P "$cores" -I{} sh -c 'opj_compress -i "$1" -o "$2/$(basename "$1" .ppm).j2c" -cinema2K 24 >/dev/null' _ {} "$work/opj"
opj_end=$(date +%s.%N)
awk -v frames="$frames" -v cores="$cores" -v q54="$media_wall" -v q66="$q66_wall" -v raw="$raw_wall" \
    -v one="$one_wall" -v opj="$(echo "$opj_end - $opj_start" | bc -l)" -v p54="$media_peak" -v p66="$q66_peak" \
    -v pone="$one_peak" -v praw="$raw_peak" -v inflight="$threads" -v ceiling="$ceiling_wall" 'BEGIN {
  printf "real time on %d cores (targets: >= 24 frames/s at quality 54, >= 18 at 66):\n", cores
  printf "  quality 54: %5.1f frames/s   quality 66: %5.1f frames/s\n", frames / q54, frames / q66
  opjRate = 24 / opj
  printf "  opj_compress -cinema2K, one process per core: %.2f frames/s; ours %.1fx that (target >= 3)\n", opjRate, (frames / q54) / opjRate
  scaling = one / raw
  printf "  one core %.1f frames/s, %d cores %.1f: scaling %.2f x cores (target >= 0.9)\n", frames / one, cores, frames / raw, scaling / cores
  printf "  %d single-threaded exports at once, one per core: %.1f frames/s in all, %.2f x cores: what this machine allows;\n", cores, cores * frames / ceiling, one / ceiling
  printf "  the export reaches %.2f of that\n", (frames / raw) / (cores * frames / ceiling)
  printf "  peak memory: %d MB at 54, %d MB at 66, %d MB from the uncompressed copy (%d frames in flight; bound 100 + 40 x frames = %d MB); %d MB on one core\n", p54, p66, praw, inflight, 100 + 40 * inflight, pone
}'
