# Shared by scripts/run and scripts/test (sourced, not run): installs with apt-get only
# the Debian packages that are missing, then configures and builds one build tree.

HM_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Packages the build, the tests and the application need on Debian 12.
# qt6-translations-l10n gives Qt's own dialogs and buttons in Chinese; parallel (GNU
# parallel) runs scripts/solve-parallel, which a test runs.
HM_PACKAGES=(g++ cmake ninja-build libgtest-dev qt6-base-dev qt6-translations-l10n
             fonts-wqy-microhei xauth xvfb libsqlite3-dev parallel)
# The fuzz targets (scripts/fuzz, and their short run in scripts/test): clang and its
# libFuzzer and sanitizer runtimes.
HM_FUZZ_PACKAGES=(clang-14 libclang-rt-14-dev)

# hm_install_missing [package...]: the given packages, HM_PACKAGES when none are given.
hm_install_missing() {
    local wanted=("$@")
    [ ${#wanted[@]} -eq 0 ] && wanted=("${HM_PACKAGES[@]}")
    local missing=()
    local pkg
    for pkg in "${wanted[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo)
        else
            echo "These packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
            return 1
        fi
    fi
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq || return 1
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
}

# hm_build <build dir> [extra cmake arguments...]: configures and builds everything.
hm_build() {
    local dir="$1"
    shift
    cmake -S "$HM_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null || return 1
    cmake --build "$dir" --parallel "$(nproc)" || return 1
}

# hm_build_targets <build dir> <target>...: configures, then builds only the targets
# named (and what they need), not the tests.
hm_build_targets() {
    local dir="$1"
    shift
    cmake -S "$HM_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null || return 1
    cmake --build "$dir" --parallel "$(nproc)" --target "$@" || return 1
}
