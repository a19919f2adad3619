# Helpers shared by every area's CMakeLists.txt.

# A portable core library: compiled natively for the unit tests and unchanged into
# the Windows executable.
function(pulsello_core_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC pulsello_common)
endfunction()

# A native GoogleTest executable; every case becomes its own ctest test.
function(pulsello_native_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS native)
endfunction()

# A cross-compiled GoogleTest executable, registered as one ctest test: every Wine process
# start costs time, so per-case discovery would multiply it.
function(pulsello_windows_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock GTest::gtest_main)
    add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
    # They share one screen, one keyboard focus and one foreground window, so two of them
    # typing at once would type into each other's windows.
    set_tests_properties(${name} PROPERTIES LABELS wine TIMEOUT ${ARG_TIMEOUT}
                                            RESOURCE_LOCK display
                                            WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endfunction()
