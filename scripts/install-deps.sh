#!/usr/bin/env bash
# Installs every Debian 12 package the build and the tests need.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  juce-modules-source
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  libltc-dev
  clang-format
  clang libclang-rt-14-dev
  nlohmann-json3-dev libsimdjson-dev
  pulseaudio pulseaudio-utils libasound2-plugins
  fonts-dejavu-core
  xvfb xauth openbox libx11-dev
  ardour
  tshark
  iproute2
  libsecret-1-dev gnome-keyring dbus libglib2.0-bin
)
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
# tshark's package asks whether non-root users may capture; the tests capture as root.
echo "wireshark-common wireshark-common/install-setuid boolean false" | "${sudo_cmd[@]}" debconf-set-selections
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${packages[@]}"
