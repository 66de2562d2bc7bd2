# SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs the build tree into a fresh prefix and checks what a desktop needs from it.
# Run with cmake -P; BUILD_DIR, WORK_DIR and APP_ID are given on the command line.
foreach(var BUILD_DIR WORK_DIR APP_ID)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()

set(program ${prefix}/bin/spectrum-analysis)
set(desktop_file ${prefix}/share/applications/${APP_ID}.desktop)
set(metainfo_file ${prefix}/share/metainfo/${APP_ID}.metainfo.xml)
set(icon_file ${prefix}/share/icons/hicolor/scalable/apps/${APP_ID}.svg)
foreach(file ${program} ${desktop_file} ${metainfo_file} ${icon_file})
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
execute_process(COMMAND test -x ${program} RESULT_VARIABLE not_executable)
if(not_executable)
    message(FATAL_ERROR "installed program is not executable: ${program}")
endif()

file(READ ${icon_file} icon)
if(NOT icon MATCHES "<svg[ \n]")
    message(FATAL_ERROR "the installed icon is not an SVG drawing: ${icon_file}")
endif()

# The entry names the installed program and the installed icon.
file(STRINGS ${desktop_file} exec_line REGEX "^Exec=")
file(STRINGS ${desktop_file} icon_line REGEX "^Icon=")
if(NOT exec_line STREQUAL "Exec=spectrum-analysis")
    message(FATAL_ERROR "unexpected ${exec_line} in ${desktop_file}")
endif()
if(NOT icon_line STREQUAL "Icon=${APP_ID}")
    message(FATAL_ERROR "unexpected ${icon_line} in ${desktop_file}")
endif()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
find_program(APPSTREAMCLI appstreamcli REQUIRED)
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${desktop_file}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate ${desktop_file} (${result}):\n${output}")
endif()
# validate-tree also checks that the metainfo's launchable names an installed desktop entry.
execute_process(COMMAND ${APPSTREAMCLI} validate-tree --no-net ${prefix}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate-tree ${prefix} (${result}):\n${output}")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
