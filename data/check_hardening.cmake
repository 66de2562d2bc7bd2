# SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package from the build tree and has hardening-check (devscripts) examine the
# program in it, as installed: stack protector, fortified functions, PIE, read-only relocations,
# immediate binding and control-flow protection must all be found. Its report is printed for the
# record. Run with cmake -P; CPACK (the cpack program), BUILD_DIR, WORK_DIR and CXX_COMPILER are
# given on the command line.
#
# A program is marked as control-flow protected (the x86 feature note IBT, SHSTK) only when every
# object linked into it is, the C library's start files too. Neither Debian 12's nor Debian 13's
# are, so no program of theirs is marked, however it is compiled; where the start files lack the
# note, hardening-check is told not to require it, and says so in its report ("ignored").
foreach(var CPACK BUILD_DIR WORK_DIR CXX_COMPILER)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

find_program(HARDENING_CHECK hardening-check REQUIRED)
find_program(DPKG_DEB dpkg-deb REQUIRED)
find_program(READELF readelf REQUIRED)

set(hardening_options)
execute_process(COMMAND ${CXX_COMPILER} -print-file-name=Scrt1.o
    OUTPUT_VARIABLE start_file OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${READELF} -n ${start_file} OUTPUT_VARIABLE notes COMMAND_ERROR_IS_FATAL ANY)
if(NOT notes MATCHES "x86 feature: IBT, SHSTK")
    list(APPEND hardening_options --nocfprotection)
    message(STATUS "${start_file} is not marked for control-flow protection: "
        "no program linked with it can be")
endif()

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
