# One test for each test class of the Python test modules that match GLOB,
# found from the files when configuring (find_test_classes.py), and found
# again whenever one of them changes:
#   add_python_test_classes(prefix GLOB pattern WORKING_DIRECTORY dir
#                           [SEARCH dir...] TIMEOUT seconds ENVIRONMENT var=value...)
# Each is named prefix.module.Class, so that ctest -R Class runs one class.
# SEARCH names where else the modules' imports are found.
function(add_python_test_classes prefix)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "GLOB;WORKING_DIRECTORY;TIMEOUT"
                        "SEARCH;ENVIRONMENT")
  set(finder ${PROJECT_SOURCE_DIR}/tests/find_test_classes.py)
  file(GLOB modules CONFIGURE_DEPENDS ${arg_GLOB})
  if(NOT modules)
    message(FATAL_ERROR "No test module matches ${arg_GLOB}")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${finder} ${modules})
  list(JOIN arg_SEARCH ":" search)
  execute_process(COMMAND ${Python3_EXECUTABLE} ${finder} "${search}" ${modules}
                  OUTPUT_VARIABLE classes RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "The test classes of ${arg_GLOB} could not be read")
  endif()
  string(REPLACE "\n" ";" classes "${classes}")
  foreach(class ${classes})
    add_test(NAME ${prefix}.${class} COMMAND ${Python3_EXECUTABLE} -m unittest -v ${class}
             WORKING_DIRECTORY ${arg_WORKING_DIRECTORY})
    set_tests_properties(${prefix}.${class} PROPERTIES TIMEOUT ${arg_TIMEOUT}
                         ENVIRONMENT "${arg_ENVIRONMENT}")
  endforeach()
endfunction()
