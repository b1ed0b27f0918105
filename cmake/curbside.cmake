# curbside_library(NAME SOURCES... DEPS ...): one static library per subsystem folder.
function(curbside_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# curbside_test(NAME SOURCES... DEPS ... [WINDOW]): a GoogleTest executable registered with CTest.
# WINDOW tests need a display; CI runs them under Xvfb.
function(curbside_test name)
  cmake_parse_arguments(ARG "WINDOW" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "CURBSIDE_ASSETS=${PROJECT_SOURCE_DIR}/assets;CURBSIDE_PREFS=${CMAKE_BINARY_DIR}/test-prefs-${name}.db"
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  if(ARG_WINDOW)
    set_tests_properties(${name} PROPERTIES LABELS window)
  endif()
endfunction()
