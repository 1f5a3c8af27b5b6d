#!/usr/bin/env bash
# Regenerates docs/screenshot.png: the design screen of the README's worked
# design, taken from the built program.
#
#   scripts/screenshot.sh [binary] [output.png]
#
# The program runs in tmux (a socket of its own, 80 x 25, TERM=xterm-256color),
# the design is typed in, the screen is captured with its colours, turned into
# HTML by aha and photographed by headless Chromium. Missing tools are
# installed with apt-get. Without a binary argument, build/dev/varlock is
# used, and built first when it is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

binary=${1:-build/dev/varlock}
output=${2:-docs/screenshot.png}
chromium=${CHROMIUM:-chromium}

fail() {
  echo "screenshot: $*" >&2
  exit 1
}

# Tools from Debian's packages: command or file, and the package that has it.
missing=()
command -v tmux >/dev/null || missing+=(tmux)
command -v aha >/dev/null || missing+=(aha)
command -v "$chromium" >/dev/null || missing+=(chromium)
command -v tic >/dev/null && command -v infocmp >/dev/null || missing+=(ncurses-bin)
[ -f /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf ] || missing+=(fonts-dejavu-core)
if [ "${#missing[@]}" -gt 0 ]; then
  echo "screenshot: installing ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
  elif command -v sudo >/dev/null; then
    sudo apt-get update && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
  else
    fail "needs the Debian packages ${missing[*]}; install them with apt-get"
  fi
fi

if [ ! -x "$binary" ]; then
  [ "$#" -eq 0 ] || fail "no program at $binary"
  cmake --workflow --preset build
fi
binary=$(realpath "$binary")

tmp=$(mktemp -d)
socket="varlock-screenshot-$$"
socket_path=""
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  [ -z "$socket_path" ] || rm -f "$socket_path"
  rm -rf "$tmp"
}
trap cleanup EXIT

# The terminal's own type, less background-colour erase: ncurses then writes
# coloured blanks as blanks, which capture-pane keeps, instead of erasing
# them in colour, which capture-pane drops. What the screen shows is the same.
infocmp -x xterm-256color | sed -E 's/(^|[[:space:]])bce,/\1/' >"$tmp/xterm-256color.src"
tic -x -o "$tmp/terminfo" "$tmp/xterm-256color.src"

printf 'set -g status off\n' >"$tmp/tmux.conf"
pane="varlock:0.0"
tmux -L "$socket" -f "$tmp/tmux.conf" new-session -d -s varlock -x 80 -y 25 \
  env TERM=xterm-256color TERMINFO="$tmp/terminfo" "$binary"
socket_path=$(tmux -L "$socket" display-message -p '#{socket_path}')
size=$(tmux -L "$socket" display-message -p -t "$pane" '#{pane_width}x#{pane_height}')
[ "$size" = 80x25 ] || fail "the tmux pane is $size, not 80x25"

# Polls the screen until it shows `text`, for at most ten seconds.
wait_for() {
  local text=$1
  for _ in $(seq 200); do
    if tmux -L "$socket" capture-pane -p -t "$pane" | grep -qF -- "$text"; then return 0; fi
    sleep 0.05
  done
  tmux -L "$socket" capture-pane -p -t "$pane" >&2 || true
  fail "the screen never showed \"$text\""
}
type_keys() {
  tmux -L "$socket" send-keys -t "$pane" -l -- "$1"
}

# The worked design: 31 m top 10 m high on 10.4 m of 2 mm feeder spaced
# 25 mm; 30 radials of 30 m, 2 mm, 50 mm deep in average soil; a 300 x 200 mm
# coil former; 137 kHz at 100 W.
wait_for "E(nter program data now)"
type_keys "E"
wait_for "Enter overall length of horizontal top of T"
type_keys $'31\r10\r10.4\r2\r25\r30\r30\r2\r50\r'
wait_for "Select soil type"
type_keys "3"
wait_for "Enter length of coil former"
type_keys $'300\r200\r137\r100\r'
wait_for "Select from T,H,V,J,U,N,L,D,B,S,C,W,F,P"

