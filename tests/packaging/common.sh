# Shared by the packaging checks: the checkout's root, a scratch folder removed at the end,
# and checks that name what they expected.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

expect_equal() {  # description, expected, actual
    if [ "$2" != "$3" ]; then
        fail "$1"
        diff <(printf '%s\n' "$2") <(printf '%s\n' "$3") >&2 || true
    fi
}

expect_contains() {  # description, needle, haystack
    case "$3" in
        *"$2"*) ;;
        *) fail "$1: no '$2' in:"; printf '%s\n' "$3" | head -n 40 >&2 ;;
    esac
}

# Runs a make target of the checkout quietly; shows its output when it fails.
run_make() {
    if ! make -C "$root" --no-print-directory "$@" > "$scratch/make.log" 2>&1; then
        cat "$scratch/make.log" >&2
        echo "FAIL: make $*" >&2
        exit 1
    fi
}

# The files a package or an install holds below PREFIX, one path a line, sorted: what the
# checkout ships, with the icons filed by their size.
expected_files() {  # prefix (without the leading slash)
    local prefix=$1 icon size
    {
        echo "$prefix/bin/zarnobel"
        echo "$prefix/libexec/zarnobel/zarnobel-window"
        echo "$prefix/share/zarnobel/recipe.lst"
        echo "$prefix/share/man/man1/zarnobel.1.gz"
        for entry in "$root"/packaging/*.desktop; do
            echo "$prefix/share/applications/$(basename "$entry")"
        done
        for icon in "$root"/packaging/icons/*.png; do
            [ -e "$icon" ] || continue
            size=$(file -b "$icon" | sed -n 's/.* \([0-9]*\) x \([0-9]*\),.*/\1x\2/p')
            echo "$prefix/share/icons/hicolor/$size/apps/zarnobel.png"
        done
        for document in README.md copyright changelog.gz provenance.md; do
            echo "$prefix/share/doc/zarnobel/$document"
        done
    } | sort
}

# The desktop entries in a folder: each validates without a word and names no Path, so that the
# launcher starts it in the home folder (the shipped recipe.lst in the working directory would
# hide the user's own); the window entry opens the window, the terminal entry fits the terminal.
check_desktop_entries() {  # applications folder
    local entry report
    for entry in "$1"/*.desktop; do
        report=$(desktop-file-validate "$entry" 2>&1) || fail "$entry does not validate"
        expect_equal "$(basename "$entry"): desktop-file-validate" "" "$report"
        expect_equal "$(basename "$entry") starts in the home folder" "" \
            "$(grep '^Path' "$entry" || true)"
    done
    expect_equal "window entry" "Exec=zarnobel --window Terminal=false" \
        "$(grep -E '^(Exec|Terminal)=' "$1/zarnobel.desktop" | tr '\n' ' ' | sed 's/ $//')"
    expect_equal "terminal entry" "Exec=zarnobel --fit-terminal Terminal=true" \
        "$(grep -E '^(Exec|Terminal)=' "$1/zarnobel-terminal.desktop" | tr '\n' ' ' | sed 's/ $//')"
}

# The man page as the build writes it for an install prefix: the installed recipes' folder and
# the window program under it.
man_page_for() {  # the install prefix
    sed -e "s|@ZARNOBEL_RECIPES_FOLDER@|$1/share/zarnobel|g" \
        -e "s|@ZARNOBEL_WINDOW_PROGRAM@|$1/libexec/zarnobel/zarnobel-window|g" "$root/docs/zarnobel.1.in"
}

finish() {
    if [ "$failures" -ne 0 ]; then
        echo "$(basename "$0"): $failures check(s) failed" >&2
        exit 1
    fi
    echo "$(basename "$0"): all checks passed"
}
