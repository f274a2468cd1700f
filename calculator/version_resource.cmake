# The Windows program's version resource, made of version.rc.in into `output`:
# the project's version with 0 as the fourth number, and the licence's
# copyright line, where Properties shows them. `filename` is the program's.
function(configure_version_resource output filename)
  set(version_string ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
  file(STRINGS "${PROJECT_SOURCE_DIR}/LICENSE" copyright LIMIT_COUNT 1 REGEX "^Copyright ")
  set(original_filename ${filename})
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/version.rc.in ${output} @ONLY)
endfunction()
