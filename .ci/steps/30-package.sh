#!/usr/bin/env bash
# The Debian package and the install: builds the optimised program alone (the
# program preset, in a build folder of its own), packs it with CPack, checks
# the package's files and dependencies, has lintian find no error and no
# warning in it, and installs the build into a temporary prefix as
# `cmake --install` does for a user.
set -euo pipefail
cd "$(dirname "$0")/../.."

scripts/setup.sh program package

build=build/package
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

fail() {
  echo "30-package: $*" >&2
  exit 1
}

cmake --preset program -B "$build"
cmake --build "$build" --parallel 8

rm -rf "$build/packages"
cpack --config "$build/CPackConfig.cmake" -B "$build/packages"
debs=("$build"/packages/*.deb)
if [ "${#debs[@]}" -ne 1 ] || [ ! -f "${debs[0]}" ]; then fail "expected one .deb in $build/packages"; fi
deb=${debs[0]}
echo "package: $deb"

# What cmake --install puts under a prefix, the package puts under /usr.
installed="bin/varlock share/doc/varlock/changelog.gz share/doc/varlock/copyright share/man/man1/varlock.1.gz "
dpkg-deb -c "$deb" | tee "$tmp/contents"
files=$(awk '$1 !~ /^d/ {print $NF}' "$tmp/contents" | sed 's|^\./usr/||' | sort | tr '\n' ' ')
[ "$files" = "$installed" ] || fail "the package should hold under /usr: $installed, not: $files"
grep -q -- '-rwxr-xr-x .* \./usr/bin/varlock$' "$tmp/contents" || fail "varlock is not executable"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
[ "$(dpkg-deb -f "$deb" Package)" = varlock ] || fail "the package is not named varlock"
grep -Eq '(^|, )libncursesw6( |,|$)' <<<"$depends" || fail "the package does not depend on libncursesw6"
version=$(dpkg-deb -f "$deb" Version)
[ "$(dpkg-parsechangelog -l cmake/debian/changelog -S Version)" = "$version" ] ||
  fail "cmake/debian/changelog does not begin with version $version"

# Debian's own checker: any error or warning fails.
lintian --fail-on error,warning "$deb" || fail "lintian finds errors or warnings in $deb"

# The packed program runs: without a terminal it refuses with status 2.
dpkg-deb -x "$deb" "$tmp/root"
zcat "$tmp/root/usr/share/man/man1/varlock.1.gz" | cmp docs/varlock.1 - || fail "the packed manual page differs"
status=0
"$tmp/root/usr/bin/varlock" </dev/null >/dev/null 2>"$tmp/refusal" || status=$?
[ "$status" -eq 2 ] || fail "the packed varlock without a terminal exited $status, not 2"
grep -q 'must be a terminal' "$tmp/refusal" || fail "no message without a terminal: $(cat "$tmp/refusal")"

# cmake --install into a prefix of the user's choice: the same files.
cmake --install "$build" --prefix "$tmp/prefix"
files=$(cd "$tmp/prefix" && find . -type f | sed 's|^\./||' | sort | tr '\n' ' ')
[ "$files" = "$installed" ] || fail "cmake --install should install $installed, not: $files"
[ -x "$tmp/prefix/bin/varlock" ] || fail "cmake --install did not install an executable bin/varlock"
for file in share/doc/varlock/copyright share/man/man1/varlock.1.gz; do
  cmp "$tmp/root/usr/$file" "$tmp/prefix/$file" || fail "the installed $file differs from the packed one"
done
MANPAGER=cat MANWIDTH=80 man -l "$tmp/prefix/share/man/man1/varlock.1.gz" | grep -q 'EXIT STATUS' ||
  fail "man cannot show the installed manual page"

echo "30-package: the package and the install hold bin/varlock, its manual page, copyright and changelog; lintian is clean"
