# A kept replay of a whole level must still end where it did. When it does not, the message says whether
# the level's files changed since it was recorded (record_replays.sh notes their checksums beside it) and
# how to record the kept replays again when that change was meant.
execute_process(COMMAND ${CURBSIDE} --headless --replay ${REPLAY}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(code EQUAL 0)
  return()
endif()
get_filename_component(level ${REPLAY} NAME_WE)
get_filename_component(dir ${REPLAY} DIRECTORY)
set(changed "")
if(EXISTS ${dir}/${level}.sums)
  file(STRINGS ${dir}/${level}.sums lines)
  foreach(line ${lines})
    string(REGEX MATCH "^([0-9a-f]+) +(.+)$" _ "${line}")
    set(file ${ASSETS}/${CMAKE_MATCH_2})
    set(now "")
    if(EXISTS ${file})
      file(SHA256 ${file} now)
    endif()
    if(NOT now STREQUAL CMAKE_MATCH_1)
      list(APPEND changed assets/${CMAKE_MATCH_2})
    endif()
  endforeach()
endif()
set(again "record the kept replays again: cmake --build ${BUILD} --target record_replays (and commit tests/autopilot/replays)")
if(changed)
  string(REPLACE ";" ", " changed "${changed}")
  message(FATAL_ERROR "the kept replay ${level} no longer ends where it did; changed since it was recorded: ${changed}. "
                      "If that change was meant, ${again}")
endif()
message(FATAL_ERROR "the kept replay ${level} no longer ends where it did, and the level's files are as they were "
                    "when it was recorded: the vehicle physics, the autopilot or the game's rules changed. If that was "
                    "meant, ${again}")
