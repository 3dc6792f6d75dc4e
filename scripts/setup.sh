#!/usr/bin/env bash
# Installs the Debian packages the build, the tests, the fuzzing build (clang
# with libFuzzer) and the Windows cross-build need.
# Idempotent; runs as root (or through sudo) on a fresh Debian machine.
set -euo pipefail

bash "$(dirname "$0")/install-debian-packages.sh" \
  build-essential cmake ninja-build pkg-config \
  libgtest-dev libgmock-dev libbenchmark-dev \
  libzip-dev nlohmann-json3-dev libcli11-dev zip unzip \
  g++-mingw-w64-x86-64 \
  clang-format clang-tidy clang libclang-rt-14-dev
