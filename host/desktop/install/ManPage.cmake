# Writes the manual page of brawler from its --help text, so the two cannot
# drift apart. Run at build time: cmake -DBRAWLER=exe -DOUT=brawler.6 -P ManPage.cmake
# (-DEMULATOR=... runs a cross-built program, as CMAKE_CROSSCOMPILING_EMULATOR).
execute_process(COMMAND ${EMULATOR} ${BRAWLER} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT help MATCHES "^usage: brawler")
  message(FATAL_ERROR "brawler --help failed (${status}): ${help}")
endif()

# roff: backslashes and hyphens escaped, a leading dot or quote made literal.
function(roff out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(page ".TH BRAWLER 6 \"\" \"brawler\" \"Games\"
.SH NAME
brawler \\- real-time arena brawler for nine fighters in three teams
.SH SYNOPSIS
.B brawler
[\\fIoptions\\fR]
.SH DESCRIPTION
Nine fighters in three teams of three on a 64 x 48 tile arena: punch, roll, use
skills, pick up props and eat to grow heavier, stronger and higher in level.
With a display and no option the game opens at the title screen; without one it
plays a whole battle headless and prints the result. The mouse is the single
touch; the keyboard and gamepads drive the same controls.
.SH OPTIONS
")
# Semicolons would split the list of lines: held as a marker until each line is read.
string(REPLACE ";" "<semicolon>" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
# An option: two spaces, the flag and its argument, its text after a gap; the
# text goes on in deeper indented lines. Other lines: a heading at the margin
# (another way to run the program) and a paragraph in two-space indented lines.
set(in_paragraph FALSE)
foreach(line IN LISTS lines)
  string(REPLACE "<semicolon>" ";" line "${line}")
  if(line MATCHES "^usage: " OR line STREQUAL "")
    continue()
  elseif(line MATCHES "^  (--[a-z-]+)( [^ ]+)?  +(.*)$")
    roff(flag "${CMAKE_MATCH_1}")
    roff(arg "${CMAKE_MATCH_2}")
    roff(text "${CMAKE_MATCH_3}")
    string(STRIP "${arg}" arg)
    if(NOT arg STREQUAL "")
      string(APPEND page ".TP\n.B ${flag} \\fI${arg}\\fR\n${text}\n")
    else()
      string(APPEND page ".TP\n.B ${flag}\n${text}\n")
    endif()
    set(in_paragraph FALSE)
  elseif(line MATCHES "^      +(.*)$")
    roff(text "${CMAKE_MATCH_1}")
    string(APPEND page "${text}\n")
  elseif(line MATCHES "^  (.*)$")
    roff(text "${CMAKE_MATCH_1}")
    if(NOT in_paragraph)
      string(APPEND page ".PP\n")
      set(in_paragraph TRUE)
    endif()
    string(APPEND page "${text}\n")
  else()
    roff(text "${line}")
    string(APPEND page ".SS \"${text}\"\n")
    set(in_paragraph FALSE)
  endif()
endforeach()
string(APPEND page ".SH FILES
.TP
.I \$XDG_DATA_HOME/brawler/profile.sqlite
the player's profile (default \\fI~/.local/share/brawler/\\fR)
.TP
.I ../share/brawler/
the game's resources, found from the program's own folder
.SH EXIT STATUS
0 on success, 1 when a run failed, 2 for a bad option or value (said in one line).
")
file(WRITE ${OUT} "${page}")
