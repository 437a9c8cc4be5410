#!/usr/bin/env bash
# bench_resume.sh [BUILD_DIR] — what resuming an interrupted export costs against exporting afresh.
#
# Exports 10 s of 2K media (2048x1080, 24 fps, H.264 with a key frame every second and stereo AAC,
# detailed and grainy as bench_export.sh makes it) as a Full DCP once without interruption, then again
# killed (SIGKILL) once its picture track file holds 90 % of the uninterrupted one's bytes, and resumes
# that with --resume. Reports the wall time of each and
#   ratio = (wall time of the resume) / (wall time of the uninterrupted export),
# and the same ratio with the wall time of a one-frame export (start-up, loading the plug-in, the
# first frame) taken off both: what every export costs whatever its length. The resume reads back
# every frame kept to check it, decodes the input from the key frame before the first frame missing,
# encodes the remaining tenth, and writes the sound, the index and the documents (digesting every
# file) as the export does. Target: about 0.10 (the frames left to encode) once the start-up is taken
# off; the whole ratio at most 0.25 for these 10 s, and nearer 0.10 the longer the export.
# Each measurement runs twice and the quicker counts. Needs ffmpeg, python3 and 1 GB in $TMPDIR.
set -euo pipefail
build=${1:-build}
cli=$build/host/cli/vantrel-dcp
[ -x "$cli" ] || { echo "no $cli: build first (cmake --build $build --target vantrel-dcp)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ffmpeg -nostdin -v error -f lavfi -i "testsrc2=s=2048x1080:r=24:d=10,noise=alls=14:allf=t" \
  -f lavfi -i "aevalsrc=0.4*sin(2*PI*440*t)|0.4*sin(2*PI*554*t):s=48000:d=10" \
  -c:v libx264 -preset veryfast -crf 16 -g 24 -pix_fmt yuv420p -c:a aac -shortest "$work/media.mp4"

python3 - "$cli" "$work" <<'PY'
import glob, os, re, signal, subprocess, sys, time
cli, work = sys.argv[1], sys.argv[2]
frames = 240

def export(out, extra=(), length=frames):
    start = time.monotonic()
    done = subprocess.run([cli, "export", work + "/media.mp4", "-o", out, "--container", "full", *extra],
                          capture_output=True, text=True)
    if done.returncode != 0 or f"\n  {length} frames at 24 fps" not in done.stdout:
        sys.exit(f"the export into {out} failed:\n{done.stdout}{done.stderr}")
    return time.monotonic() - start, done.stdout

def picture_bytes(out):
    files = glob.glob(out + "/*_video.mxf")
    try:
        return os.path.getsize(files[0]) if files else 0
    except OSError:
        return 0

# Killed once its picture track file holds `share` of the uninterrupted one's bytes.
def interrupt(out, bytes_needed):
    run = subprocess.Popen([cli, "export", work + "/media.mp4", "-o", out, "--container", "full"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while picture_bytes(out) < bytes_needed and run.poll() is None:
        time.sleep(0.002)
    run.send_signal(signal.SIGKILL)
    run.wait()

best_export = best_resume = best_frame = None
for attempt in range(2):
    subprocess.run(["rm", "-rf", work + "/whole", work + "/cut", work + "/frame"], check=True)
    wall, _ = export(work + "/frame", ["--duration", "0.042"], 1)
    best_frame = wall if best_frame is None else min(best_frame, wall)
    wall, _ = export(work + "/whole")
    best_export = wall if best_export is None else min(best_export, wall)
    interrupt(work + "/cut", 0.9 * picture_bytes(work + "/whole"))
    wall, said = export(work + "/cut", ["--resume"])
    kept = re.search(r"([0-9]+) frames kept from the interrupted export, ([0-9]+) encoded", said)
    if kept is None:
        sys.exit("the resume kept nothing:\n" + said)
    if best_resume is None or wall < best_resume[0]:
        best_resume = (wall, int(kept.group(1)), int(kept.group(2)))

ratio = best_resume[0] / best_export
beyond = (best_resume[0] - best_frame) / (best_export - best_frame)
print(f"10 s of 2048x1080 H.264 + stereo AAC, {frames} frames, exported as a Full 24 fps stereo DCP")
print(f"  uninterrupted export:         {best_export:6.2f} s wall")
print(f"  resume of one killed at 90 %: {best_resume[0]:6.2f} s wall ({best_resume[1]} frames kept, "
      f"{best_resume[2]} encoded)")
print(f"  one-frame export (start-up):  {best_frame:6.2f} s wall")
print(f"  ratio {ratio:.3f} (target at most 0.25): {'met' if ratio <= 0.25 else 'NOT met'}; "
      f"{beyond:.3f} beyond the start-up (target about 0.10)")
PY
