# Writes a text as Notepad reads it right: CR LF line ends and, with BOM set,
# UTF-8 with a byte order mark. The source is stored with LF line ends.
#   cmake -DSOURCE=in -DTARGET=out [-DBOM=ON] -P notepad-text.cmake
file(READ "${SOURCE}" text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
if(BOM)
  string(ASCII 239 187 191 bom)
  string(REGEX REPLACE "^${bom}" "" text "${text}")
  set(text "${bom}${text}")
endif()
file(WRITE "${TARGET}" "${text}")
