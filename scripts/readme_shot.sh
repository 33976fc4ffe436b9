#!/usr/bin/env bash
# Regenerates the screenshots in README.md: docs/sample-yard.png, the sample game's opening view
# turned a little to the left and up so that the sky shows, and docs/sample-strip.png, four small
# screens side by side: the main menu, the ledger close up with its caption, the inventory and the
# journal. Needs a build (`bash scripts/build.sh build`), xvfb-run and python3.
#   bash scripts/readme_shot.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-"$root/build"}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$root/docs"

# One run of the sample in its own settings folder, without sound, the cross-fades ending at once.
#   shoot NAME SIZE MENU EXEC [ARGS...]   (MENU: 1 opens in the main menu, 0 straight in the yard)
shoot() {
  local name=$1 size=$2 menu=$3 exec=$4
  shift 4
  local -a env=(XDG_DATA_HOME="$work/$name" SDL_AUDIODRIVER=dummy QUORIN_LOG=warn)
  ((menu)) || env+=(WICKMERE_NO_MENU=1)
  env "${env[@]}" xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    "$build/app/quorin-run" --game "$build/sample/game" --windowed "$size" --exec "qrSet(1018, 1000000) $exec" "$@"
}

shoot yard 512x384 0 "" --input "2:look:3.4,0.12" --shot "$work/yard.png" 90
cp "$work/yard.png" "$root/docs/sample-yard.png"

# The menu opens after a wait of its own, so its picture is taken from the script; the pointer
# rests on "New game" (no wait pointer during the sleep that takes the move in).
shoot menu 480x360 1 "qrDisable(25) __post('move', 522, 540) qrSleep(0.5) __snap('$work/menu.png') \
__snap('$work/menu.png') qrTerminate()"
# At the desk, the ledger opened and its text clicked.
shoot ledger 480x360 0 "qrSwitch(2000, 'wickmere_tower') qrSwitch(2001, 'tower_desk') \
qrSwitch(2002, 'desk_ledger')" --input "3:click:512,300;5:move:980,700" --shot "$work/ledger.png" 40
# Four things carried; the bag opened over the yard, the tinderbox under the pointer.
shoot bag 480x360 0 "take_flask() take_tinderbox() qrBind(2005, 'brass_key') qrInventoryAdd()" \
  --input "2:rclick:512,384;4:move:256,100" --shot "$work/bag.png" 40
# The journal after a few things were learned, opened from the bag.
shoot journal 480x360 0 "take_flask() enter_tower() fill_lamp()" \
  --input "2:rclick:512,384;4:click:64,96;6:move:1000,740" --shot "$work/journal.png" 40
python3 "$root/scripts/png_strip.py" "$root/docs/sample-strip.png" \
  "$work/menu.png" "$work/ledger.png" "$work/bag.png" "$work/journal.png"

for out in sample-yard.png sample-strip.png; do
  echo "readme_shot: wrote $root/docs/$out ($(stat -c %s "$root/docs/$out") bytes)"
done
