#!/usr/bin/env bash
# Checks that no library folder includes a folder above it in the layer order
# (tests and benchmarks may include anything). Prints each offending line.
set -euo pipefail
cd "$(dirname "$0")/.."
layers=(platform/foundation engine lunar platform/services settings report screens app)

# The layer of a path: the index of the longest folder it lies in, or -1.
layer_of() {
  local best=-1 len=0 i
  for i in "${!layers[@]}"; do
    if [[ $1 == "${layers[$i]}"/* && ${#layers[$i]} -gt $len ]]; then
      best=$i
      len=${#layers[$i]}
    fi
  done
  echo "$best"
}

failed=0
while IFS= read -r file; do
  own=$(layer_of "$file")
  ((own >= 0)) || continue
  while IFS=: read -r line target; do
    used=$(layer_of "$target")
    if ((used > own)); then
      echo "$file:$line: ${layers[$own]} includes ${layers[$used]} ($target)"
      failed=1
    fi
  done < <(grep -n -o -E '^#include "[^"]+"' "$file" | sed -E 's/#include "([^"]+)"/\1/')
done < <(git ls-files '*.cpp' '*.h')
exit "$failed"
