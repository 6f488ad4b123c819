#!/usr/bin/env bash
# Makes the four reminder sounds in resources/Sounds with sox: mono 16-bit
# WAVE at 22.05 kHz, the format every Qt audio output plays. Run it again after
# changing a recipe and commit the files it writes.
set -euo pipefail
cd "$(dirname "$0")/.."
out=resources/Sounds
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fmt=(-r 22050 -c 1 -b 16)

# A tone of $2 seconds: sox synth arguments follow.
tone() {
  local file=$1 seconds=$2
  shift 2
  sox -n "${fmt[@]}" "$work/$file" synth "$seconds" "$@"
}

# Howl #1: one wolf rising to a long falling call.
tone h1a.wav 0.7 sine 330:620
tone h1b.wav 1.9 sine 620:410
sox "$work/h1a.wav" "$work/h1b.wav" "${fmt[@]}" "$out/howl1.wav" \
  tremolo 5.5 25 fade q 0.25 -0 0.9 gain -6 reverb 35 gain -n -3

# Howl #2: a lower wolf answered by a higher one.
tone h2a.wav 0.6 sine 250:470
tone h2b.wav 1.1 sine 470:360
tone h2c.wav 0.5 sine 420:700
tone h2d.wav 1.2 sine 700:520
sox "$work/h2a.wav" "$work/h2b.wav" "$work/h2c.wav" "$work/h2d.wav" "${fmt[@]}" "$out/howl2.wav" \
  tremolo 4.5 30 fade q 0.2 -0 0.8 gain -6 reverb 45 gain -n -3

# Invasion: a saucer's warble, up and down six times.
parts=()
for i in 1 2 3 4 5 6; do
  tone "inv_up$i.wav" 0.18 square 520:980
  tone "inv_down$i.wav" 0.18 square 980:520
  parts+=("$work/inv_up$i.wav" "$work/inv_down$i.wav")
done
sox "${parts[@]}" "${fmt[@]}" "$out/invasion.wav" lowpass 2500 fade q 0.05 -0 0.3 gain -n -6

# Cuckoo: two calls of a falling third, G5 then E5.
tone ck_hi.wav 0.2 sine 784 fade q 0.01 0.2 0.06
tone ck_lo.wav 0.4 sine 659 fade q 0.01 0.4 0.25
sox -n "${fmt[@]}" "$work/ck_gap.wav" trim 0 0.05
sox -n "${fmt[@]}" "$work/ck_rest.wav" trim 0 0.35
sox "$work/ck_hi.wav" "$work/ck_gap.wav" "$work/ck_lo.wav" "$work/ck_rest.wav" \
  "$work/ck_hi.wav" "$work/ck_gap.wav" "$work/ck_lo.wav" "${fmt[@]}" "$out/cuckoo.wav" \
  gain -6 reverb 20 gain -n -3
