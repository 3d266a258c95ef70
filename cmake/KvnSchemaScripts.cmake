# The database scripts are applied in the order of the number each name begins with
# (platform/firebird/FbSchemaApplier), so a script whose name begins with no number has no place
# in that order: the build stops and names it, before it could travel inside the programs.
#
# kvn_check_schema_scripts(files...): stops the configuration, naming every such script.
# Also a script of its own, for the tests:
#     cmake -DKVN_SCHEMA_SCRIPTS="main/001_a.sql;main/b.sql" -P KvnSchemaScripts.cmake
function(kvn_check_schema_scripts)
    set(unnumbered)
    foreach(file IN LISTS ARGN)
        get_filename_component(name "${file}" NAME)
        if(NOT name MATCHES "^[0-9]")
            list(APPEND unnumbered "${file}")
        endif()
    endforeach()
    if(unnumbered)
        list(JOIN unnumbered "\n    " listed)
        message(FATAL_ERROR "A database script's name must begin with its number, the place it is "
            "applied in: a number above every script whose tables it touches, such as 1000 in "
            "1000_stores_returns.sql. These do not:\n    ${listed}")
    endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    kvn_check_schema_scripts(${KVN_SCHEMA_SCRIPTS})
endif()
