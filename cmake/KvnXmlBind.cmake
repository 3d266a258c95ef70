# kvn_xmlbind(target DIR dir): the XML binding units described in dir (one <unit>.xbind each)
# become a header and a source of typed handles and description tables, written at build time by
# tools/kvn-xmlbind into the build tree and compiled into target. A folder includes a unit as
# "<folder below the source root>/<unit>_xbind.h". Call it in the directory that makes the target.
function(kvn_xmlbind target)
    cmake_parse_arguments(ARG "" "DIR" "" ${ARGN})
    file(GLOB descriptions CONFIGURE_DEPENDS ${ARG_DIR}/*.xbind)
    # A unit read from a service description ("schema") reads the schemas below the folder too.
    file(GLOB_RECURSE schemas CONFIGURE_DEPENDS ${ARG_DIR}/*.wsdl ${ARG_DIR}/*.xsd)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${ARG_DIR})
    set(out_dir ${PROJECT_BINARY_DIR}/xmlbind/${folder})
    file(MAKE_DIRECTORY ${out_dir})
    foreach(description IN LISTS descriptions)
        get_filename_component(unit ${description} NAME_WE)
        set(header ${out_dir}/${unit}_xbind.h)
        set(source ${out_dir}/${unit}_xbind.cpp)
        add_custom_command(OUTPUT ${header} ${source}
            COMMAND kvn-xmlbind ${description} ${header} ${source} ${folder}/${unit}_xbind.h
            # A unit told by its differences from another reads that one too.
            DEPENDS kvn-xmlbind ${descriptions} ${schemas}
            COMMENT "Binding ${folder}/${unit}.xbind"
            VERBATIM)
        target_sources(${target} PRIVATE ${header} ${source})
    endforeach()
    target_include_directories(${target} PUBLIC ${PROJECT_BINARY_DIR}/xmlbind)
endfunction()
