#!/bin/bash
# Makes a clean Debian in ROOT for PACKAGE to be installed into, of this
# machine's own installed packages: those every Debian has (Essential, or of
# priority required) and what PACKAGE's Depends draw in, as apt would, each
# with every file it holds here and its entry in dpkg's database, and
# nothing else. PACKAGE itself is not installed.
#
#   clean_debian_root.sh PACKAGE ROOT
#
# MORVEX_PACKAGE_ROOT_LEAVES_OUT names packages the root lacks all the same,
# to see an installation fail without them.
set -euo pipefail
package=$1 root=$2
arch=$(dpkg --print-architecture)
say() { printf '== %s\n' "$*"; }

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
done >"$root.files"
# Status 1: something changed while it was read (a folder others write
# into meanwhile, such as /tmp, which goes in without what it holds): what
# was read stands.
status=0
tar -C / -cf "$root.tar" --no-recursion --warning=no-file-changed "${unreadable[@]}" \
  -T "$root.files" || status=$?
[ "$status" -le 1 ] || exit "$status"
tar -C "$root" -xf "$root.tar" --keep-directory-symlink
rm -f "$root.tar" "$root.files"

