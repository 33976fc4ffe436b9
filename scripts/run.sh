#!/usr/bin/env bash
# Sets up the machine, builds the program and the sample game, and plays it in a window. Without a display
# it runs under Xvfb instead, takes a screenshot of the opening view and says where it is.
# Extra arguments go to quorin-run, e.g. `bash scripts/run.sh --opt VIEW FULL`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
# Only what playing needs: the program, and the tools and data of the sample game.
QUORIN_TARGETS="quorin-run morvaneth_sample" bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo

game="$root/build/sample/game"
run=("$root/build/app/quorin-run" --game "$game" --windowed 1280x720)

if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" ]]; then
  exec "${run[@]}" "$@"
fi

shot="$root/build/sample-screenshot.png"
rm -f "$shot"
echo "run: no display; running under Xvfb and taking a screenshot" >&2
# A --shot run leaves the player's settings file alone.
# The sample opens in its menu, which a --shot run, counting frames, shows only after a second of
# black and the fade that follows; the screenshot shows its yard instead, there from the first frames.
WICKMERE_NO_MENU=1 SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} xvfb-run -a "${run[@]}" --shot "$shot" 60 "$@"
if [[ -f "$shot" ]]; then
  echo "run: screenshot of the sample game written to $shot"
else
  echo "run: no screenshot was written (see the log above)" >&2
  exit 1
fi
