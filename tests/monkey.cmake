# A short monkey on the game, from a fresh store: it fails on any broken
# invariant or on an action the game cannot take.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(script_args)
if(SCRIPT)
  file(WRITE ${WORK_DIR}/lead.script "${SCRIPT}")
  set(script_args --script ${WORK_DIR}/lead.script)
endif()
execute_process(COMMAND ${RUDEZA} --prefs ${WORK_DIR}/prefs.db --seed ${SEED} --monkey ${ACTIONS}
                        ${script_args}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  string(LENGTH "${out}" length)
  math(EXPR from "${length} - 3000")
  if(from LESS 0)
    set(from 0)
  endif()
  string(SUBSTRING "${out}" ${from} -1 tail)
  message(FATAL_ERROR "monkey seed ${SEED}: exit ${rc}\n${err}\nthe trace's end:\n${tail}")
endif()
