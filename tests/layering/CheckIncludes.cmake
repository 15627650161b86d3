# cmake -DSOURCE_DIR=... -P CheckIncludes.cmake
# Fails when an engine header or any game file includes a system library that
# the engine keeps private (SDL, SQLite, fontconfig) or JNI.
set(FORBIDDEN "#[ \t]*include[ \t]*[<\"](SDL[^>\"]*|sqlite3\\.h|fontconfig/[^>\"]*|jni\\.h)[>\"]")
file(GLOB_RECURSE ENGINE_HEADERS ${SOURCE_DIR}/engine/*.h)
list(FILTER ENGINE_HEADERS EXCLUDE REGEX "/engine/host/jni/")
file(GLOB_RECURSE GAME_FILES ${SOURCE_DIR}/game/*.h ${SOURCE_DIR}/game/*.cpp)
set(found "")
foreach(file IN LISTS ENGINE_HEADERS GAME_FILES)
  file(STRINGS ${file} lines REGEX "${FORBIDDEN}")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
    string(APPEND found "  ${name}: ${line}\n")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "includes that break the layering:\n${found}")
endif()
