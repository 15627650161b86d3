# Builds the Debian package of a build tree and checks it as the archive would:
# lintian reports no error, the library dependencies were found by
# dpkg-shlibdeps, the fonts come from their packages, and the program, its
# resources, icons, desktop entry and manual page are in it.
# cmake -DBUILD_DIR=... -DOUT_DIR=... -DLINTIAN=... -P CheckPackage.cmake
file(REMOVE_RECURSE ${OUT_DIR})
file(MAKE_DIRECTORY ${OUT_DIR})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} --config ${BUILD_DIR}/CPackConfig.cmake
                        -B ${OUT_DIR}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(GLOB deb ${OUT_DIR}/*.deb)
if(NOT status EQUAL 0 OR NOT deb)
  message(FATAL_ERROR "cpack failed (${status}):\n${out}")
endif()
message(STATUS "package: ${deb}")

execute_process(COMMAND dpkg-deb --field ${deb} Depends OUTPUT_VARIABLE depends)
message(STATUS "Depends: ${depends}")
foreach(needed libc6 libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsqlite3-0 fonts-liberation2)
  if(NOT depends MATCHES "(^|, )${needed}( |,|$)")
    message(FATAL_ERROR "the package does not depend on ${needed}")
  endif()
endforeach()

execute_process(COMMAND dpkg-deb --contents ${deb} OUTPUT_VARIABLE contents)
foreach(path usr/games/brawler usr/share/brawler/table/skill.csv
             usr/share/applications/brawler.desktop usr/share/man/man6/brawler.6.gz
             usr/share/icons/hicolor/48x48/apps/brawler.png
             usr/share/icons/hicolor/128x128/apps/brawler.png
             usr/share/icons/hicolor/256x256/apps/brawler.png
             usr/share/doc/brawler/copyright)
  if(NOT contents MATCHES " \\./${path}\n")
    message(FATAL_ERROR "the package has no ${path}:\n${contents}")
  endif()
endforeach()

# The bundled fonts are the font packages' own files, linked to.
if(NOT contents MATCHES "usr/share/brawler/fonts/LiberationSans-Regular.ttf -> [^\n]*/liberation2/")
  message(FATAL_ERROR "the package carries its own copy of the fonts:\n${contents}")
endif()

# Every tag lintian finds is printed; errors fail the check.
# lintian leaves its ELF cache file in TMPDIR: it gets a folder of the check's own.
file(MAKE_DIRECTORY ${OUT_DIR}/tmp)
execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${OUT_DIR}/tmp
                        ${LINTIAN} --fail-on error ${deb}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "lintian:\n${out}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lintian reports errors (${status}):\n${out}${err}")
endif()
file(REMOVE_RECURSE ${OUT_DIR})
