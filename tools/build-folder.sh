# Sourced by tools/build-package and tools/make-zip, which make their build
# folder afresh, and by tools/build-and-test-windows, whose zip make-zip
# makes. fresh_build_folder NAME FOLDER removes FOLDER where it is missing,
# empty or marked as one that they made, or one that they made before they
# marked theirs, and makes it anew with the mark; anything else at its path
# is refused and kept, for its files may be anyone's. refuse_unless_theirs
# NAME FOLDER refuses such a folder alone, at once, for a script that has it
# made only once much else is done.
build_folder_mark=.made-by-tools-build-package-or-make-zip
fresh_build_folder() {
  local name=$1 build=$2
  refuse_unless_theirs "$name" "$build"
  rm -rf "$build"
  mkdir -p "$build"
  echo "Made by tools/$name, which removes this folder whenever it makes it afresh." >"$build/$build_folder_mark"
}
refuse_unless_theirs() {
  local name=$1 build=$2
  if [[ -e $build && ! -f $build/$build_folder_mark ]] && ! rmdir "$build" 2>/dev/null && ! made_before_the_mark "$build"; then
    echo "$name: $build is neither empty nor a build folder that tools/build-package or tools/make-zip made; move it away, or name another folder" >&2
    exit 1
  fi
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
