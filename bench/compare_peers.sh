#!/usr/bin/env bash
# Runs the fresh-process and frame cases of the scale table against their peers, in one run so
# the ratios share the machine's conditions:
#   info      `quarnel info` vs `assimp info` on generated 1M- and 10M-face binary PLY files
#             (wall seconds and peak resident memory of each process, via /usr/bin/time)
#   frame     "Gourad" frame at 1520 x 1008 (bench/render_frame mode 2) vs the OpenGL peer's
#             Gouraud shader, and "Real Phong" (mode 15, 100k and 1M) vs its per-pixel Phong
#             shader (bench/gl_peer, Mesa llvmpipe) at 100k, 1M, 10M faces; each size with back
#             faces drawn on both sides (the workbench's "backface culling" starts off) and
#             with both culling them
# The PLY files are generated into a temporary directory and removed at the end.
#
#   bench/compare_peers.sh [--repeat N] [--sizes "100k 1M 10M"] [--only info|frame]
#                          [--no-install] [--build DIR] [--cpus LIST|all]
#
# The targets are for a two-core machine: on a machine with more processors the whole run is
# pinned to the first two the script may use (llvmpipe would otherwise start a thread per
# processor, and the workbench's frame jobs are sized for two). --cpus LIST pins it to the
# processors of LIST (as taskset -c takes them), --cpus all runs it unpinned.
#
# Peers that are missing are skipped with a note: assimp-utils is installed when the script runs
# as root (unless --no-install); gl_peer is built only where the EGL / GLES development packages
# are present (libegl-dev, libgles-dev).
set -euo pipefail

args=("$@")
cpus=""
repeat=3
sizes="100k 1M 10M"
only=""
install=1
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/bench"
while [ $# -gt 0 ]; do
  case "$1" in
    --repeat) repeat="$2"; shift 2 ;;
    --sizes) sizes="$2"; shift 2 ;;
    --only) only="$2"; shift 2 ;;
    --no-install) install=0; shift ;;
    --build) build="$2"; shift 2 ;;
    --cpus) cpus="$2"; shift 2 ;;
    -h|--help) sed -n 2,23p "$0"; exit 0 ;;
    *) echo "compare_peers: unknown option $1" >&2; exit 2 ;;
  esac
done

if [ -z "${QUARNEL_PEERS_PINNED:-}" ] && [ "$cpus" != all ]; then
  if [ -z "$cpus" ] && [ "$(nproc)" -gt 2 ]; then
    cpus="$(python3 -c 'import os; print(",".join(str(c) for c in sorted(os.sched_getaffinity(0))[:2]))')"
  fi
  if [ -n "$cpus" ]; then
    QUARNEL_PEERS_PINNED="$cpus of $(nproc)" exec taskset -c "$cpus" "$0" "${args[@]}"
  fi
fi

if [ "$install" = 1 ] && ! command -v assimp >/dev/null && [ "$(id -u)" -eq 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    assimp-utils libegl-dev libgles-dev >/dev/null || echo "(could not install the peers)"
fi

export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}" CCACHE_NOHASHDIR=1
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARNEL_BENCH=ON \
  "${launcher[@]}" >/dev/null
targets=(quarnel render_frame make_torus_ply)
grep -q '^build gl_peer' "$build/build.ninja" 2>/dev/null && targets+=(gl_peer)
cmake --build "$build" -j2 --target "${targets[@]}" >/dev/null

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
pinned=""
[ -n "${QUARNEL_PEERS_PINNED:-}" ] && pinned=" (pinned to processors ${QUARNEL_PEERS_PINNED})"
echo "# $(date -u '+%F %T') UTC, $(nproc) cores$pinned, load average $(cut -d' ' -f1-3 /proc/loadavg)"

