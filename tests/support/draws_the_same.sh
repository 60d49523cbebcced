#!/usr/bin/env bash
# Runs a drawing tool a second time into a folder of its own and fails unless every file it
# writes is byte for byte the one the build made. For the tools called as TOOL SOURCES OUTPUT.
# Usage: draws_the_same.sh TOOL SOURCES BUILT AGAIN
set -eu
tool=$1 sources=$2 built=$3 again=$4
source "$(dirname "$0")/same_as_built.sh"
rm -rf "$again"
mkdir -p "$again"
"$tool" "$sources" "$again"
same_as_built "$again" "$built" "$(basename "$tool")"
