#!/usr/bin/env bash
# Runs a fuzzing campaign on the targets of tests/fuzz with clang's libFuzzer.
#   scripts/fuzz.sh                 every target, 60 seconds each
#   scripts/fuzz.sh <target> [sec]  one target, or several separated by commas ("all": every one)
# FUZZ_JOBS=n runs n targets at once (default 1). The build goes to build-fuzz/, the growing
# corpus to build-fuzz/corpus/<target>/, findings to build-fuzz/findings/<target>/.
# Exits 1 when a target found a fault, 0 otherwise (also when clang is not installed).
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:-all}
seconds=${2:-60}
jobs=${FUZZ_JOBS:-1}

if ! command -v clang++ >/dev/null || ! command -v clang >/dev/null; then
    echo "fuzz: clang is not installed, no campaign run (bash scripts/setup.sh test installs it)"
    exit 0
fi
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' >"$probe/p.cpp"
if ! clang++ -fsanitize=fuzzer,address,undefined "$probe/p.cpp" -o "$probe/p" 2>/dev/null; then
    echo "fuzz: clang's libFuzzer runtime is missing (Debian: libclang-rt-dev), no campaign run"
    exit 0
fi

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DBREVIK_FUZZ=ON >/dev/null
if [ "$target" = all ]; then
    mapfile -t targets <build-fuzz/fuzz/targets.txt
    cmake --build build-fuzz -j "${BUILD_JOBS:-4}" --target brevik_fuzz_all
else
    IFS=, read -ra targets <<<"$target"
    for t in "${targets[@]}"; do
        grep -qx "$t" build-fuzz/fuzz/targets.txt || { echo "fuzz: no target '$t'" >&2; exit 2; }
    done
    cmake --build build-fuzz -j "${BUILD_JOBS:-4}" $(printf -- '--target fuzz_%s ' "${targets[@]}")
fi

run_one() { # target
    local t=$1 log=build-fuzz/logs/$1.log
    mkdir -p "build-fuzz/corpus/$t" "build-fuzz/findings/$t" build-fuzz/logs
    # The committed seeds are read, new inputs go to the build folder's corpus only. The
    # sanitizer runtime is a shared library here (libVazi_TVL.so needs it too), so it cannot
    # be the first library loaded.
    if (cd build-fuzz && ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "./fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 -print_final_stats=1 \
        -artifact_prefix="findings/$t/" "corpus/$t" "../tests/fuzz/corpus/$t") >"$log" 2>&1; then
        echo "fuzz: $t: $(grep -m1 -o 'number_of_executed_units: [0-9]*' "$log" | cut -d' ' -f2) runs in ${seconds} s, no finding"
    else
        echo "fuzz: $t: FINDING, see $log and build-fuzz/findings/$t/"
        return 1
    fi
}

failed=0
running=0
for t in "${targets[@]}"; do
    [ -n "$t" ] || continue
    run_one "$t" &
    running=$((running + 1))
    if ((running >= jobs)); then
        wait -n || failed=1
        running=$((running - 1))
    fi
done
while ((running > 0)); do
    wait -n || failed=1
    running=$((running - 1))
done
exit $failed
