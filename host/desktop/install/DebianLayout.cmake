# Run by CPack on the staged tree before it builds the Debian package: Debian
# keeps games in /usr/games (on every user's PATH), so the program moves there.
# Its resources stay in /usr/share/brawler, which is still ../share/brawler
# from the program's folder.
set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${staged}/bin/brawler")
  message(FATAL_ERROR "no staged program at ${staged}/bin/brawler")
endif()
file(MAKE_DIRECTORY "${staged}/games")
file(RENAME "${staged}/bin/brawler" "${staged}/games/brawler")
file(GLOB left "${staged}/bin/*")
if(NOT left)
  file(REMOVE_RECURSE "${staged}/bin")
endif()

# Fonts the resource tree bundles are, in Debian, the font packages' files:
# each becomes a relative link to the file its package installs (the same
# bytes), and the package depends on those font packages instead.
file(GLOB fonts "${staged}/share/brawler/fonts/*.tt[fc]" "${staged}/share/brawler/fonts/*.otf")
set(font_packages)
foreach(font IN LISTS fonts)
  get_filename_component(name "${font}" NAME)
  file(GLOB_RECURSE system FOLLOW_SYMLINKS "/usr/share/fonts/*/${name}")
  list(LENGTH system found)
  if(NOT found EQUAL 1)
    continue()
  endif()
  file(SHA256 "${font}" ours)
  file(SHA256 "${system}" theirs)
  execute_process(COMMAND dpkg-query --search "${system}" OUTPUT_VARIABLE owner
                  RESULT_VARIABLE status ERROR_QUIET)
  if(NOT ours STREQUAL theirs OR NOT status EQUAL 0 OR NOT owner MATCHES "^([^:, ]+): ")
    continue()
  endif()
  list(APPEND font_packages ${CMAKE_MATCH_1})
  file(RELATIVE_PATH target "${CPACK_PACKAGING_INSTALL_PREFIX}/share/brawler/fonts" "${system}")
  file(REMOVE "${font}")
  file(CREATE_LINK "${target}" "${font}" SYMBOLIC)
endforeach()
if(font_packages)
  list(REMOVE_DUPLICATES font_packages)
  list(JOIN font_packages ", " font_depends)
  if(CPACK_DEBIAN_PACKAGE_DEPENDS)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${CPACK_DEBIAN_PACKAGE_DEPENDS}, ${font_depends}")
  else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "${font_depends}")
  endif()
endif()
