# The Windows program's version resource made for 1.2.3, whose numbers all
# differ, so that none can stand in for another; and its strings filed under
# the translation that VarFileInfo declares, where Windows looks them up.
#   cmake -DPROJECT_SOURCE_DIR=source -DOUTPUT=file.rc -P version_resource_test.cmake
set(PROJECT_NAME complex-calculator)
set(PROJECT_DESCRIPTION "The description")
set(PROJECT_VERSION_MAJOR 1)
set(PROJECT_VERSION_MINOR 2)
set(PROJECT_VERSION_PATCH 3)
include(${PROJECT_SOURCE_DIR}/calculator/version_resource.cmake)
configure_version_resource(${OUTPUT} complex-calculator.exe)
file(READ ${OUTPUT} resource)
# Each statement on a line of its own, with single spaces.
string(REGEX REPLACE "[ \t]+" " " resource "${resource}")
string(REGEX REPLACE "\n " "\n" resource "${resource}")

if(NOT resource MATCHES "\nVALUE \"Translation\", 0x([0-9a-fA-F]+), ([0-9]+)\n")
  message(FATAL_ERROR "${OUTPUT} declares no translation")
endif()
math(EXPR language "0x${CMAKE_MATCH_1}" OUTPUT_FORMAT HEXADECIMAL)
math(EXPR code_page "${CMAKE_MATCH_2} + 0x10000" OUTPUT_FORMAT HEXADECIMAL)
math(EXPR language "${language} + 0x10000" OUTPUT_FORMAT HEXADECIMAL)
# Four hex digits of each, as the block's name has them.
string(SUBSTRING ${language} 3 4 language)
string(SUBSTRING ${code_page} 3 4 code_page)
string(TOUPPER "${language}${code_page}" translation)
if(NOT resource MATCHES "\nBLOCK \"StringFileInfo\"\nBEGIN\n(//[^\n]*\n)*BLOCK \"([0-9a-fA-F]+)\"\n")
  message(FATAL_ERROR "${OUTPUT} has no string table")
endif()
string(TOUPPER "${CMAKE_MATCH_2}" table)
if(NOT table STREQUAL translation)
  message(FATAL_ERROR "${OUTPUT} files its strings under ${table}, not under the ${translation} "
                      "that its translation declares, where Windows looks")
endif()

file(STRINGS "${PROJECT_SOURCE_DIR}/LICENSE" copyright LIMIT_COUNT 1 REGEX "^Copyright ")
set(copyright_value "VALUE \"LegalCopyright\", \"${copyright}\"")
foreach(expected
    "\nFILEVERSION 1,2,3,0\n" "\nPRODUCTVERSION 1,2,3,0\n"
    "\nVALUE \"FileVersion\", \"1.2.3.0\"\n" "\nVALUE \"ProductVersion\", \"1.2.3.0\"\n"
    "\nVALUE \"ProductName\", \"complex-calculator\"\n"
    "\nVALUE \"OriginalFilename\", \"complex-calculator.exe\"\n"
    "\nVALUE \"FileDescription\", \"The description\"\n" "\n${copyright_value}\n")
  string(FIND "${resource}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${OUTPUT} lacks:${expected}\nIt holds:\n${resource}")
  endif()
endforeach()
