#!/usr/bin/env bash
# README's two commands on a machine that was never touched: a throw-away
# Debian 12 root that has git and nothing else to build with (mmdebstrap), a
# clone of this checkout's HEAD in it, entered with bubblewrap as root.
#
# The first command runs in a pseudo-terminal (a tmux pane of 80 x 25) until
# the program's title page shows, and Q ends it; run again, it must install
# no package and rebuild nothing. The second command runs with no terminal
# and must pass. The time of each is printed at the end. The root is removed
# afterwards, unless something is still mounted in it or a process still runs
# in it; then it is left in place and named.
set -euo pipefail
cd "$(dirname "$0")/../.."

fail() {
  echo "40-fresh-machine: $*" >&2
  exit 1
}

# mmdebstrap makes the root as root, and the root's own apt-get runs as root.
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || fail "needs root, or sudo"
  exec sudo -- bash "$0" "$@"
fi
scripts/setup.sh fresh

work=$(mktemp -d /var/tmp/varlock-fresh.XXXXXX)
root=$work/root
checkout=/root/varlock
socket=varlock-fresh-$$
title="E(nter program data now)"

# Anything still mounted at or below the work folder, or any process whose
# root is the root, keeps it; waiting a little lets a closing sandbox end.
in_use() {
  awk -v work="$work" '$5 == work || index($5, work "/") == 1 { print "mounted: " $5 }' \
    /proc/self/mountinfo
  [ -d "$root" ] || return 0
  local process root_id
  root_id=$(stat -c %d:%i "$root")
  for process in /proc/[0-9]*; do
    [ "$(stat -L -c %d:%i "$process/root" 2>/dev/null)" != "$root_id" ] || echo "running: ${process#/proc/}"
  done
}
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  local users
  for _ in $(seq 100); do
    users=$(in_use)
    [ -n "$users" ] || break
    sleep 0.1
  done
  if [ -n "$users" ]; then
    echo "40-fresh-machine: $work is left in place, still in use: ${users//$'\n'/, }" >&2
    exit 1
  fi
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT

mmdebstrap --variant=apt --include=git,ca-certificates bookworm "$root"
git -c advice.detachedHead=false clone --quiet --no-hardlinks . "$root$checkout"
first=$(.ci/readme-command 1 "$root$checkout/README.md")
second=$(.ci/readme-command 2 "$root$checkout/README.md")

sandbox=(bwrap --bind "$root" / --dev /dev --proc /proc --perms 1777 --tmpfs /tmp
  --ro-bind /etc/resolv.conf /etc/resolv.conf --unshare-pid --die-with-parent --clearenv
  --setenv PATH /usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
  --setenv HOME /root --setenv LANG C.UTF-8 --chdir "$checkout")

pane() {
  tmux -L "$socket" "$@"
}
# The last lines of the pane's whole history, for a failure.
show_pane() {
  pane capture-pane -p -S - -E - -t fresh |
    awk 'NF { last = NR } { line[NR] = $0 } END { for (i = 1; i <= last; i++) print line[i] }' |
    tail -n 60 >&2
}
seconds_since() {
  awk -v from="$1" -v to="$EPOCHREALTIME" 'BEGIN { printf "%.1f", to - from }'
}

# README's first command in a pane of its own until the title page shows,
# then Q; sets first_seconds to the time until the title page. A shell
# outside the sandbox writes down how the sandbox ended: tmux may leave its
# child unreaped for seconds after the pane's terminal closes.
run_first() {
  printf 'set -g %s\n' "remain-on-exit on" "history-limit 100000" "status off" \
    "default-terminal tmux-256color" >"$work/tmux.conf"
  local ended=$work/first.status started=$EPOCHREALTIME deadline=$((SECONDS + 3600))
  rm -f "$ended"
  # shellcheck disable=SC2016 # expanded by the pane's shell
  pane -f "$work/tmux.conf" new-session -d -s fresh -x 80 -y 25 -- \
    bash -c 'ended=$1; shift; "$@"; echo "$?" >"$ended"' - "$ended" \
    "${sandbox[@]}" --setenv TERM tmux-256color /bin/bash -c "$first"
  until pane capture-pane -p -t fresh | grep -F "$title" >/dev/null; do
    if [ -s "$ended" ]; then
      show_pane
      fail "README's first command ended with status $(cat "$ended") before the title page showed: $first"
    fi
    [ "$SECONDS" -lt "$deadline" ] || { show_pane; fail "no title page within an hour"; }
    sleep 0.2
  done
  first_seconds=$(seconds_since "$started")
  pane send-keys -t fresh -l Q
  deadline=$((SECONDS + 30))
  until [ -s "$ended" ]; do
    [ "$SECONDS" -lt "$deadline" ] || { show_pane; fail "the program did not end on Q"; }
    sleep 0.1
  done
  [ "$(cat "$ended")" = 0 ] || { show_pane; fail "README's first command ended with status $(cat "$ended")"; }
  pane kill-server
}

echo "=== README's first command, in a pseudo-terminal: $first"
run_first
first_time=$first_seconds

echo "=== README's first command again: it installs and builds nothing"
sha256sum "$root/var/lib/dpkg/status" >"$work/packages"
touch "$work/before"
run_first
again_time=$first_seconds
sha256sum --quiet -c "$work/packages" >/dev/null || fail "run again, README's first command installed packages"
# Objects, libraries and programs, outside the scratch projects of CMake's own checks.
rebuilt=$(find "$root$checkout/build" -path '*/CMakeFiles/_CMake*' -prune -o -newer "$work/before" \
  -type f \( -name '*.o' -o -name '*.a' -o -perm -u+x \) -printf '%P ')
[ -z "$rebuilt" ] || fail "run again, README's first command built again: $rebuilt"

echo "=== README's second command, with no terminal: $second"
started=$EPOCHREALTIME
status=0
"${sandbox[@]}" --new-session /bin/bash -c "$second" </dev/null \
  >"$work/second.log" 2>&1 || status=$?
second_time=$(seconds_since "$started")
if [ "$status" -ne 0 ]; then
  # What each failed test printed, then how the run ended.
  grep -E -A40 '^(FAIL |.*\[  FAILED  \])' "$work/second.log" | head -n 200 >&2 || true
  tail -n 100 "$work/second.log" >&2
  fail "README's second command failed with status $status: $second"
fi
grep -E '^setup: installing|tests passed' "$work/second.log" || true

echo "40-fresh-machine: README's first command ${first_time} s to the title page, run again" \
  "${again_time} s; README's second command ${second_time} s"
