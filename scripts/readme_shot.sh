#!/usr/bin/env bash
# Regenerates docs/sample-yard.png, the screenshot near the top of README.md: the sample game's
# opening view, turned a little to the left and up so that the sky shows. Needs a build (`bash
# scripts/build.sh build`) and xvfb-run.
#   bash scripts/readme_shot.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
out="$root/docs/sample-yard.png"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Own settings folder, no sound, straight into the yard (no menu); the opening fade ends at once so
# that frame 90 is the settled view.
XDG_DATA_HOME="$work" SDL_AUDIODRIVER=dummy QUORIN_LOG=warn WICKMERE_NO_MENU=1 \
  xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
  "$build/app/quorin-run" --game "$build/sample/game" --windowed 512x384 \
  --exec "qrSet(1018, 1000000)" --input "2:look:3.4,0.12" --shot "$work/shot.png" 90
mkdir -p "$(dirname "$out")"
cp "$work/shot.png" "$out"
echo "readme_shot: wrote $out ($(stat -c %s "$out") bytes)"
