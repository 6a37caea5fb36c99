# The include edges between the source folders, each with its count. Fails
# when platform/ includes game code, when shell/, at the bottom of the game,
# includes another game folder, or when the game (or an interface header of
# platform/) includes a headless-only header of platform/headless/, which only
# the backend, app/, the tests and the benchmarks use.
cmake_minimum_required(VERSION 3.25)
set(folders platform shell gameplay missions frontend services scenes app)

set(edges "")
set(faults "")
set(headless_faults "")
set(game_folders shell gameplay missions frontend services scenes)
foreach(from ${folders})
  file(GLOB_RECURSE sources ${SOURCE_DIR}/${from}/*.h ${SOURCE_DIR}/${from}/*.hpp
       ${SOURCE_DIR}/${from}/*.cpp)
  if(NOT sources)
    message(FATAL_ERROR "no sources in ${SOURCE_DIR}/${from}")
  endif()
  foreach(source ${sources})
    file(RELATIVE_PATH where ${SOURCE_DIR} ${source})
    if(from IN_LIST game_folders OR where MATCHES "^platform/[^/]+\\.h$")
      file(STRINGS ${source} headless REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]platform/headless/")
      foreach(line ${headless})
        string(STRIP "${line}" line)
        list(APPEND headless_faults "  ${where}: ${line}")
      endforeach()
    endif()
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][a-z_]+/")
    foreach(line ${lines})
      string(REGEX REPLACE "^[^\"<]*[\"<]([a-z_]+)/.*" "\\1" to "${line}")
      if(to STREQUAL from OR NOT to IN_LIST folders)
        continue()
      endif()
      if(NOT DEFINED count_${from}_${to})
        set(count_${from}_${to} 0)
        list(APPEND edges "${from}|${to}")
      endif()
      math(EXPR count_${from}_${to} "${count_${from}_${to}} + 1")
      if(from STREQUAL "platform" OR (from STREQUAL "shell" AND NOT to STREQUAL "platform"))
        string(STRIP "${line}" line)
        list(APPEND faults "  ${where}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

list(SORT edges)
foreach(edge ${edges})
  string(REPLACE "|" ";" ends "${edge}")
  list(GET ends 0 from)
  list(GET ends 1 to)
  message("${from} -> ${to} (${count_${from}_${to}})")
endforeach()

if(faults)
  list(JOIN faults "\n" faults)
  message(FATAL_ERROR
    "platform/ includes only platform/, and shell/ only platform/ and shell/:\n${faults}")
endif()

if(headless_faults)
  list(JOIN headless_faults "\n" headless_faults)
  message(FATAL_ERROR
    "the game and platform/'s interface headers include no platform/headless/ header:\n"
    "${headless_faults}")
endif()
