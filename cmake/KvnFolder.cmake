# One library target per folder; sources are picked up by glob so that adding a class
# needs no edit of the build files. Tests live in any tests/ folder below the folder (the
# folder's own tests/ or a sub-folder's), one executable per folder.

set(KVN_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)

# Our code is compiled with the warnings above, as errors when KVN_WERROR is on.
function(kvn_target_warnings target)
    target_compile_options(${target} PRIVATE ${KVN_WARNINGS})
    if(KVN_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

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

# Keeps in the list only the files whose path below `dir` matches `regex`.
function(kvn_keep_below list_var dir regex)
    set(kept)
    foreach(file IN LISTS ${list_var})
        file(RELATIVE_PATH relative ${dir} ${file})
        if(relative MATCHES "${regex}")
            list(APPEND kept ${file})
        endif()
    endforeach()
    set(${list_var} ${kept} PARENT_SCOPE)
endfunction()

# The production sources of a folder: every .cpp and .h below it except tests, test stand-ins
# and the sub-folders named in EXCLUDE (which belong to another target).
function(kvn_folder_sources out_var dir)
    cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    kvn_exclude_below(sources ${dir} "^(.*/)?(tests|stand-ins)/")
    foreach(sub IN LISTS ARG_EXCLUDE)
        kvn_exclude_below(sources ${dir} "^${sub}/")
    endforeach()
    set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

# kvn_folder_library(name [DIR dir] [EXCLUDE sub ...] LINKS ...): one static library of the
# folder (the current one unless DIR is given).
function(kvn_folder_library name)
    cmake_parse_arguments(ARG "" "DIR" "LINKS;EXCLUDE" ${ARGN})
    if(NOT ARG_DIR)
        set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    kvn_folder_sources(sources ${ARG_DIR} EXCLUDE ${ARG_EXCLUDE})
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    kvn_target_warnings(${name})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# The test sources of a folder: the files directly inside every tests/ folder below it (the
# folder's own and its sub-folders'), not those of tests/stand-ins or tests/data, and not
# those of the sub-folders named in EXCLUDE.
function(kvn_folder_test_sources out_var dir)
    cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    kvn_keep_below(sources ${dir} "^(.*/)?tests/[^/]+$")
    foreach(sub IN LISTS ARG_EXCLUDE)
        kvn_exclude_below(sources ${dir} "^${sub}/")
    endforeach()
    set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

# kvn_folder_tests(name [GUI] [DIR dir] [EXCLUDE sub ...] [LIBRARY target] [SHARDS n] LINKS ...):
# builds <name>_tests from the folder's tests and registers it with CTest as one test, so that a
# suite's fixture database is made once per executable. The library tested is <name> unless
# LIBRARY names another. SHARDS splits a folder whose tests run for many minutes into n CTest
# tests <name>_1 … <name>_n, each running every n-th test in a process of its own (GoogleTest's
# sharding), so that they run side by side and each stays far from the time limit.
function(kvn_folder_tests name)
    cmake_parse_arguments(ARG "GUI" "DIR;LIBRARY;SHARDS" "LINKS;EXCLUDE" ${ARGN})
    if(NOT ARG_DIR)
        set(ARG_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    endif()
    if(NOT ARG_LIBRARY)
        set(ARG_LIBRARY ${name})
    endif()
    kvn_folder_test_sources(test_sources ${ARG_DIR} EXCLUDE ${ARG_EXCLUDE})
    if(NOT test_sources)
        return()
    endif()
    add_executable(${name}_tests ${test_sources})
    kvn_target_warnings(${name}_tests)
    # Beside the folder's other build products, wherever the build file that makes it lives.
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${ARG_DIR})
    set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${folder})
    if(ARG_GUI)
        target_link_libraries(${name}_tests PRIVATE testsupport_gui)
    else()
        target_link_libraries(${name}_tests PRIVATE testsupport_core)
    endif()
    target_link_libraries(${name}_tests PRIVATE ${ARG_LIBRARY} ${ARG_LINKS} testsupport_db GTest::gtest
        GTest::gmock)
    set(environment "QT_QPA_PLATFORM=offscreen;KVN_SOURCE_DIR=${PROJECT_SOURCE_DIR};KVN_BINARY_DIR=${PROJECT_BINARY_DIR}")
    if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
        add_test(NAME ${name} COMMAND ${name}_tests --gtest_color=no)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 1800)
        return()
    endif()
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(index RANGE ${last})
        math(EXPR number "${index} + 1")
        add_test(NAME ${name}_${number} COMMAND ${name}_tests --gtest_color=no)
        set_tests_properties(${name}_${number} PROPERTIES
            ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}"
            TIMEOUT 1800)
    endforeach()
