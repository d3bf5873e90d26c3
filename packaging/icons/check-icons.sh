#!/bin/sh
# Checks that the committed icons are the drawing's renderings, pixel for pixel, at their sizes.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
"$here/render-icons.sh" "$fresh"
for size in 16 32 48; do
    icon="zarnobel-$size.png"
    [ "$(identify -format '%w x %h' "$here/$icon")" = "$size x $size" ] ||
        { echo "$icon is not $size x $size"; exit 1; }
    compare -metric AE "$here/$icon" "$fresh/$icon" null: 2>/dev/null ||
        { echo "$icon differs from the drawing: run packaging/icons/render-icons.sh"; exit 1; }
done
echo "icons match the drawing"
