#!/usr/bin/env bash
# The man page: groff and man render it without a warning, it has every section a reader looks
# for, it documents every option the program offers, and its exit statuses are the README's.
source "$(dirname "$0")/common.sh"
page="$root/build/packaging/zarnobel.1"

expect_equal "groff -man -ww -z warnings" "" "$(groff -man -ww -z "$page" 2>&1)"
rendered=$(MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 "$page" 2> "$scratch/man.err")
expect_equal "man -l warnings" "" "$(cat "$scratch/man.err")"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS KEYS FILES ENVIRONMENT "EXIT STATUS" NOTES \
    EXAMPLES; do
    grep -qx "$section" <<< "$(sed 's/\x1b\[[0-9;]*m//g; s/.\x08//g' <<< "$rendered")" ||
        fail "no $section section"
done
plain=$(MANWIDTH=80 man -l -Tascii "$page" 2>/dev/null | col -bx)

# Any locale serves, as the README says: no part of the page asks for UTF-8.
grep -qi "needs UTF-8" <<< "$plain" && fail "the page says the terminal needs UTF-8"

# Every option --help lists, in the OPTIONS section.
options_section=$(sed -n '/^OPTIONS/,/^KEYS/p' <<< "$plain")
for option in $("$root/build/zarnobel" --help | sed -n 's/^  \(--[a-z-]*\) .*/\1/p'); do
    grep -q -- "^ *$option\b" <<< "$options_section" || fail "$option is not in OPTIONS"
done

# Every exit status of the README's table, in EXIT STATUS.
# The first word of each entry's line: 0, 1, 128+n.
documented_statuses=$(sed -n '/^EXIT STATUS/,/^NOTES/p' <<< "$plain" | awk '/^       [^ ]/ {print $1}')
readme_statuses=$(sed -n '/^## Exit status/,/^## /p' "$root/README.md" |
    sed -n 's/^- `\([^`]*\)`.*/\1/p' | tr -d ' ')
[ -n "$readme_statuses" ] || fail "no exit statuses found in the README"
for status in $readme_statuses; do
    grep -qxF -- "$status" <<< "$documented_statuses" ||
        fail "exit status $status of the README is not in EXIT STATUS"
done
finish
