#!/usr/bin/env bash
# The Debian package and the install: builds an optimised varlock, packs it
# with CPack, checks the package's files and dependencies, and installs the
# build into a temporary prefix as `cmake --install` does for a user.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=build/package
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() {
  echo "30-package: $*" >&2
  exit 1
}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DVARLOCK_TESTS=OFF -DVARLOCK_BENCHMARKS=OFF
cmake --build "$build" --parallel "$(nproc)"

rm -rf "$build/packages"
cpack --config "$build/CPackConfig.cmake" -B "$build/packages"
debs=("$build"/packages/*.deb)
if [ "${#debs[@]}" -ne 1 ] || [ ! -f "${debs[0]}" ]; then fail "expected one .deb in $build/packages"; fi
deb=${debs[0]}
echo "package: $deb"

# Exactly the program and its manual page, under /usr.
dpkg-deb -c "$deb" | tee "$tmp/contents"
files=$(awk '$1 !~ /^d/ {print $NF}' "$tmp/contents" | sort | tr '\n' ' ')
[ "$files" = "./usr/bin/varlock ./usr/share/man/man1/varlock.1 " ] ||
  fail "the package should hold ./usr/bin/varlock and ./usr/share/man/man1/varlock.1, not: $files"
grep -q -- '-rwxr-xr-x .* \./usr/bin/varlock$' "$tmp/contents" || fail "varlock is not executable"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
[ "$(dpkg-deb -f "$deb" Package)" = varlock ] || fail "the package is not named varlock"
grep -Eq '(^|, )libncursesw6( |,|$)' <<<"$depends" || fail "the package does not depend on libncursesw6"

# The packed program runs: without a terminal it refuses with status 2.
dpkg-deb -x "$deb" "$tmp/root"
cmp docs/varlock.1 "$tmp/root/usr/share/man/man1/varlock.1" || fail "the packed manual page differs"
status=0
"$tmp/root/usr/bin/varlock" </dev/null >/dev/null 2>"$tmp/refusal" || status=$?
[ "$status" -eq 2 ] || fail "the packed varlock without a terminal exited $status, not 2"
grep -q 'must be a terminal' "$tmp/refusal" || fail "no message without a terminal: $(cat "$tmp/refusal")"

# cmake --install into a prefix of the user's choice.
cmake --install "$build" --prefix "$tmp/prefix"
[ -x "$tmp/prefix/bin/varlock" ] || fail "cmake --install did not install bin/varlock"
[ -f "$tmp/prefix/share/man/man1/varlock.1" ] || fail "cmake --install did not install share/man/man1/varlock.1"
cmp docs/varlock.1 "$tmp/prefix/share/man/man1/varlock.1" || fail "the installed manual page differs"
MANPAGER=cat MANWIDTH=80 man -l "$tmp/prefix/share/man/man1/varlock.1" | grep -q 'EXIT STATUS' ||
  fail "man cannot show the installed manual page"

echo "30-package: the package and the install hold bin/varlock and its manual page"
