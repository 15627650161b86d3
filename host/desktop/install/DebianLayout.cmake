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
