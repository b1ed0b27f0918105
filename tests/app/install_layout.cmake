# Installs the build into PREFIX and plays the installed game from another working directory, with no
# CURBSIDE_ASSETS: scenes, prefabs, vehicle tuning and sounds must all be found beside the binary.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE code OUTPUT_QUIET)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${code})")
endif()
set(ENV{CURBSIDE_ASSETS} "")
file(MAKE_DIRECTORY ${PREFIX}/elsewhere)
execute_process(COMMAND ${PREFIX}/bin/curbside check-scenes WORKING_DIRECTORY ${PREFIX}/elsewhere
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR NOT out MATCHES "share/curbside/assets is valid")
  message(FATAL_ERROR "installed check-scenes: ${code}\n${out}${err}")
endif()
execute_process(COMMAND ${PREFIX}/bin/curbside --headless --scene Level1 --frames 30 --prefs ${PREFIX}/prefs.db
  WORKING_DIRECTORY ${PREFIX}/elsewhere RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0 OR "${out}${err}" MATCHES "vehicle tuning: cannot open|no sound clip")
  message(FATAL_ERROR "installed game from another folder: ${code}\n${out}${err}")
endif()
