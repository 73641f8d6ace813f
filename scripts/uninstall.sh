#!/usr/bin/env bash
# Removes exactly the files the last `make install` wrote, as CMake listed
# them in its install manifest. The manifest holds the paths without DESTDIR,
# so `make uninstall` takes the same DESTDIR as the install did. The desktop's
# caches are brought up to date afterwards, unless DESTDIR names a staging
# tree.
set -euo pipefail
manifest=${1:?usage: uninstall.sh MANIFEST}
destdir=${DESTDIR:-}

if [ ! -f "$manifest" ]; then
  echo "Nothing to remove: $manifest is missing (make install writes it)." >&2
  exit 1
fi

# CMake ends the manifest's last line without a newline.
while IFS= read -r file || [ -n "$file" ]; do
  [ -n "$file" ] && rm -fv -- "$destdir$file"
done <"$manifest"

desktop_entry=$(grep '/applications/io.veloramd.VeloraMD.desktop$' "$manifest" || true)
if [ -z "$destdir" ] && [ -n "$desktop_entry" ]; then
  "$(dirname "$0")/desktop_caches.sh" "$(dirname "$(dirname "$desktop_entry")")"
fi