# Prints "seconds peakKiB" of the best (fastest) of $repeat runs of the command; "- -" when it fails.
best_run() {
  local best="" out
  for _ in $(seq "$repeat"); do
    if /usr/bin/time -f '%e %M' -o "$tmp/time" "$@" >/dev/null 2>"$tmp/err"; then
      out="$(tail -1 "$tmp/time")"
      if [ -z "$best" ] || awk -v a="${out%% *}" -v b="${best%% *}" 'BEGIN{exit !(a<b)}'; then
        best="$out"
      fi
    else
      echo "- -"; return
    fi
  done
  echo "$best"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN{ if (a=="-" || b=="-" || b==0) print "-"; else printf "%.3f", a/b }'; }

if [ -z "$only" ] || [ "$only" = info ]; then
  echo
  echo "| info, fresh process | quarnel s | quarnel MiB | assimp s | assimp MiB | ratio |"
  echo "|---|---|---|---|---|---|"
  for size in $sizes; do
    [ "$size" = 100k ] && continue
    ply="$tmp/torus_$size.ply"
    "$build/make_torus_ply" "$size" "$ply"
    read -r qs qk <<<"$(best_run "$build/quarnel" info "$ply")"
    if command -v assimp >/dev/null; then
      # assimp takes minutes on the largest file: one run is enough there.
      if [ "$size" = 10M ]; then r="$repeat"; repeat=1; fi
      read -r as ak <<<"$(best_run assimp info "$ply")"
      [ "$size" = 10M ] && repeat="$r"
    else
      as="-"; ak="-"
    fi
    mib() { [ "$1" = - ] && echo - || awk -v k="$1" 'BEGIN{printf "%.0f", k/1024}'; }
    echo "| $size faces | $qs | $(mib "$qk") | $as | $(mib "$ak") | $(ratio "$qs" "$as") |"
    rm -f "$ply"
  done
fi

# Median of the numbers given as arguments ("-" when there are none).
median() { python3 -c 'import statistics, sys; v = [float(a) for a in sys.argv[1:]]; print("%.2f" % statistics.median(v) if v else "-")' "$@"; }

# Median wall milliseconds of RenderFrame in display mode $1 on torus index $2, with back-face
# culling when $3 is "on" ("-" when the benchmark has no such case).
quarnel_frame() {
  local name=RenderMode
  [ "${3:-off}" = on ] && name=RenderModeCulled
  "$build/render_frame" --benchmark_filter="^$name/$1/$2/" \
    --benchmark_repetitions="$repeat" --benchmark_format=json >"$tmp/frame.json" 2>/dev/null
  python3 -c '
import json, statistics, sys
runs = [b for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("run_type") == "iteration"]
print("%.2f" % statistics.median(b["real_time"] for b in runs) if runs else "-")' "$tmp/frame.json"
}

if [ -z "$only" ] || [ "$only" = frame ]; then
  echo
  echo "| frame 1520 x 1008 | back faces | quarnel Gouraud ms | llvmpipe gouraud ms | ratio | quarnel Phong (mode 15) ms | llvmpipe phong ms | ratio |"
  echo "|---|---|---|---|---|---|---|---|"
  for size in $sizes; do
    case "$size" in 100k) index=0 ;; 1M) index=1 ;; 10M) index=2 ;; *) continue ;; esac
    for culling in off on; do
      q="$(quarnel_frame 2 "$index" "$culling")"
      qp="-"
      [ "$index" != 2 ] && qp="$(quarnel_frame 15 "$index" "$culling")"
      peer=("$build/gl_peer" --torus "$size")
      [ "$culling" = on ] && peer+=(--cull)
      gs=(); ps=()
      if [ -x "$build/gl_peer" ]; then
        for _ in $(seq "$repeat"); do
          out="$("${peer[@]}" 2>/dev/null || true)"
          gn="$(sed -n 's/^gouraud: \([0-9.]*\) ms.*/\1/p' <<<"$out")"
          pn="$(sed -n 's/^phong: \([0-9.]*\) ms.*/\1/p' <<<"$out")"
          [ -n "$gn" ] && gs+=("$gn")
          [ -n "$pn" ] && ps+=("$pn")
        done
      fi
      g="$(median "${gs[@]}")"; p="$(median "${ps[@]}")"
      shown=drawn
      [ "$culling" = on ] && shown=culled
      echo "| $size faces | $shown | $q | $g | $(ratio "$q" "$g") | $qp | $p | $(ratio "$qp" "$p") |"
    done
  done
fi
echo
echo "(info: best of $repeat runs; frames: median of $repeat runs each; wall-clock time)"
