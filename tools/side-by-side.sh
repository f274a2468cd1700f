# Sourced by the suites that build for several targets: side_by_side FUNCTION
# ARG... calls FUNCTION ARG for every ARG at once, each with an equal share of
# the processors that nproc gives (OMP_THREAD_LIMIT bounds nproc), and shows
# each one's output whole, in the order given, once all have ended; it fails,
# naming those that failed, if any did.
side_by_side() {
  local function=$1 share arg i status logs=() runs=() failed=()
  shift
  share=$((($(nproc) + $# - 1) / $#))
  for arg; do
    logs+=("$(mktemp)")
    (export OMP_THREAD_LIMIT=$share && "$function" "$arg") >"${logs[-1]}" 2>&1 &
    runs+=($!)
  done
  for i in "${!runs[@]}"; do
    status=0
    wait "${runs[i]}" || status=$?
    echo "--- ${*:i+1:1}"
    cat "${logs[i]}"
    rm -f "${logs[i]}"
    ((status == 0)) || failed+=("${*:i+1:1}")
  done
  ((${#failed[@]} == 0)) || { echo "failed: ${failed[*]}" >&2; return 1; }
}
