# SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package from the build tree and has hardening-check (devscripts) examine the
# program in it, as installed: stack protector, fortified functions, PIE, read-only relocations,
# immediate binding, and control-flow protection where it can be had, must all be found. Its
# report is printed for the record. Run with cmake -P; CPACK (the cpack program), BUILD_DIR, WORK_DIR and CXX_COMPILER are
# given on the command line.
#
# Control-flow protection is a note in the program, x86's (IBT, SHSTK) or arm64's (BTI, PAC),
# that the linker writes only when every object linked in carries it, the C library's start files
# too. hardening-check asks for both architectures' notes (Debian 13's version; Debian 12's knows
# only x86's). Where the start files lack a note, no program linked with them can carry it, however
# it is compiled (Debian 12 and 13 on amd64 lack x86's; an amd64 program has no arm64 note at
# all), so that note is not required, and the report says "ignored".
foreach(var CPACK BUILD_DIR WORK_DIR CXX_COMPILER)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

find_program(HARDENING_CHECK hardening-check REQUIRED)
find_program(DPKG_DEB dpkg-deb REQUIRED)
find_program(READELF readelf REQUIRED)

execute_process(COMMAND ${HARDENING_CHECK} --help OUTPUT_VARIABLE checker_help)
execute_process(COMMAND ${CXX_COMPILER} -print-file-name=Scrt1.o
    OUTPUT_VARIABLE start_file OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${READELF} -n ${start_file} OUTPUT_VARIABLE notes COMMAND_ERROR_IS_FATAL ANY)
set(hardening_options)
foreach(entry "--nocfprotection=x86 feature: IBT, SHSTK"
        "--nobranchprotection=AArch64 feature: BTI, PAC")
    string(REGEX REPLACE "=.*" "" option "${entry}")
    string(REGEX REPLACE "^[^=]*=" "" note "${entry}")
    string(FIND "${checker_help}" "${option}" known)
    string(FIND "${notes}" "${note}" marked)
    if(NOT known EQUAL -1 AND marked EQUAL -1)
        list(APPEND hardening_options ${option})
        message(STATUS "${start_file} lacks the note \"${note}\": ${option}")
    endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/build_package.cmake)

set(root ${WORK_DIR}/root)
execute_process(COMMAND ${DPKG_DEB} -x ${packages} ${root} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${HARDENING_CHECK} ${hardening_options} ${root}/usr/bin/spectrum-analysis
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "hardening-check (${result}) finds the program unhardened:\n${output}${errors}")
endif()
message(STATUS "hardening-check:\n${output}")

file(REMOVE_RECURSE ${WORK_DIR})
