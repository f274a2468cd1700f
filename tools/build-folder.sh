# Sourced by tools/build-package and tools/make-zip, which make their build
# folder afresh. fresh_build_folder NAME FOLDER removes FOLDER where it is
# missing, empty or marked as one that they made, or one that they made
# before they marked theirs, and makes it anew with the mark; anything else
# at its path is refused and kept, for its files may be anyone's.
fresh_build_folder() {
  local name=$1 build=$2 mark=.made-by-tools-build-package-or-make-zip
  if [[ -e $build && ! -f $build/$mark ]] && ! rmdir "$build" 2>/dev/null && ! made_before_the_mark "$build"; then
    echo "$name: $build is neither empty nor a build folder that tools/build-package or tools/make-zip made; move it away, or name another folder" >&2
    exit 1
  fi
  rm -rf "$build"
  mkdir -p "$build"
  echo "Made by tools/$name, which removes this folder whenever it makes it afresh." >"$build/$mark"
}

# Whether the folder $1 is one that these tools made before they marked
# theirs: CMake's cache of this source tree (the current folder), whose C++
# flags map the build folder's own path away, as only they do.
made_before_the_mark() {
  local cache=$1/CMakeCache.txt
  [[ -f $cache ]] || return 1
  [[ $(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$cache") == "$PWD" ]] &&
    [[ " $(sed -n 's/^CMAKE_CXX_FLAGS:[A-Z]*=//p' "$cache") " == *" -ffile-prefix-map=$1=. "* ]]
}
