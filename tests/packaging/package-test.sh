#!/usr/bin/env bash
# make package: the .deb's fields, its dependencies as dpkg-shlibdeps found them, its files and
# their modes, lintian without an error or a warning, apt resolving it, and the program it holds
# running from a plain extraction.
source "$(dirname "$0")/common.sh"

run_make package
version=$("$root/build/zarnobel" --version | sed -n 's/^zarnobel //p')
deb="$root/build-deb/zarnobel_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { fail "no package at $deb"; finish; }

field() { dpkg-deb --field "$deb" "$1"; }
expect_equal "Package" zarnobel "$(field Package)"
expect_equal "Version" "$version" "$(field Version)"
expect_equal "Section" education "$(field Section)"
expect_equal "Priority" optional "$(field Priority)"
expect_contains "Maintainer" "The Zarnobel developers <" "$(field Maintainer)"
expect_contains "Description" "interactive reference for beginning home brewers" \
    "$(field Description)"
# Every folder the recipes are looked for in, as --help and the man page give them.
for folder in "~/.local/share/zarnobel" XDG_DATA_HOME XDG_DATA_DIRS /usr/share/zarnobel; do
    expect_contains "Description names $folder" "$folder" "$(field Description)"
done
# The libraries the programs link or load, each named by its package with a lower version bound.
depends=$(field Depends)
for library in libasound2 libunibilium4 libsdl2-2.0-0 libstdc++6 libc6; do
    expect_contains "Depends" "$library (>= " "$depends"
done
# The keys are decoded by the program itself, on the terminfo entry it reads.
case "$depends" in *libtermkey*) fail "Depends names libtermkey: $depends" ;; esac
dpkg-deb --info "$deb" > /dev/null || fail "dpkg-deb --info"

contents=$(dpkg-deb --contents "$deb")
expect_equal "packaged files" "$(expected_files usr)" \
    "$(awk '$1 !~ /^d/ {print $6}' <<< "$contents" | sed 's|^\./||' | sort)"
expect_equal "owners" "root/root" "$(awk '{print $2}' <<< "$contents" | sort -u)"
programs='$6 == "./usr/bin/zarnobel" || $6 == "./usr/libexec/zarnobel/zarnobel-window"'
expect_equal "program modes" "-rwxr-xr-x" "$(awk "$programs {print \$1}" <<< "$contents" | sort -u)"
expect_equal "file modes" "-rw-r--r--" \
    "$(awk "\$1 !~ /^d/ && !($programs) {print \$1}" <<< "$contents" | sort -u)"
expect_equal "folder modes" "drwxr-xr-x" "$(awk '$1 ~ /^d/ {print $1}' <<< "$contents" | sort -u)"
dpkg-deb --control "$deb" "$scratch/control"
expect_equal "control file modes" "644" \
    "$(find "$scratch/control" -type f -printf '%m\n' | sort -u)"

# Informational and pedantic tags count too: the package is to come out clean.
lintian --fail-on error,warning --display-info --pedantic "$deb" > "$scratch/lintian.log" 2>&1 ||
    fail "lintian's verdict"
expect_equal "lintian" "" "$(grep -v 'running with root privileges' "$scratch/lintian.log" || true)"

# The package must install on this system: every dependency resolves.
simulated=$(apt-get install --simulate --no-install-recommends "$deb" 2>&1) ||
    fail "apt-get install --simulate: $simulated"
case "$simulated" in
    *"Inst zarnobel "* | *"zarnobel is already the newest version"*) ;;
    *) fail "apt-get would not install zarnobel: $simulated" ;;
esac

tree="$scratch/tree"
dpkg -x "$deb" "$tree"
expect_equal "extracted --version" "zarnobel $version" "$("$tree/usr/bin/zarnobel" --version)"
expect_contains "extracted --help names the shipped recipes" \
    "cd /usr/share/zarnobel && zarnobel" "$("$tree/usr/bin/zarnobel" --help)"
expect_contains "the program is stripped" "stripped" "$(file -b "$tree/usr/bin/zarnobel")"
expect_contains "the window program is stripped" "stripped" \
    "$(file -b "$tree/usr/libexec/zarnobel/zarnobel-window")"
expect_equal "the terminal program loads no window library" "" \
    "$(ldd "$tree/usr/bin/zarnobel" | grep -E 'libSDL2|libX11' || true)"
expect_equal "the terminal program loads ALSA's library only as it opens the device" "" \
    "$(readelf -d "$tree/usr/bin/zarnobel" | grep -F 'libasound' || true)"
check_desktop_entries "$tree/usr/share/applications"
expect_equal "changelog version" "$version" \
    "$(zcat "$tree/usr/share/doc/zarnobel/changelog.gz" | dpkg-parsechangelog -l- -S Version)"
expect_equal "copyright format" \
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
    "$(head -n 1 "$tree/usr/share/doc/zarnobel/copyright")"
packaged_page=$(zcat "$tree/usr/share/man/man1/zarnobel.1.gz")
expect_equal "the packaged man page names the packaged recipes" \
    "$(man_page_for /usr)" "$packaged_page"
case "$packaged_page" in
    *"/usr/local/share/zarnobel"*) fail "the packaged man page names /usr/local/share/zarnobel" ;;
esac
finish
