# SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Included by the package checks: builds the Debian package from the build tree BUILD_DIR with
# CPACK into a fresh WORK_DIR and sets `packages` to the one .deb it made; stops the check
# otherwise.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

execute_process(COMMAND ${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cpack failed (${result}):\n${output}")
endif()
file(GLOB packages ${WORK_DIR}/*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one package in ${WORK_DIR}, found: ${packages}")
endif()
