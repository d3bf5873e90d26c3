#!/usr/bin/env bash
# The checkout's desktop entries, as they are installed: each validates, starts in the home
# folder, and runs what it names.
source "$(dirname "$0")/common.sh"
check_desktop_entries "$root/packaging"
finish
