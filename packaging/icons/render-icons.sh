#!/bin/sh
# Renders the icon drawing (zarnobel.xpm, 16 x 16) as the 16, 32 and 48 pixel PNGs that are
# installed as the hicolor theme's icons, into the folder given (this one by default): whole-number
# scales, every pixel a square, as on the text display. Needs ImageMagick.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here}
for size in 16 32 48; do
    convert "$here/zarnobel.xpm" -filter point -resize "${size}x${size}" -strip \
        "PNG32:$out/zarnobel-$size.png"
done
