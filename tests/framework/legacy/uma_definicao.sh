#!/bin/sh
# Every function that the static libraries linked into one plugin define out
# of line must come from one of them only: two classes of the same name in
# two units break the one-definition rule, and the linker silently keeps the
# first body it meets.
set -eu
for a in "$@"; do
    nm -C --defined-only "$a" | sed -n 's/^[0-9a-f]* T //p' | sort -u
done | sort | uniq -d > "${TMPDIR:-/tmp}/uma_definicao.$$"
if [ -s "${TMPDIR:-/tmp}/uma_definicao.$$" ]; then
    echo "definidos em mais de uma biblioteca:"
    cat "${TMPDIR:-/tmp}/uma_definicao.$$"
    rm -f "${TMPDIR:-/tmp}/uma_definicao.$$"
    exit 1
fi
rm -f "${TMPDIR:-/tmp}/uma_definicao.$$"
