#!/usr/bin/env bash
# Installs the Debian packages the Linux flavour needs, when any is missing.
set -euo pipefail
packages=(cmake ninja-build lld g++ make pkg-config googletest libgtest-dev libgmock-dev nlohmann-json3-dev
  libcli11-dev libmuparser-dev liburiparser-dev libidn2-dev libbenchmark-dev libicu-dev libutfcpp-dev
  clang clang-tidy libclang-rt-14-dev
  dpkg-dev)  # dpkg-shlibdeps: the Depends of the checker's Debian package
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq "${missing[@]}"
fi
