# Sourced by the scripts that read or lay out the project's C++: the sources
# they cover and the clang-format that lays them out.
#
# clang-format's layout changes between major versions, so the check and the
# formatting both run the one that Debian 12 ships (package clang-format-14,
# installed by tools/install-packages.sh --tests).
CLANG_FORMAT=clang-format-14

# cpp_sources: every .cpp and .h of the project, NUL-separated, from the top of
# the source tree; build trees (a folder holding CMakeCache.txt), whose files
# are generated, are left out.
cpp_sources() {
  find . \( -name .git -o -type d -exec test -e '{}/CMakeCache.txt' \; \) -prune \
    -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z
}

require_clang_format() {
  if ! command -v "$CLANG_FORMAT" >/dev/null; then
    echo "$CLANG_FORMAT is missing: bash tools/install-packages.sh --tests installs it" >&2
    exit 2
  fi
}
