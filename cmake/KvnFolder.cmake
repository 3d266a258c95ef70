# One library target per folder; sources are picked up by glob so that adding a class
# needs no edit of the build files. Tests live in <folder>/tests, one executable per folder.

set(KVN_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)

# Drops from the list the files whose path below `dir` matches `regex`. Only the part below the
# folder is matched: the checkout's own path may contain any name (a clone in /srv/tests/...).
function(kvn_exclude_below list_var dir regex)
    set(kept)
    foreach(file IN LISTS ${list_var})
        file(RELATIVE_PATH relative ${dir} ${file})
        if(NOT relative MATCHES "${regex}")
            list(APPEND kept ${file})
        endif()
    endforeach()
    set(${list_var} ${kept} PARENT_SCOPE)
endfunction()

function(kvn_folder_library name)
    cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    kvn_exclude_below(sources ${CMAKE_CURRENT_SOURCE_DIR} "^(.*/)?(tests|stand-ins)/")
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${KVN_WARNINGS})
    if(KVN_WERROR)
        target_compile_options(${name} PRIVATE -Werror)
    endif()
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# kvn_folder_tests(name [GUI] LINKS ...): builds <name>_tests from tests/*.cpp and registers it
# with CTest as one test, so that a suite's fixture database is made once per executable.
function(kvn_folder_tests name)
    cmake_parse_arguments(ARG "GUI" "" "LINKS" ${ARGN})
    file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h)
    if(NOT test_sources)
        return()
    endif()
    add_executable(${name}_tests ${test_sources})
    target_compile_options(${name}_tests PRIVATE ${KVN_WARNINGS})
    if(ARG_GUI)
        target_link_libraries(${name}_tests PRIVATE testsupport_gui)
    else()
        target_link_libraries(${name}_tests PRIVATE testsupport_core)
    endif()
    target_link_libraries(${name}_tests PRIVATE ${name} ${ARG_LINKS} GTest::gtest GTest::gmock)
    add_test(NAME ${name} COMMAND ${name}_tests --gtest_color=no)
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KVN_SOURCE_DIR=${PROJECT_SOURCE_DIR};KVN_BINARY_DIR=${PROJECT_BINARY_DIR}"
        TIMEOUT 1800)
endfunction()
