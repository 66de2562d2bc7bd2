# SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package from the build tree and checks it: its control data (the version, the
# maintainer, the library dependencies that dpkg-shlibdeps found in the binary) and what it puts
# on a system, unpacked into a temporary root with dpkg -x: the program, the desktop files, the
# copyright file, the changelog and the manual page. Run with cmake -P; CPACK (the cpack
# program), BUILD_DIR, WORK_DIR, APP_ID, VERSION, RELEASE_DATE (YYYY-MM-DD) and HOMEPAGE are
# given on the command line.
foreach(var CPACK BUILD_DIR WORK_DIR APP_ID VERSION RELEASE_DATE HOMEPAGE)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
        ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${ARGN} failed (${result}):\n${output}")
    endif()
    set(output "${output}" PARENT_SCOPE)
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/build_package.cmake)

# Fails unless text contains every one of the strings.
function(expect_in text what)
    foreach(expected ${ARGN})
        string(FIND "${text}" "${expected}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "${what} lacks \"${expected}\":\n${text}")
        endif()
    endforeach()
endfunction()

run(dpkg-deb --field ${packages} Package)
if(NOT output STREQUAL "spectrum-analysis\n")
    message(FATAL_ERROR "package name: ${output}")
endif()
run(dpkg-deb --field ${packages} Version)
if(NOT output STREQUAL "${VERSION}\n")
    message(FATAL_ERROR "package version: ${output}, the project's is ${VERSION}")
endif()
# The maintainer is the project, at an address that belongs to no one else.
run(dpkg-deb --field ${packages} Maintainer)
string(STRIP "${output}" maintainer)
if(NOT maintainer STREQUAL "The Spectrum Analysis developers <developers@spectrum-analysis.invalid>")
    message(FATAL_ERROR "maintainer: ${maintainer}")
endif()
run(dpkg-deb --field ${packages} Homepage)
if(NOT output STREQUAL "${HOMEPAGE}\n")
    message(FATAL_ERROR "homepage: ${output}, the project's is ${HOMEPAGE}")
endif()
# The libraries the binary links must be dependencies; the plugins Qt loads and the window's font
# are named by hand. Debian 13 renamed some libraries for its 64-bit time_t (libqt6core6t64,
# libpipewire-0.3-0t64): either name is the library.
run(dpkg-deb --field ${packages} Depends)
foreach(dependency libc6 libstdc\\+\\+6 libpulse0 libpipewire-0.3-0 libqt6core6 libqt6gui6 libqt6widgets6
        qt6-qpa-plugins qt6-svg-plugins fonts-liberation)
    if(NOT output MATCHES "(^|, )${dependency}(t64)?( |,|\n)")
        message(FATAL_ERROR "Depends lacks ${dependency}: ${output}")
    endif()
endforeach()
# A sound server, and Qt's Wayland platform for Wayland desktops, are recommended.
run(dpkg-deb --field ${packages} Recommends)
foreach(recommendation pipewire-pulse qt6-wayland)
    if(NOT output MATCHES "(^|, | \\| )${recommendation}( |,|\n)")
        message(FATAL_ERROR "Recommends lacks ${recommendation}: ${output}")
    endif()
endforeach()

set(root ${WORK_DIR}/root)
run(dpkg-deb -x ${packages} ${root})
foreach(file
        usr/bin/spectrum-analysis
        usr/share/applications/${APP_ID}.desktop
        usr/share/metainfo/${APP_ID}.metainfo.xml
        usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg)
    if(NOT EXISTS ${root}/${file})
        message(FATAL_ERROR "the package does not install /${file}")
    endif()
endforeach()
run(test -x ${root}/usr/bin/spectrum-analysis)
run(appstreamcli validate-tree --no-net ${root})

# The copyright file, machine-readable: the licence of the whole package and of the libraries it
# is linked with.
set(doc ${root}/usr/share/doc/spectrum-analysis)
file(READ ${doc}/copyright copyright)
if(NOT copyright MATCHES
        "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")
    message(FATAL_ERROR "the copyright file is not in the machine-readable format:\n${copyright}")
endif()
expect_in("${copyright}" "the copyright file"
    "Files: *\nCopyright: 2026 The Spectrum Analysis developers\nLicense: GPL-3+\n"
    "/usr/share/common-licenses/GPL-3" "Qt 6" "(LGPL-3)" "libpulse" "(LGPL-2.1+)"
    "libpipewire" "(MIT)")

# The changelog, gzipped: its newest entry is this version, released on the project's date by
# the package's maintainer.
run(gzip -dc ${doc}/changelog.gz)
set(changelog "${output}")
if(NOT changelog MATCHES "^spectrum-analysis \\(([^)]+)\\) ")
    message(FATAL_ERROR "the changelog does not begin with an entry:\n${changelog}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "the newest changelog entry is ${CMAKE_MATCH_1}, the project is ${VERSION}")
endif()
string(REGEX MATCH "\n -- ([^\n]+>)  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) "
    trailer "${changelog}")
set(entry_maintainer "${CMAKE_MATCH_1}")
set(entry_date "${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4}")
string(REPLACE "-" ";" release_day "${RELEASE_DATE}")
list(GET release_day 0 year)
list(GET release_day 1 month)
list(GET release_day 2 day)
math(EXPR month_index "${month} - 1")
math(EXPR day "${day}")
set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET month_names ${month_index} month_name)
if(NOT entry_maintainer STREQUAL maintainer OR NOT entry_date STREQUAL "${day} ${month_name} ${year}")
    message(FATAL_ERROR "the newest changelog entry is not by ${maintainer} on ${RELEASE_DATE}: "
        "${trailer}")
endif()

# The manual page, gzipped, of this version: what the program does, its options, the servers it
# needs, its environment, how to pick another input, its files (none) and its exit codes.
run(gzip -dc ${root}/usr/share/man/man1/spectrum-analysis.1.gz)
expect_in("${output}" "the manual page"
    ".TH SPECTRUM-ANALYSIS 1 \"${RELEASE_DATE}\" \"spectrum-analysis ${VERSION}\""
    ".SH DESCRIPTION" ".SH OPTIONS" "\\-\\-help" "\\-\\-version" ".SH \"SOUND AND DISPLAY\""
    ".SH \"CHOOSING ANOTHER INPUT\"" ".SH ENVIRONMENT" ".B PULSE_SERVER" ".B PULSE_SOURCE"
    ".B QT_QPA_PLATFORM" ".SH FILES" ".SH \"EXIT STATUS\"")

file(REMOVE_RECURSE ${WORK_DIR})
