#!/usr/bin/env bash
# Installs what is missing, and only that: Debian packages through apt-get
# (directly as root, otherwise through sudo) and the page's npm packages
# through `npm ci` (only when node_modules is missing or older than the lock
# file or one of our patches). Without arguments: what building and running
# the program need, the fonts it shows text and emoji with included.
# `--tests` adds what the tests need (`make test`); further arguments name
# further Debian packages a target needs (e.g. the packaging tools).
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config
  libwebkit2gtk-4.1-dev libbrotli-dev nlohmann-json3-dev libicu-dev libfontconfig-dev
  # The build tree's configure step finds the test and benchmark libraries
  # too (one tree serves make run, make bench and make deb).
  libgtest-dev libbenchmark-dev
  # The faces the font choices and the emoji fall back to on Linux.
  fonts-noto-cjk fonts-noto-color-emoji
)
test_packages=(
  # The end-to-end tests: the real window under Xvfb, driven through
  # WebKitWebDriver, looked at and typed into with the X tools.
  xvfb xauth webkit2gtk-driver
  imagemagick xdotool xclip x11-utils python3 e2fsprogs
  # The real Japanese input method the end-to-end tests type through
  # (scripts/input_method.sh): IBus, its GTK 3 module, Mozc.
  ibus ibus-gtk3 ibus-mozc mozc-server mozc-data dbus-daemon util-linux
)
command -v node >/dev/null 2>&1 || packages+=(nodejs npm)
if [ "${1:-}" = "--tests" ]; then
  packages+=("${test_packages[@]}")
  shift
fi
packages+=("$@")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi

# npm ci when node_modules is missing or older than the lock file or one of
# our patches of a package (npm ci applies them afterwards, see patches/).
npm_stale=false
[ -d node_modules ] || npm_stale=true
for input in package-lock.json patches/*.patch; do
  [ -e "$input" ] && [ "$input" -nt node_modules/.package-lock.json ] && npm_stale=true
done
if $npm_stale; then
  npm ci --no-audit --no-fund
fi
