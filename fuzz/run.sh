#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build/fuzz and runs one of them for a while.
#   fuzz/run.sh <target> [seconds=60] [more libFuzzer options...]
# The corpus grows in build/fuzz/corpus/<target>; it starts from seeds made of our own
# sample files. Crashes and hangs are written to build/fuzz/findings/<target>/, job logs
# (-jobs=N) to build/fuzz/work/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ]; then
  echo "usage: fuzz/run.sh <target> [seconds] [libFuzzer options...]" >&2
  echo "targets:" $(cd fuzz && ls *.cpp | sed 's/\.cpp$//') >&2
  exit 2
fi

target="$1"
seconds="${2:-60}"
shift $(( $# >= 2 ? 2 : 1 ))

source scripts/env.sh
build=build/fuzz
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1 -DKVN_MACHINE_BUDGET=1"

CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPVL_FUZZ=ON -DPVL_TESTS=OFF -DPVL_BENCH=OFF \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS_RELWITHDEBINFO="" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="" >/dev/null
cmake --build "$build" -j "${JOBS:-4}" --target "$target"

root="$(pwd)/$build"
corpus="$root/corpus/$target"
seeds="$root/seeds/$target"
findings="$root/findings/$target"
work="$root/work/$target"
mkdir -p "$corpus" "$findings" "$work"

case "$target" in
  engine_xml_*)
    cmake --build "$build" -j "${JOBS:-4}" --target engine_xml_seeds
    "$build/fuzz/engine_xml_seeds" fuzz/seeds/engine_xml "$build/seeds/engine_xml_text" "$build/seeds/engine_xml_packed" >/dev/null
    ;;
  engine_fs_blob)
    cmake --build "$build" -j "${JOBS:-4}" --target engine_fs_seeds
    mkdir -p "$seeds"
    "$build/fuzz/engine_fs_seeds" "$seeds" >/dev/null
    ;;
  engine_fs_zip)
    mkdir -p "$seeds" "$work/zipsrc/dir"
    printf 'plain text' > "$work/zipsrc/a.txt"
    seq 1 200 > "$work/zipsrc/dir/b.txt"
    (cd "$work/zipsrc" && rm -f "$seeds"/*.zip \
      && zip -q -0 "$seeds/stored.zip" a.txt && zip -q -9 -r "$seeds/deflated.zip" a.txt dir \
      && zip -q -P secret "$seeds/locked.zip" a.txt dir/b.txt)
    ;;
  engine_image_*|engine_sound_*)
    cmake --build "$build" -j "${JOBS:-4}" --target engine_image_seeds
    "$build/fuzz/engine_image_seeds" "$build/seeds" >/dev/null
    ;;
  song_native)
    cmake --build "$build" -j "${JOBS:-4}" --target song_native_seeds
    "$build/fuzz/song_native_seeds" "$build/seeds/song_native" >/dev/null
    ;;
  soundfont_*)
    cmake --build "$build" -j "${JOBS:-4}" --target soundfont_seeds
    "$build/fuzz/soundfont_seeds" "$build/seeds/soundfont_sf2" "$build/seeds/soundfont_bank" >/dev/null
    ;;
  gp3_read|gp4_read|gp5_read)
    cmake --build "$build" -j "${JOBS:-4}" --target gp_seeds
    "$build/fuzz/gp_seeds" "$build/seeds" >/dev/null
    ;;
  engine_script_cache|engine_script_saved_state)
    cmake --build "$build" -j "${JOBS:-4}" --target engine_script_seeds
    mkdir -p "$root/seeds/engine_script_cache" "$root/seeds/engine_script_saved_state"
    "$build/fuzz/engine_script_seeds" "$root/seeds/engine_script_cache" "$root/seeds/engine_script_saved_state" >/dev/null
    ;;
  engine_script_compile)
    mkdir -p "$seeds"
    cp fuzz/seeds/engine_script_compile/* "$seeds"/
    ;;
  eq_fx_read|window_position)
    mkdir -p "$seeds"
    cp fuzz/seeds/"$target"/* "$seeds"/
    ;;
  instance_handover_message)
    mkdir -p "$seeds"
    cp fuzz/seeds/instance_handover_message/* "$seeds"/
    ;;
  synth_state)
    mkdir -p "$seeds"
    cp fuzz/seeds/synth_state/* "$seeds"/
    ;;
esac
mkdir -p "$seeds"

# libFuzzer writes its job logs (fuzz-N.log, with -jobs) into the current folder.
cd "$work"
exec "$root/fuzz/$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 \
  -artifact_prefix="$findings/" "$@" "$corpus" "$seeds"
