# A playthrough script turned into a replay: the script runs with --record, then the recording is played
# back and must end in the same state.
file(REMOVE ${PREFS} ${PREFS}-wal ${PREFS}-shm ${RECORDING})
execute_process(COMMAND ${CURBSIDE} --headless --prefs ${PREFS} --seed 1 --scene ${SCENE} --script ${SCRIPT}
                        --record ${RECORDING}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  message("${out}${err}")
  message(FATAL_ERROR "recording ${SCRIPT} failed (exit ${code})")
endif()
execute_process(COMMAND ${CURBSIDE} --headless --replay ${RECORDING}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT code EQUAL 0)
  message("${err}")
  message(FATAL_ERROR "the replay of ${SCRIPT} did not end where the script did")
endif()