endfunction()

# kvn_executable(name SOURCES ... LINKS ...): a program, tool or benchmark of ours.
function(kvn_executable name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    kvn_target_warnings(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS})
endfunction()

# kvn_layer_library(name FOLDERS folder ... [NESTED folder ...] LINKS ...): one static library of
# every listed folder that exists, for a layer whose folders call each other directly (one
# archive resolves calls in any direction). NESTED names folders below the listed ones that
# belong to another layer (reports/engine below reports). With no source yet the layer is an
# interface target, so that the layers above link it all the same. A listed folder with no build
# file of its own gets its tests as <folder>_tests (a "/" becomes "_"); one with a build file
# calls kvn_folder_tests(... LIBRARY name) itself.
function(kvn_layer_library name)
    cmake_parse_arguments(ARG "" "" "FOLDERS;NESTED;LINKS" ${ARGN})
    set(sources)
    set(present)
    foreach(folder IN LISTS ARG_FOLDERS)
        set(dir ${PROJECT_SOURCE_DIR}/${folder})
        if(NOT IS_DIRECTORY ${dir})
            continue()
        endif()
        kvn_nested_below(nested ${folder} ${ARG_NESTED})
        kvn_folder_sources(folder_sources ${dir} EXCLUDE ${nested})
        list(APPEND sources ${folder_sources})
        list(APPEND present ${folder})
    endforeach()
    if(sources)
        add_library(${name} STATIC ${sources})
        target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
        kvn_target_warnings(${name})
        target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    else()
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE ${ARG_LINKS})
    endif()
    foreach(folder IN LISTS present)
        if(EXISTS ${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt)
            add_subdirectory(${PROJECT_SOURCE_DIR}/${folder})
        else()
            kvn_nested_below(nested ${folder} ${ARG_NESTED})
            string(REPLACE "/" "_" test_name ${folder})
            kvn_folder_tests(${test_name} GUI DIR ${PROJECT_SOURCE_DIR}/${folder} LIBRARY ${name}
                EXCLUDE ${nested})
        endif()
    endforeach()
endfunction()

# The folders of `candidates` that lie below `folder`, as paths relative to it.
function(kvn_nested_below out_var folder)
    set(result)
    foreach(candidate IN LISTS ARGN)
        if(candidate MATCHES "^${folder}/(.+)$")
            list(APPEND result ${CMAKE_MATCH_1})
        endif()
    endforeach()
    set(${out_var} ${result} PARENT_SCOPE)
endfunction()

# kvn_extension_stand_in(name SOURCE file TESTS target PATH_MACRO macro [DEFINITIONS def ...]): a
# shared library standing in for an extension package that the tests of `target` load by name;
# they find it at the path the macro holds. Like a real package it shows only what it exports.
function(kvn_extension_stand_in name)
    cmake_parse_arguments(ARG "" "SOURCE;TESTS;PATH_MACRO" "DEFINITIONS" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCE})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    kvn_target_warnings(${name})
    target_link_libraries(${name} PRIVATE Qt6::Core)
    set_target_properties(${name} PROPERTIES CXX_VISIBILITY_PRESET hidden)
    if(ARG_DEFINITIONS)
        target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
    endif()
    add_dependencies(${ARG_TESTS} ${name})
    target_compile_definitions(${ARG_TESTS} PRIVATE ${ARG_PATH_MACRO}="$<TARGET_FILE:${name}>")
endfunction()

# kvn_part_library(name DIR dir LINKS ...): a heavy part of the programs, libkvn_<name>.so, that
# KvnPartLibrary opens by name at its first use, so that the libraries it links are not loaded at
# every start. It links nothing of ours (what it needs of our code comes through the interface the
# light code hands it) and exports only its entry points. It is built beside the programs, where
# the tests find it too, and installed to lib/kvn.
function(kvn_part_library name)
    cmake_parse_arguments(ARG "" "DIR" "LINKS" ${ARGN})
    kvn_folder_sources(sources ${ARG_DIR})
    add_library(kvn_${name} MODULE ${sources})
    target_include_directories(kvn_${name} PRIVATE ${PROJECT_SOURCE_DIR})
    kvn_target_warnings(kvn_${name})
    target_link_libraries(kvn_${name} PRIVATE ${ARG_LINKS})
    target_link_options(kvn_${name} PRIVATE -Wl,--no-undefined)
    set_target_properties(kvn_${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
        LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/programs)
    install(TARGETS kvn_${name} LIBRARY DESTINATION lib/kvn)
endfunction()
