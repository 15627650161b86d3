# cmake -DSOURCE_DIR=... -P CheckIncludes.cmake
# Fails when an engine header or any game file includes a system library that
# the engine keeps private (SDL, SQLite, fontconfig) or JNI; or when the GLES
# 2.0 renderer includes SDL, EGL (the hosts' business) or any GL header but
# GLES 2.0's own, whose entry points are all it may call.

# Appends to `found` every line of FILES (a list) that matches PATTERN.
function(find_includes pattern)
  foreach(file IN LISTS ARGN)
    file(STRINGS ${file} lines REGEX "${pattern}")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH name ${SOURCE_DIR} ${file})
      string(APPEND found "  ${name}: ${line}\n")
    endforeach()
  endforeach()
  set(found "${found}" PARENT_SCOPE)
endfunction()

set(found "")
set(FORBIDDEN "#[ \t]*include[ \t]*[<\"](SDL[^>\"]*|sqlite3\\.h|fontconfig/[^>\"]*|jni\\.h)[>\"]")
file(GLOB_RECURSE ENGINE_HEADERS ${SOURCE_DIR}/engine/*.h)
list(FILTER ENGINE_HEADERS EXCLUDE REGEX "/engine/host/jni/")
file(GLOB_RECURSE GAME_FILES ${SOURCE_DIR}/game/*.h ${SOURCE_DIR}/game/*.cpp)
find_includes("${FORBIDDEN}" ${ENGINE_HEADERS} ${GAME_FILES})
set(GL_FORBIDDEN "#[ \t]*include[ \t]*[<\"](SDL[^>\"]*|EGL/[^>\"]*|GL/[^>\"]*|GLES3/[^>\"]*|GLES2/gl2ext\\.h)[>\"]")
file(GLOB GL_FILES ${SOURCE_DIR}/engine/render/gl/*.h ${SOURCE_DIR}/engine/render/gl/*.cpp)
find_includes("${GL_FORBIDDEN}" ${GL_FILES})
if(found)
  message(FATAL_ERROR "includes that break the layering:\n${found}")
endif()