tmux -L "$socket" capture-pane -p -t "$pane" >"$tmp/screen.txt"
grep -q "Coil inductance ..    5376" "$tmp/screen.txt" || fail "the design screen shows other results"
tmux -L "$socket" capture-pane -p -e -N -t "$pane" >"$tmp/screen.ans"
type_keys "Q"

# aha forgets that a foreground is bright when a background is set after it,
# so every run of colour changes is rewritten as resets, then backgrounds,
# then the foreground in force.
perl -pe '
  BEGIN { $fg = "" }
  s{((?:\e\[[0-9;]*m)+)}{
    my @codes = map { length ? split(/;/) : (0) } ($1 =~ /\e\[([0-9;]*)m/g);
    my (@resets, @backgrounds, @others);
    for my $code (@codes) {
      if ($code == 0) { push @resets, 0; $fg = "" }
      elsif (($code >= 30 && $code <= 39) || ($code >= 90 && $code <= 97)) { $fg = $code }
      elsif (($code >= 40 && $code <= 49) || ($code >= 100 && $code <= 107)) { push @backgrounds, $code }
      else { push @others, $code }
    }
    join "", map { "\e[${_}m" } @resets, @backgrounds, @others, ($fg eq "" ? () : $fg);
  }ge' "$tmp/screen.ans" | aha --no-header --stylesheet >"$tmp/screen.frag"

# The colours of a text-mode screen; every cell is 12 x 24 pixels.
{
  cat <<'EOF'
<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>VARLOCK</title><style>
html, body { margin: 0; background: #000; }
pre {
  margin: 0; color: #aaa;
  font: 20px/24px "DejaVu Sans Mono", monospace; letter-spacing: calc(12px - 1ch);
}
.black { color: #000; } .red { color: #a00; } .green { color: #0a0; }
.yellow { color: #a50; } .blue { color: #00a; } .purple { color: #a0a; }
.cyan { color: #0aa; } .white { color: #aaa; } .dimgray { color: #555; }
.highlighted { filter: none; }
.highlighted.black { color: #555; } .highlighted.red { color: #f55; }
.highlighted.green { color: #5f5; } .highlighted.yellow { color: #ff5; }
.highlighted.blue { color: #55f; } .highlighted.purple { color: #f5f; }
.highlighted.cyan { color: #5ff; } .highlighted.white { color: #fff; }
.bg-black { background: #000; } .bg-red { background: #a00; }
.bg-green { background: #0a0; } .bg-yellow { background: #a50; }
.bg-blue { background: #00a; } .bg-purple { background: #a0a; }
.bg-cyan { background: #0aa; } .bg-white { background: #aaa; }
.bold { font-weight: bold; }
</style></head><body><pre>
EOF
  cat "$tmp/screen.frag"
  printf '</pre></body></html>\n'
} >"$tmp/screen.html"

# shellcheck disable=SC2054 # the comma belongs to --window-size
flags=(--headless --disable-gpu --no-first-run --disable-background-networking
  --disable-component-update --disable-sync --hide-scrollbars
  --force-device-scale-factor=1 --window-size=960,600
  --user-data-dir="$tmp/profile" --screenshot="$tmp/screen.png")
# Chromium will not start as root without it; nobody else needs it.
[ "$(id -u)" -ne 0 ] || flags+=(--no-sandbox)
"$chromium" "${flags[@]}" "file://$tmp/screen.html" >"$tmp/chromium.log" 2>&1 ||
  { cat "$tmp/chromium.log" >&2; fail "chromium failed"; }
[ -s "$tmp/screen.png" ] || { cat "$tmp/chromium.log" >&2; fail "chromium wrote no screenshot"; }

mkdir -p "$(dirname "$output")"
cp "$tmp/screen.png" "$output"
echo "screenshot: $output"
