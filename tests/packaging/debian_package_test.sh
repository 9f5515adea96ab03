#!/bin/bash
# Installs the checker's Debian package on a clean Debian and checks the
# sample catalogue with it, as a vendor's CI machine would.
#
#   debian_package_test.sh PACKAGE_PREFIX CHECKER CATALOGUE WORK
#
# The package is the one file PACKAGE_PREFIX<architecture>.deb.
# The clean Debian is a throwaway root in WORK made of this machine's own
# packages (clean_debian_root.sh). There dpkg installs the package (a
# Depends that the root lacks fails the test), the installed morvex-check
# checks a copy of CATALOGUE, and what it says must be what CHECKER, the
# build's, says of the same files; then dpkg removes it again.
#
# The root stays in WORK when the test fails.
set -euo pipefail
package_prefix=$1 checker=$2 catalogue=$3 work=$4
arch=$(dpkg --print-architecture)
package="$package_prefix$arch.deb"
root="$work/root"
say() { printf '== %s\n' "$*"; }

# Runs a command inside the root, as on a running system: with /proc (where
# the dynamic loader learns the program's own folder) and /dev (/dev/null
# among them), which a mount namespace of its own holds and takes away at
# the end; as root, or else in a user namespace whose root is the caller.
namespaces=(--mount --pid --fork)
[ "$(id -u)" -eq 0 ] || namespaces=(--map-root-user "${namespaces[@]}")
in_root() {
  # shellcheck disable=SC2016 # expanded by the inner shell
  unshare "${namespaces[@]}" --mount-proc="$root/proc" /bin/sh -c \
    'mount --rbind /dev "$0/dev" && exec chroot "$0" /usr/bin/env -i \
      PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"' "$root" "$@"
}
if ! unshare "${namespaces[@]}" true 2>/dev/null; then
  echo "no mount namespace can be made here: the package cannot be installed into a root"
  exit 77
fi

bash "$(dirname "${BASH_SOURCE[0]}")/clean_debian_root.sh" "$package" "$root"
cp "$package" "$root/tmp/"
say "dpkg -i $(basename "$package") in the root"
in_root dpkg -i "/tmp/$(basename "$package")"
in_root dpkg -L morvex-check

# The catalogue copied to the same relative place inside and outside, so
# that both checkers name its files alike.
mkdir -p "$root/tmp/vendor" "$work/vendor"
rm -rf "$work/vendor/catalogue"
cp -r "$catalogue" "$root/tmp/vendor/catalogue"
cp -r "$catalogue" "$work/vendor/catalogue"
arguments=(--format gcc --codepage 1252 --at "2026-12-22 09:30:05" catalogue)
status_inside=0
in_root /bin/sh -c 'cd /tmp/vendor && exec morvex-check "$@"' morvex-check "${arguments[@]}" \
  >"$work/installed.txt" || status_inside=$?
status_outside=0
(cd "$work/vendor" && "$checker" "${arguments[@]}") >"$work/built.txt" || status_outside=$?
say "the installed morvex-check's findings (exit status $status_inside)"
cat "$work/installed.txt"
if [ "$status_inside" -ne "$status_outside" ] || ! diff -u "$work/built.txt" "$work/installed.txt"; then
  echo "the installed checker says otherwise than the build's (exit status $status_outside)" >&2
  exit 1
fi
if [ ! -s "$work/installed.txt" ]; then
  echo "the installed checker found nothing in the sample catalogue" >&2
  exit 1
fi

say "dpkg -r morvex-check"
in_root dpkg -r morvex-check
if [ -e "$root/usr/bin/morvex-check" ] || [ -e "$root/usr/lib/morvex-check" ]; then
  echo "dpkg -r left the package's files in the root" >&2
  exit 1
fi
say "installed, checked the sample catalogue as the build does, and removed"
rm -rf "$root"  # kept only when the test fails, to be looked into
