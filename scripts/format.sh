#!/usr/bin/env bash
# The C++ sources against the tree's .clang-format.
#
#   scripts/format.sh           reformat every tracked .cpp/.h file in place
#   scripts/format.sh --check   change nothing; list the files that differ and exit 1 if any do
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v clang-format >/dev/null; then
  echo "format.sh: clang-format is missing (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')

if [[ "${1:-}" == "--check" ]]; then
  # One clang-format per file, many at once; each prints the name of a file that differs.
  mapfile -t unformatted < <(printf '%s\0' "${files[@]}" |
    xargs -0 -P "$(nproc)" -I{} sh -c 'clang-format --dry-run --Werror "$1" >/dev/null 2>&1 || echo "$1"' _ {} |
    sort)
  if ((${#unformatted[@]} > 0)); then
    echo "format.sh: ${#unformatted[@]} file(s) differ from .clang-format:" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    echo "format.sh: run scripts/format.sh to reformat them" >&2
    exit 1
  fi
  echo "format.sh: all ${#files[@]} C++ files follow .clang-format"
  exit 0
fi
if [[ $# -gt 0 ]]; then
  echo "usage: scripts/format.sh [--check]" >&2
  exit 2
fi
printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" clang-format -i
echo "format.sh: reformatted ${#files[@]} C++ files"
