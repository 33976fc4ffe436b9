#!/usr/bin/env bash
# Sets up the machine, checks the formatting, builds everything and runs every test: the normal
# build (with the benchmarks), then one clang tree that runs every test again but the sample's
# tables of screen and play runs under AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz
# target for a while, and one that runs the test programs of the engine's threads under
# ThreadSanitizer. No test is ever retried.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh

jobs=$(nproc)
# Two tests a processor keep the processors busy while programs start, load and write their files;
# each draws on its own thread (LP_NUM_THREADS=0, set for every test in cmake/QuorinTargets.cmake).
test_jobs=$((2 * jobs))
export QUORIN_LOG_STYLE=never
# Window and GL tests need a display; fatal-path tests clear DISPLAY themselves.
xvfb=(xvfb-run -a -s "-screen 0 1920x1080x24 -nolisten tcp")

echo "== format" >&2
bash scripts/check_format.sh

echo "== build" >&2
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORIN_BENCH=ON
echo "== tests" >&2
"${xvfb[@]}" ctest --test-dir build --output-on-failure --parallel "$test_jobs" --timeout 300

echo "== tests with AddressSanitizer and UndefinedBehaviorSanitizer" >&2
# -O1 builds much faster than -O2 and runs the tests far faster than -O0; line tables are all the
# sanitizers' reports need. The fuzz targets share this tree.
checked_flags="-O1 -gline-tables-only"
bash scripts/build.sh build-checked -DCMAKE_BUILD_TYPE=Debug -DQUORIN_SANITIZE=ON -DQUORIN_FUZZ=ON -DQUORIN_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS_DEBUG="$checked_flags" -DCMAKE_CXX_FLAGS_DEBUG="$checked_flags"
# intercept_tls_get_addr=0: this runtime guesses the size of a thread's dynamic TLS block from the 16
# bytes before it whenever the block starts 16 bytes into a page. glibc allocates those blocks with
# malloc, so that now and then the guess reads an allocator header and the exit-time leak check scans
# from a tiny address and dies ("Tracer caught signal 11"). The blocks are found through glibc's own
# tables on the heap anyway.
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1:intercept_tls_get_addr=0
export LSAN_OPTIONS=suppressions=$root/.ci/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# The tests' own hang bounds (tests/support/bounded_wait.h) end a stuck run well before this.
# The sample's screen tables (the screen pairs, the inventory combinations, the passes through
# black) and its play-throughs run in the tree above only: game runs that spend most of their time
# drawing, they would add more to a two-processor run than all the other game runs, while the
# transition rules they play run here in the engine's own tables and the engine paths they take in
# the other sample runs.
sample_tables='^(Sample/ScreenPairs|Sample/InventoryCombinations|SamplePasses|SamplePlay)\.'
"${xvfb[@]}" ctest --test-dir build-checked --output-on-failure --parallel "$test_jobs" --timeout 900 -E "$sample_tables"

echo "== tests of the threads with ThreadSanitizer" >&2
# Only the programs that run the save worker, the picture workers, the video thread, the audio
# callback and silent clock, and the quit watch (QUORIN_TSAN builds no others).
QUORIN_TARGETS=quorin_thread_tests bash scripts/build.sh build-threads -DCMAKE_BUILD_TYPE=Debug -DQUORIN_TSAN=ON \
  -DQUORIN_BENCH=OFF -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS_DEBUG="$checked_flags" -DCMAKE_CXX_FLAGS_DEBUG="$checked_flags"
# Reports inside system libraries only are suppressed, by name, in the file. intercept_tls_get_addr=0
# as above: this runtime makes the same guess of a dynamic TLS block's size, and would reset the
# shadow of a range that is not there.
export TSAN_OPTIONS=suppressions=$root/.ci/tsan.supp:halt_on_error=1:second_deadlock_stack=1:print_suppressions=0:intercept_tls_get_addr=0
"${xvfb[@]}" ctest --test-dir build-threads --output-on-failure --parallel "$test_jobs" --timeout 900

echo "== fuzz targets" >&2
bash scripts/fuzz.sh build-checked "${QUORIN_FUZZ_SECONDS:-20}"
echo "== all tests passed" >&2
