# The table of suites (tools/suites.table) read into arrays, for the scripts
# that source this file from the source tree: suite_names, suite_builds,
# suite_needs, suite_commands and suite_proves, one entry a row, in the
# table's order; suite_locks, each row's needs but root, sorted, each once
# (what tools/test locks); and suite_packages, what each needs installed
# (tools/suites.packages), its groups spelt out.
suite_names=() suite_builds=() suite_needs=() suite_locks=() suite_commands=() suite_proves=() suite_packages=()
trim() { local text=${1#"${1%%[![:space:]]*}"}; printf '%s' "${text%"${text##*[![:space:]]}"}"; }
suites_fail() { echo "$*" >&2; exit 1; }

# The command is all between the third '|' and the last, so that it may hold
# '|' itself. The last line is read too where it has no line end.
while IFS= read -r row || [[ -n $row ]]; do
  [[ $row =~ ^[[:space:]]*(#|$) ]] && continue
  IFS='|' read -r name build needs rest <<<"$row"
  command=${rest%|*} proves=${rest##*|}
  [[ $rest == *'|'* && -n $(trim "$command") && -n $(trim "$proves") ]] ||
    suites_fail "tools/suites.table: the row '$(trim "$name")' lacks a field: name | build | needs | command | proves"
  suite_names+=("$(trim "$name")")
  suite_builds+=("$(trim "$build")")
  needs=$(trim "$needs")
  # Each need names a lock of tools/test's, a file's name.
  [[ $needs =~ ^[a-z0-9.+_\ -]*$ ]] ||
    suites_fail "tools/suites.table: the row '$(trim "$name")' has a need that is not a word of a-z, 0-9, '.+_-': $needs"
  suite_needs+=("${needs#-}")
  read -ra words <<<"${needs#-}"
  suite_locks+=("$(printf '%s\n' "${words[@]}" | sort -u | sed '/^root$/d; /^$/d' | paste -sd' ')")
  suite_commands+=("$(trim "$command")")
  suite_proves+=("$(trim "$proves")")
done <tools/suites.table

# What each suite needs, its groups (@GROUP) spelt out, every suite with its
# line and every line a suite's or a group's.
declare -A suites_needed=()
while IFS= read -r line || [[ -n $line ]]; do
  [[ $line =~ ^[[:space:]]*(#|$) ]] && continue
  [[ $line =~ ^[[:space:]]*(@?[A-Za-z0-9_.+-]+):(.*)$ ]] ||
    suites_fail "tools/suites.packages: not a line NAME: packages: $line"
  suites_needed[${BASH_REMATCH[1]}]=${BASH_REMATCH[2]}
done <tools/suites.packages
for line in "${suites_needed[@]}"; do
  for item in $line; do
    [[ $item != @* || -v suites_needed[$item] ]] || suites_fail "tools/suites.packages: there is no group $item"
  done
done
suites_spelt_out() {
  local item
  for item in $1; do
    if [[ $item == @* ]]; then suites_spelt_out "${suites_needed[$item]}"; else printf '%s ' "$item"; fi
  done
}
for name in "${suite_names[@]}"; do
  [[ -v suites_needed[$name] ]] || suites_fail "tools/suites.packages: the suite $name has no line"
  suite_packages+=("$(trim "$(suites_spelt_out "${suites_needed[$name]}")")")
done
for name in "${!suites_needed[@]}"; do
  [[ $name == @* ]] || [[ " ${suite_names[*]} " == *" $name "* ]] ||
    suites_fail "tools/suites.packages: there is no suite $name in tools/suites.table"
done
unset suites_needed row name build needs words rest command proves line item

# The row of the suite named $1, printed; fails where there is none.
suite_row() {
  local i
  for i in "${!suite_names[@]}"; do
    [[ ${suite_names[i]} == "$1" ]] && { echo "$i"; return 0; }
  done
  return 1
}
