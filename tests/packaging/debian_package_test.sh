#!/bin/bash
# Installs the checker's Debian package on a clean Debian and checks the
# sample catalogue with it, as a vendor's CI machine would.
#
#   debian_package_test.sh PACKAGE_PREFIX CHECKER CATALOGUE WORK
#
# The package is the one file PACKAGE_PREFIX<architecture>.deb.
# The clean Debian is a throwaway root in WORK made of this machine's own
# packages: those every Debian has (Essential, or of priority required) and
# what the package's Depends draw in, each with every file it holds and its
# entry in dpkg's database, and nothing else. There dpkg installs the
# package (a Depends that the root lacks fails the test), the installed
# morvex-check checks a copy of CATALOGUE, and what it says must be what
# CHECKER, the build's, says of the same files; then dpkg removes it again.
#
# The root stays in WORK when the test fails.
# MORVEX_PACKAGE_ROOT_LEAVES_OUT names packages the root lacks all the same,
# to see the test fail without them.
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

# The installed package of that name (of this architecture where it has
# one), or nothing.
installed_name() {
  local name
  for name in "$1:$arch" "$1"; do
    if dpkg-query -W -f='${db:Status-Status}\n' "$name" 2>/dev/null | grep -qx installed; then
      echo "$name"
      return
    fi
  done
}

# The installed package that satisfies one relation ("a (>= 1) | b"): the
# first alternative installed, or one that provides it.
satisfying() {
  local alternative name
  local IFS='|'
  for alternative in $1; do
    alternative=$(sed 's/([^)]*)//g; s/\[[^]]*\]//g; s/:any//; s/[[:space:]]//g' <<<"$alternative")
    name=$(installed_name "$alternative")
    if [ -z "$name" ]; then
      name=$(dpkg-query -W -f='${db:Status-Status} ${Package}:${Architecture} ${Provides}\n' |
        awk -v want="$alternative" '$1 == "installed" { for (i = 3; i <= NF; i++) {
          gsub(/[,]/, "", $i); if ($i == want) { print $2; exit } } }')
      [ -n "$name" ] && name=$(installed_name "${name%%:*}")
    fi
    if [ -n "$name" ]; then
      echo "$name"
      return
    fi
  done
  echo "this machine has nothing that satisfies \"$1\"" >&2
  return 1
}

declare -A chosen=()
queue=()
while read -r name; do queue+=("$(installed_name "$name")"); done < <(
  dpkg-query -W -f='${db:Status-Status} ${Package} ${Essential} ${Priority}\n' |
    awk '$1 == "installed" && ($3 == "yes" || $4 == "required") { print $2 }')
relations=$(dpkg-deb -f "$package" Depends)
say "the package's Depends: $relations"
while read -r relation; do
  [ -n "$relation" ] && queue+=("$(satisfying "$relation")")
done < <(tr ',' '\n' <<<"$relations")
left_out=" ${MORVEX_PACKAGE_ROOT_LEAVES_OUT:-} "
while [ ${#queue[@]} -gt 0 ]; do
  name=${queue[0]}
  queue=("${queue[@]:1}")
  [ -n "${chosen[$name]:-}" ] && continue
  [[ "$left_out" == *" ${name%%:*} "* ]] && continue
  chosen[$name]=1
  while read -r relation; do
    [ -n "$relation" ] && queue+=("$(satisfying "$relation")")
  done < <(dpkg-query -W -f='${Pre-Depends},${Depends}\n' "$name" | tr ',' '\n')
done
say "a root of ${#chosen[@]} packages of this machine in $root"

rm -rf "$root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers" \
  "$root/var/log" "$root/tmp" "$root/root" "$root/proc" "$root/dev"
chmod 1777 "$root/tmp"
: >"$root/var/lib/dpkg/available"
# The top folders that are links into /usr here are links there too.
for top in /bin /sbin /lib /lib32 /lib64 /libx32; do
  if [ -L "$top" ]; then
    cp -P "$top" "$root$top"
    mkdir -p "$root/$(readlink "$top")"
  fi
done
for name in "${!chosen[@]}"; do
  dpkg-query -s "$name" >>"$root/var/lib/dpkg/status"
  echo >>"$root/var/lib/dpkg/status"
  for list in "/var/lib/dpkg/info/$name.list" "/var/lib/dpkg/info/${name%%:*}.list"; do
    [ -f "$list" ] && cp "$list" "$root/var/lib/dpkg/info/" && break
  done
done
# A caller other than root cannot read a few folders (root's home, apt's
# partial downloads): they are left out.
unreadable=()
[ "$(id -u)" -eq 0 ] || unreadable=(--ignore-failed-read)
# Every file and folder they hold that this machine has (its dpkg may have
# been told to leave documentation out), in one archive: a folder without
# what it holds here, links as links, through the top links into /usr.
dpkg-query -L "${!chosen[@]}" | sort -u | while read -r path; do
  if [ "$path" != /. ] && { [ -e "$path" ] || [ -L "$path" ]; }; then echo "${path#/}"; fi
done | tar -C / -cf - --no-recursion "${unreadable[@]}" -T - |
  tar -C "$root" -xf - --keep-directory-symlink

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
