#!/usr/bin/env bash
# Sets up the machine, builds the engine and shows how to run it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The usage text ends with exit code 2 by design.
build/app/quorin-run --help || [[ $? -eq 2 ]]
