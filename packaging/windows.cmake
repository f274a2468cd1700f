# The Windows zip: unpacked anywhere, the program with the users' README and
# the licence beside it, both as text files that Notepad shows right.
function(notepad_text source target)
  add_custom_command(OUTPUT "${target}"
                     COMMAND "${CMAKE_COMMAND}" -DSOURCE=${source} -DTARGET=${target} ${ARGN}
                             -P "${CMAKE_CURRENT_SOURCE_DIR}/windows/notepad-text.cmake"
                     DEPENDS "${source}" windows/notepad-text.cmake changelog VERBATIM)
endfunction()
set(readme "${CMAKE_CURRENT_BINARY_DIR}/README.txt")
set(licence "${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt")
# The README names the version and the date of the changelog's newest entry.
notepad_text("${CMAKE_CURRENT_SOURCE_DIR}/windows/README.txt" "${readme}" -DBOM=ON
             -DRELEASE_VERSION=${RELEASE_VERSION} -DRELEASE_DATE=${RELEASE_DATE})
notepad_text("${PROJECT_SOURCE_DIR}/LICENSE" "${licence}")
add_custom_target(notepad_texts ALL DEPENDS "${readme}" "${licence}")

install(TARGETS complex-calculator RUNTIME DESTINATION .)
install(FILES "${readme}" "${licence}" DESTINATION .)
set(CPACK_GENERATOR ZIP)
