# SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package from the build tree and has lintian check it, with its pedantic and
# informational tags shown: no error and no warning may be left. The tags that remain are
# printed for the record. Run with cmake -P; CPACK (the cpack program), BUILD_DIR and WORK_DIR
# are given on the command line.
foreach(var CPACK BUILD_DIR WORK_DIR)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

find_program(LINTIAN lintian REQUIRED)

include(${CMAKE_CURRENT_LIST_DIR}/build_package.cmake)

# lintian's own exit status follows --fail-on; the tags are read from its output as well, so
# that a tag of either level fails the test whatever lintian's defaults are.
execute_process(
    COMMAND ${LINTIAN} --fail-on error,warning --display-info --pedantic --tag-display-limit 0
        ${packages}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
string(REGEX MATCHALL "(^|\n)[EW]: [^\n]*" faults "${output}")
if(NOT result EQUAL 0 OR faults)
    message(FATAL_ERROR "lintian (${result}) reports errors or warnings:\n${output}${errors}")
endif()
message(STATUS "lintian's remaining tags:\n${output}")

file(REMOVE_RECURSE ${WORK_DIR})
