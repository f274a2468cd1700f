# Sourced by tools/build-package and tools/make-zip, which make their build
# folder afresh. fresh_build_folder NAME FOLDER removes FOLDER where it is
# missing, empty or marked as one that they made, and makes it anew with the
# mark; any other folder is refused and kept, for its files may be anyone's.
fresh_build_folder() {
  local name=$1 build=$2 mark=.made-by-tools-build-package-or-make-zip
  if [[ -e $build && ! -f $build/$mark ]] && ! rmdir "$build" 2>/dev/null; then
    echo "$name: $build is neither empty nor a build folder that tools/build-package or tools/make-zip made; name a new one" >&2
    exit 1
  fi
  rm -rf "$build"
  mkdir -p "$build"
  echo "Made by tools/$name, which removes this folder whenever it makes it afresh." >"$build/$mark"
}
