# The changelog's newest entry is the one home of the version and the release
# date: the manual pages and the Windows README name them as it does, and no
# build configures where project(VERSION) names another version.
#   RELEASE_VERSION  1.0.0
#   RELEASE_DATE     2026-12-22, the day its signature line names
file(READ "${CMAKE_CURRENT_LIST_DIR}/changelog" changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${CMAKE_CURRENT_LIST_DIR}/changelog")
if(NOT changelog MATCHES "^complex-calculator \\(([^)]*)\\) ")
  message(FATAL_ERROR "packaging/changelog does not start with an entry")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/changelog has no entry for version ${PROJECT_VERSION} on top")
endif()
set(RELEASE_VERSION "${PROJECT_VERSION}")

# The first signature line, " -- name <address>  Tue, 22 Dec 2026 05:30:00 +0000".
if(NOT changelog MATCHES "\n -- [^\n]*  [A-Z][a-z][a-z], ([0-9]?[0-9]) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "packaging/changelog's newest entry has no signature line with a date")
endif()
set(day "${CMAKE_MATCH_1}")
set(year "${CMAKE_MATCH_3}")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months "${CMAKE_MATCH_2}" month)
if(month LESS 0)
  message(FATAL_ERROR "packaging/changelog's newest entry names no month: ${CMAKE_MATCH_2}")
endif()
math(EXPR month "${month} + 1")
foreach(part day month)
  if(${part} MATCHES "^[0-9]$")
    set(${part} "0${${part}}")
  endif()
endforeach()
set(RELEASE_DATE "${year}-${month}-${day}")
