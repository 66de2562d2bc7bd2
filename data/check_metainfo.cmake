# SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Validates the AppStream metainfo pedantically and checks that its newest release is the
# project's version, on its release date, and that its homepage is the project's. Run with
# cmake -P; METAINFO, VERSION, RELEASE_DATE and HOMEPAGE are given on the command line.
foreach(var METAINFO VERSION RELEASE_DATE HOMEPAGE)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

find_program(APPSTREAMCLI appstreamcli REQUIRED)
execute_process(COMMAND ${APPSTREAMCLI} validate --pedantic --no-net ${METAINFO}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
# One note stays: the id has upper-case letters, in the reverse-DNS form it is published under.
# AppStream 1.0 replaced <developer_name> by <developer>, which 0.16 (Debian 12) does not know
# yet and notes as an unknown tag.
string(REGEX MATCHALL "(^|\n)[EWIP]: [^\n]*" notes "${output}")
foreach(note ${notes})
    string(STRIP "${note}" note)
    if(NOT note MATCHES "^P: [^ ]+: cid-contains-uppercase-letter$"
            AND NOT note MATCHES "^I: [^ ]+: unknown-tag developer$")
        message(FATAL_ERROR "appstreamcli validate --pedantic: ${note}\n${output}")
    endif()
endforeach()
if(NOT result EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate --pedantic (${result}):\n${output}")
endif()

file(READ ${METAINFO} metainfo)
if(NOT metainfo MATCHES "<release version=\"([^\"]+)\" date=\"([^\"]+)\"")
    message(FATAL_ERROR "no release in ${METAINFO}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION OR NOT CMAKE_MATCH_2 STREQUAL RELEASE_DATE)
    message(FATAL_ERROR "the newest release is ${CMAKE_MATCH_1} of ${CMAKE_MATCH_2}, "
        "the project's is ${VERSION} of ${RELEASE_DATE}")
endif()
foreach(element "<project_license>GPL-3.0-or-later</project_license>"
        "<metadata_license>CC0-1.0</metadata_license>"
        "<name>The Spectrum Analysis developers</name>"
        "<url type=\"homepage\">${HOMEPAGE}</url>")
    string(FIND "${metainfo}" "${element}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${METAINFO} lacks ${element}")
    endif()
endforeach()
