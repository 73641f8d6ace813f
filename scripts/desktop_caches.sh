#!/usr/bin/env bash
# Brings the desktop's caches up to date after `make install` or
# `make uninstall` changed the files under DATADIR (e.g. /usr/local/share):
# the MIME type to application cache that xdg-mime and file managers read,
# and the icon cache where the icon folder keeps one (a stale cache would hide
# a new icon; without one the icons are found by looking). A Debian package
# needs none of this: the triggers of desktop-file-utils and
# hicolor-icon-theme do the same when dpkg installs it.
set -euo pipefail
datadir=${1:?usage: desktop_caches.sh DATADIR}

if [ -d "$datadir/applications" ] && command -v update-desktop-database >/dev/null 2>&1; then
  update-desktop-database -q "$datadir/applications"
fi
if [ -f "$datadir/icons/hicolor/icon-theme.cache" ] && command -v gtk-update-icon-cache >/dev/null 2>&1; then
  gtk-update-icon-cache -q -f -t "$datadir/icons/hicolor"
fi
