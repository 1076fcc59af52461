# Run after the web link (cmake -DJS=... -DDATA=... -P): emscripten's file
# packager gives the pictures' package a random package_uuid in the game's
# script on every link, so that no two builds of the same sources were the
# same bytes. The id only names the package in a cache the game does not use;
# it becomes the package's own SHA-256, written as a UUID
file(READ ${JS} script)
file(SHA256 ${DATA} sum)
string(REGEX REPLACE "^(........)(....)(....)(....)(............).*" "\\1-\\2-\\3-\\4-\\5"
  id "${sum}")
string(REGEX REPLACE "\"package_uuid\": *\"[^\"]*\"" "\"package_uuid\":\"${id}\"" fixed "${script}")
if(NOT fixed MATCHES "\"package_uuid\":\"${id}\"")
  message(FATAL_ERROR "FixedPackageId: ${JS} names no package_uuid to fix")
endif()
if(NOT fixed STREQUAL script)
  file(WRITE ${JS} "${fixed}")
endif()
