# The runner as a player starts it: the default run, --help, and bad input.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(expect_rc what want got err)
  if(NOT got EQUAL want)
    message(FATAL_ERROR "${what}: want exit ${want}, got ${got}\n${err}")
  endif()
endfunction()

# No arguments: the built-in script on the default store under XDG_DATA_HOME.
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${WORK_DIR}/data ${RUDEZA}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect_rc("default run" 0 "${rc}" "${err}")
if(NOT out MATCHES "(^|\n)0\\.000 scene [^ \n]+ 0\n")
  message(FATAL_ERROR "no scene line for build index 0 in the trace:\n${out}")
endif()
if(NOT EXISTS ${WORK_DIR}/data/rudeza/prefs.db)
  message(FATAL_ERROR "the default store was not made under XDG_DATA_HOME")
endif()

# README's remote example: the default run on the example's values.
execute_process(COMMAND ${RUDEZA} --prefs ${WORK_DIR}/remote.db --remote ${REMOTE_EXAMPLE}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect_rc("default run on ${REMOTE_EXAMPLE}" 0 "${rc}" "${err}")

# Same seed, script and starting store: the same trace.
file(WRITE ${WORK_DIR}/four.script "expect-scene Splash\nwait 4\n")
foreach(n 1 2)
  file(REMOVE ${WORK_DIR}/same.db)
  execute_process(COMMAND ${RUDEZA} --prefs ${WORK_DIR}/same.db --seed 7 --script ${WORK_DIR}/four.script
                  RESULT_VARIABLE rc OUTPUT_VARIABLE same${n} ERROR_VARIABLE err)
  expect_rc("seeded run" 0 "${rc}" "${err}")
endforeach()
if(NOT same1 STREQUAL same2)
  message(FATAL_ERROR "two runs differ:\n${same1}\n---\n${same2}")
endif()

execute_process(COMMAND ${RUDEZA} --help RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect_rc("--help" 0 "${rc}" "${err}")
foreach(option --script --seconds --seed --fps --prefs --remote --offline --help)
  string(FIND "${out}" "${option}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "--help does not list ${option}:\n${out}")
  endif()
endforeach()

# Fuel and the coin spin move a step a frame: --help says so beside --fps.
if(NOT out MATCHES "fuel use and the coin spin follow the frame rate")
  message(FATAL_ERROR "--help does not say that fuel follows the frame rate:\n${out}")
endif()

execute_process(COMMAND ${RUDEZA} --bogus RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
expect_rc("--bogus" 2 "${rc}" "${err}")
if(NOT err MATCHES "--bogus")
  message(FATAL_ERROR "the error does not name the option: ${err}")
endif()

file(WRITE ${WORK_DIR}/bad.script "# fine so far\nwait 1\nfrobnicate Play\n")
execute_process(COMMAND ${RUDEZA} --prefs ${WORK_DIR}/bad.db --script ${WORK_DIR}/bad.script
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
expect_rc("bad script line" 2 "${rc}" "${err}")
if(NOT err MATCHES "bad\\.script:3:")
  message(FATAL_ERROR "the error does not name line 3: ${err}")
endif()
if(NOT out STREQUAL "")
  message(FATAL_ERROR "a script that cannot be read should not start the game:\n${out}")
endif()
