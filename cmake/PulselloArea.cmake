# Source convention of every area under src/: files ending in "_win32.cpp" are thin Win32
# adapters (Windows build only); every other .cpp is portable core, built natively for the
# unit tests and unchanged into the executable. A program's entry point, "win_main_win32.cpp",
# belongs to the executable that the area's own CMakeLists.txt defines: the library keeps only
# the adapters, which the tests link too.
function(pulsello_area area)
    file(GLOB all_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    list(FILTER all_sources EXCLUDE REGEX "/win_main_win32\\.cpp$")
    set(core_sources ${all_sources})
    list(FILTER core_sources EXCLUDE REGEX "_win32\\.cpp$")
    set(win_sources ${all_sources})
    list(FILTER win_sources INCLUDE REGEX "_win32\\.cpp$")
    if(core_sources)
        pulsello_core_library(${area}_core ${core_sources})
        target_link_libraries(${area}_core PUBLIC ${ARGN})
    endif()
    if(WIN32 AND win_sources)
        add_library(${area}_win32 STATIC ${win_sources})
        target_include_directories(${area}_win32 PUBLIC ${CMAKE_SOURCE_DIR}/src)
        if(core_sources)
            target_link_libraries(${area}_win32 PUBLIC ${area}_core)
        endif()
    endif()
endfunction()
