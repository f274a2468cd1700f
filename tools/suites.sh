# The table of suites (tools/suites.table) read into arrays, for the scripts
# that source this file from the source tree: suite_names, suite_builds,
# suite_commands and suite_proves, one entry a row, in the table's order.
suite_names=() suite_builds=() suite_commands=() suite_proves=()
trim() { local text=${1#"${1%%[![:space:]]*}"}; printf '%s' "${text%"${text##*[![:space:]]}"}"; }
while IFS='|' read -r name build command proves; do
  [[ $name =~ ^[[:space:]]*(#|$) ]] && continue
  if [[ -z $(trim "$command") || -z $(trim "$proves") ]]; then
    echo "tools/suites.table: the row '$(trim "$name")' lacks a field: name | build | command | proves" >&2
    exit 1
  fi
  suite_names+=("$(trim "$name")")
  suite_builds+=("$(trim "$build")")
  suite_commands+=("$(trim "$command")")
  suite_proves+=("$(trim "$proves")")
done <tools/suites.table
