# kvn_lazy_library(<target> SONAME <soname> SYMBOLS <file> [LINK <imported target>]):
# the C library <soname> is opened at the first call of one of its functions instead of at the
# start of every program. For each function named in <file> (one a line, # begins a comment) the
# target gets a stub of the same name that jumps through a table; the table's entries first point
# at a common entry that asks platform/os/KvnLazyLibrary for the real function (dlopen + dlsym),
# puts it in the table and jumps there with the caller's registers as they were. A function the
# code calls and the list lacks fails the link with its name: add it to the list.
#
# The stubs are x86-64 (System V) code; elsewhere the library is linked as before (LINK). The
# directory that calls this has enabled ASM.
function(kvn_lazy_library target)
    cmake_parse_arguments(ARG "" "SONAME;SYMBOLS;LINK" "" ${ARGN})
    if(NOT (CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$"))
        target_link_libraries(${target} PUBLIC ${ARG_LINK})
        return()
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARG_SYMBOLS})
    file(STRINGS ${ARG_SYMBOLS} lines)
    set(symbols "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "#.*" "" line "${line}")
        string(STRIP "${line}" line)
        if(line)
            list(APPEND symbols ${line})
        endif()
    endforeach()
    string(MAKE_C_IDENTIFIER "${ARG_SONAME}" id)
    set(id "kvn_lazy_${id}")

    set(stubs "")
    set(table "")
    set(names "")
    set(strings "")
    set(index 0)
    foreach(symbol IN LISTS symbols)
        math(EXPR offset "${index} * 8")
        string(APPEND stubs
            "    .p2align 4\n    .globl ${symbol}\n    .hidden ${symbol}\n    .type ${symbol}, @function\n"
            "${symbol}:\n    movl $${index}, %r11d\n    jmp *(${id}_table+${offset})(%rip)\n"
            "    .size ${symbol}, .-${symbol}\n")
        string(APPEND table "    .quad ${id}_entry\n")
        string(APPEND names "    .quad ${id}_name${index}\n")
        string(APPEND strings "${id}_name${index}:\n    .asciz \"${symbol}\"\n")
        math(EXPR index "${index} + 1")
    endforeach()

    # The common entry keeps every register a call may pass arguments in (the vector count of a
    # variadic call in %rax included) and leaves the stack as the caller made it.
    set(text "# Made by cmake/KvnLazyLibrary.cmake from ${ARG_SYMBOLS}: do not edit.\n"
        "    .text\n${stubs}"
        "    .p2align 4\n    .type ${id}_entry, @function\n${id}_entry:\n"
        "    pushq %rdi\n    pushq %rsi\n    pushq %rdx\n    pushq %rcx\n    pushq %r8\n    pushq %r9\n"
        "    pushq %rax\n    subq $128, %rsp\n")
    foreach(x RANGE 7)
        math(EXPR offset "${x} * 16")
        string(APPEND text "    movdqu %xmm${x}, ${offset}(%rsp)\n")
    endforeach()
    string(APPEND text "    leaq ${id}(%rip), %rdi\n    movl %r11d, %esi\n    call KvnLazyFunction@PLT\n"
        "    movq %rax, %r11\n")
    foreach(x RANGE 7)
        math(EXPR offset "${x} * 16")
        string(APPEND text "    movdqu ${offset}(%rsp), %xmm${x}\n")
    endforeach()
    string(APPEND text "    addq $128, %rsp\n    popq %rax\n    popq %r9\n    popq %r8\n    popq %rcx\n"
        "    popq %rdx\n    popq %rsi\n    popq %rdi\n    jmp *%r11\n    .size ${id}_entry, .-${id}_entry\n"
        "    .section .rodata.str1.1, \"aMS\", @progbits, 1\n${id}_soname:\n    .asciz \"${ARG_SONAME}\"\n"
        "${strings}"
        "    .section .data.rel.ro, \"aw\"\n    .p2align 3\n${id}_names:\n${names}"
        "    .data\n    .p2align 3\n${id}_table:\n${table}"
        "# struct KvnLazyLibrary { soname, names, table, count, handle }\n"
        "    .p2align 3\n    .type ${id}, @object\n${id}:\n    .quad ${id}_soname\n    .quad ${id}_names\n"
        "    .quad ${id}_table\n    .quad ${index}\n    .quad 0\n    .size ${id}, 40\n"
        "    .section .note.GNU-stack, \"\", @progbits\n")
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${id}.s)
    file(CONFIGURE OUTPUT ${output} CONTENT "${text}" @ONLY)
    # Assembled apart, without the C++ warning options of the target.
    add_library(${id} OBJECT ${output})
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${id}>)
    target_link_libraries(${target} PUBLIC ${CMAKE_DL_LIBS})
endfunction()
