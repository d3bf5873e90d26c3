#!/usr/bin/env bash
# make install into a staging folder: every file where it belongs with its mode, the installed
# program runs and, started in the installed data folder, pages the shipped recipes; then make
# uninstall leaves the staging folder empty.
source "$(dirname "$0")/common.sh"

stage="$scratch/stage"
mkdir "$stage"
run_make install DESTDIR="$stage"
prefix="$stage/usr/local"

expect_equal "installed files" "$( (expected_files usr/local; echo usr/local/share/doc/zarnobel/LICENSE) | sort)" \
    "$(cd "$stage" && find . -type f | sed 's|^\./||' | sort)"
expect_equal "program mode" "755" "$(stat -c %a "$prefix/bin/zarnobel")"
expect_equal "window program mode" "755" "$(stat -c %a "$prefix/libexec/zarnobel/zarnobel-window")"
expect_equal "file modes" "644" \
    "$(find "$prefix" -type f ! -name zarnobel ! -name zarnobel-window -printf '%m\n' | sort -u)"
expect_equal "folder modes" "755" "$(find "$stage" -mindepth 1 -type d -printf '%m\n' | sort -u)"

version=$("$root/build/zarnobel" --version)
expect_equal "installed --version" "$version" "$("$prefix/bin/zarnobel" --version)"
expect_contains "installed --help names the shipped recipes" \
    "cd /usr/local/share/zarnobel && zarnobel" "$("$prefix/bin/zarnobel" --help)"
cmp -s "$root/data/recipe.lst" "$prefix/share/zarnobel/recipe.lst" ||
    fail "the shipped recipes are not the checkout's, byte for byte"
expect_equal "the installed man page names the installed recipes" \
    "$(man_page_for /usr/local)" "$(zcat "$prefix/share/man/man1/zarnobel.1.gz")"

check_desktop_entries "$prefix/share/applications"

# Keys in stream mode: any key past the title, 3 for the recipes, q at the first page break,
# 6 to end.
transcript="$scratch/transcript"
status=0
(cd "$prefix/share/zarnobel" && printf 'x3q6' | "$prefix/bin/zarnobel" > "$transcript") ||
    status=$?
expect_equal "stream session's exit status" 0 "$status"
pages=$(tr -d '\r' < "$transcript")
first_recipe_line=$(head -n 1 "$root/data/recipe.lst" | tr -d '\r')
expect_contains "the recipes' first page" "$first_recipe_line" "$pages"
expect_contains "the page break prompt" "Press any key to continue or 'Q' to quit:" "$pages"
expect_contains "the exit screen" "Thank you for using Zarnobel!" "$pages"

# From a folder of its own, with no XDG folder holding recipes (as a prefix outside
# XDG_DATA_DIRS, such as /opt, has none): the installed program finds the shipped recipes in its
# install's data folder.
elsewhere="$scratch/elsewhere"
mkdir -p "$elsewhere/home"
status=0
(cd "$elsewhere" && printf 'x3q6' | env HOME="$elsewhere/home" XDG_DATA_HOME= \
    XDG_DATA_DIRS="$elsewhere/no-data" "$prefix/bin/zarnobel" > "$transcript") || status=$?
expect_equal "stream session from elsewhere: exit status" 0 "$status"
expect_contains "the shipped recipes found from elsewhere" "$first_recipe_line" \
    "$(tr -d '\r' < "$transcript")"

run_make uninstall
expect_equal "left after make uninstall" "" "$(cd "$stage" && find . -mindepth 1)"
finish
