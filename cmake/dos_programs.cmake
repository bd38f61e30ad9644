# The DOS programs of ours, assembled with nasm: the DOS stand-in for Zembrot's tools (the
# demo's DOS folder, the tests of DOS tools in DOSBox, the benchmarks) and, for the tests,
# the sample files of every program kind. nasm is needed by the tests; without it a build
# for running DuneKite makes no DOS stand-in and says so once.
#
# Sets DUNEKITE_DOS_STAND_IN and the target dunekite_dos_stand_in that makes it, and the
# function dk_nasm_binary(); sets neither without nasm.
include_guard(GLOBAL)

find_program(DUNEKITE_NASM nasm DOC "nasm, the assembler of the DOS stand-in")
if(NOT DUNEKITE_NASM)
    if(DUNEKITE_TESTS)
        message(FATAL_ERROR "The tests need nasm for their DOS programs: "
            "'sudo apt install nasm' (tools/setup.sh installs it)")
    endif()
    message(WARNING "No nasm: this build makes no DOS stand-in for the demo. Install it with "
        "'sudo apt install nasm' (tools/setup.sh run does) and configure again.")
    return()
endif()

# A flat binary from one nasm source, with these -D definitions.
function(dk_nasm_binary output source)
    add_custom_command(OUTPUT ${output}
        COMMAND ${DUNEKITE_NASM} -f bin ${ARGN} -o ${output} ${source}
        DEPENDS ${source}
        COMMENT "Assembling ${output}")
endfunction()

set(DUNEKITE_DOS_STAND_IN ${CMAKE_BINARY_DIR}/demo/dos_stand_in.exe)
dk_nasm_binary(${DUNEKITE_DOS_STAND_IN} ${PROJECT_SOURCE_DIR}/demo/dos_stand_in.asm)
add_custom_target(dunekite_dos_stand_in ALL DEPENDS ${DUNEKITE_DOS_STAND_IN})
