# The runner's default run and its argument errors.
execute_process(COMMAND ${RUDEZA} --prefs ${CMAKE_CURRENT_BINARY_DIR}/smoke-prefs.db --seconds 5
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "default run failed (${rc}): ${err}")
endif()
string(FIND "${out}" "scene " found)
if(found EQUAL -1)
  message(FATAL_ERROR "no scene line in the trace:\n${out}")
endif()
execute_process(COMMAND ${RUDEZA} --bogus RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 2)
  message(FATAL_ERROR "--bogus should exit 2, got ${rc}")
endif()
