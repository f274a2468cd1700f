# Writes a text as Notepad reads it right: CR LF line ends and, with BOM set,
# UTF-8 with a byte order mark. The source is stored with LF line ends.
# Given the release's version and date, it fills in @RELEASE_VERSION@ and
# @RELEASE_DATE@.
#   cmake -DSOURCE=in -DTARGET=out [-DBOM=ON] [-DRELEASE_VERSION=v -DRELEASE_DATE=d]
#         -P notepad-text.cmake
file(READ "${SOURCE}" text)
if(DEFINED RELEASE_VERSION)
  string(CONFIGURE "${text}" text @ONLY)
endif()
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
if(BOM)
  string(ASCII 239 187 191 bom)
  string(REGEX REPLACE "^${bom}" "" text "${text}")
  set(text "${bom}${text}")
endif()
file(WRITE "${TARGET}" "${text}")
