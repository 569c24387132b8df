#!/usr/bin/env bash
# Start-up time of the Release application: from the moment the process is started to the
# "init complete" step of its start-up, on the fake audio device, under Xvfb.
#
# Each run starts the executable with QUENDRA_SARN_STARTUP_BENCH=1, which makes it print the
# wall-clock time of "init complete" (and of the main window) and quit at once, in order.
# "first start" runs get a fresh temporary HOME (no settings yet); "later start" runs share one
# HOME, so they read the settings the first of them wrote.
#
# Usage: bench/startup_time.sh [runs]     (default 10 runs of each kind)
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${1:-10}"

bash scripts/deps.sh
source scripts/env.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DPVL_TESTS=OFF > /dev/null
cmake --build build/release --target QuendraSarn -j "${JOBS:-4}"

app="$PWD/build/release/app/QuendraSarn"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The measuring loop runs inside one X server, so that starting Xvfb is not counted.
cat > "$work/measure.sh" <<'EOF'
#!/usr/bin/env bash
set -euo pipefail
app="$1"; runs="$2"; work="$3"

# Runs the application once with the given HOME; prints the milliseconds from the process start
# to "init complete" and to the main window, and those from "app_start" to "init complete" in its log.
run_once() {
  local home="$1" out start
  mkdir -p "$home"
  start=$(date +%s%3N)
  out=$(env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" \
            QUENDRA_SARN_AUDIO=fake QUENDRA_SARN_STARTUP_BENCH=1 "$app" 2>/dev/null)
  local init window
  init=$(sed -n 's/^init complete \([0-9]*\)$/\1/p' <<< "$out")
  window=$(sed -n 's/^main window \([0-9]*\)$/\1/p' <<< "$out")

  if [ -z "$init" ]; then
    echo "the application did not report its start-up (is another instance running?)" >&2
    exit 1
  fi

  local log="$home/.config/Pelmor/Quendra Sarn/_app.log"
  local logged
  logged=$(python3 - "$log" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8", errors="replace").read()
times = dict((n, int(t)) for t, n in re.findall(r'<ev time="(\d+)"\s+name="([^"]*)"', text))
print(times.get("init complete", 0) - times.get("app_start", 0))
PY
)
  echo "$((init - start)) $((window - start)) $logged"
}

median() { sort -n | awk '{ a[NR] = $1 } END { if (NR % 2) print a[(NR + 1) / 2]; else print (a[NR / 2] + a[NR / 2 + 1]) / 2 }'; }

report() {
  local name="$1" file="$2"
  printf "%-12s  init complete: median %s ms (min %s, max %s)   main window: median %s ms   app_start to init complete in the log: median %s ms\n" \
    "$name" \
    "$(cut -d' ' -f1 "$file" | median)" "$(cut -d' ' -f1 "$file" | sort -n | head -1)" "$(cut -d' ' -f1 "$file" | sort -n | tail -1)" \
    "$(cut -d' ' -f2 "$file" | median)" "$(cut -d' ' -f3 "$file" | median)"
}

: > "$work/first.txt"
: > "$work/later.txt"

for i in $(seq 1 "$runs"); do
  run_once "$work/first-$i" >> "$work/first.txt"
done

run_once "$work/later" > /dev/null
for i in $(seq 1 "$runs"); do
  run_once "$work/later" >> "$work/later.txt"
done

report "first start" "$work/first.txt"
report "later start" "$work/later.txt"
EOF
chmod +x "$work/measure.sh"

echo "== start-up time, $runs runs each ($(nproc) cores)"
xvfb-run -a -s "-screen 0 1280x1024x24" "$work/measure.sh" "$app" "$runs" "$work"
