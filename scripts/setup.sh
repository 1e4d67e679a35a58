#!/usr/bin/env bash
# Installs what is missing (Debian 12), configures and builds.
#   scripts/setup.sh run    build and start Brevik
#   scripts/setup.sh test   build (plain and with AddressSanitizer/UBSan) and run every test,
#                           then the threaded tests under ThreadSanitizer
# BUILD_JOBS=n sets the number of parallel jobs (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-run}

packages=(g++ cmake make pkg-config python3 qt6-base-dev libgtest-dev libgmock-dev libbenchmark-dev
          libqrencode-dev libdmtx-dev libsodium-dev imagemagick clang libclang-rt-14-dev file binutils
          dmtx-utils zbar-tools locales python3-zxing-cpp python3-numpy libzint-dev libfreetype-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
# The previews must come out the same under a German locale; the tests run one.
if ! locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8'; then
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
    "${sudo_cmd[@]}" locale-gen >/dev/null
fi

jobs=${BUILD_JOBS:-$(nproc)}
build() { # folder, extra cmake arguments...
    local dir=$1; shift
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
}

case "$mode" in
run)
    build build
    exec ./build/bin/Brevik "${@:2}"
    ;;
test)
    build build -DBREVIK_WERROR=ON
    (cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs")
    build build-asan -DBREVIK_SANITIZE=ON -DBREVIK_WERROR=ON
    (cd build-asan && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
        UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j "$jobs")
    # The threaded tests alone under ThreadSanitizer.
    cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBREVIK_TSAN=ON -DBREVIK_WERROR=ON >/dev/null
    cmake --build build-tsan -j "$jobs" --target test_profile_threads
    (cd build-tsan && ctest --output-on-failure -R '^test_profile_threads$')
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
