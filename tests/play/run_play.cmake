# Runs one playthrough script against a fresh store; fails unless the script passes.
file(REMOVE ${PREFS} ${PREFS}-wal ${PREFS}-shm)
separate_arguments(extra UNIX_COMMAND "${EXTRA}")
execute_process(COMMAND ${CURBSIDE} --headless --prefs ${PREFS} --seed 1 ${extra} --script ${SCRIPT}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT code EQUAL 0 OR NOT out MATCHES "script passed")
  message("${err}")
  message(FATAL_ERROR "playthrough ${SCRIPT} failed (exit ${code})")
endif()
