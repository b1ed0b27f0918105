# Runs the game with ARGS (a ;-list) and fails unless it exits with CODE and prints something matching MATCH.
execute_process(COMMAND ${CURBSIDE} ${ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL CODE)
  message(FATAL_ERROR "expected exit ${CODE}, found ${code}\n${out}${err}")
endif()
if(NOT "${out}${err}" MATCHES "${MATCH}")
  message(FATAL_ERROR "expected output matching \"${MATCH}\", found:\n${out}${err}")
endif()
