# SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Debian's hardening for the optimised build and the package: the stack protector,
# _FORTIFY_SOURCE, stack-clash protection, control-flow protection (amd64) or branch protection
# (arm64), and read-only relocations with immediate binding. A position-independent executable is
# what Debian's compilers build by default, so dpkg-buildflags adds nothing for it, and neither
# does this file: static libraries made position-independent by CMake would be built -fPIC,
# which keeps the compiler from inlining across the engine's functions.
# The flags are dpkg-buildflags' with every hardening feature on, so the program gets what each
# package of the release it is built on gets; where that release's dpkg has no flag for one of
# the features above (Debian 12's has none for stack clashes and control flow), or where dpkg is
# not installed at all, the flag is added here. Optimisation and debug information stay the build
# type's; _FORTIFY_SOURCE needs the optimiser, so a Debug build goes without.
set(hardening_compile_floor -D_FORTIFY_SOURCE=2 -fstack-protector-strong -fstack-clash-protection)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
    list(APPEND hardening_compile_floor -fcf-protection)
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    list(APPEND hardening_compile_floor -mbranch-protection=standard)
endif()
set(hardening_link_floor -Wl,-z,relro -Wl,-z,now)

# dpkg-buildflags' flags of one kind (CPPFLAGS, CXXFLAGS, LDFLAGS) as a list, without the
# optimisation level and debug information and without the file-name rewriting of reproducible
# builds, which would leave the debugger without absolute source paths. The flags are those of the
# Debian architecture the program is built for (dpkg_host_arch below).
function(spectrum_dpkg_buildflags kind out)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env
            "DEB_HOST_ARCH=${dpkg_host_arch}"
            "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-fixfilepath,-fixdebugpath"
            "DEB_${kind}_MAINT_STRIP=-g -O2"
            ${DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags
        OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(${out} ${flags} PARENT_SCOPE)
endfunction()

# Each flag of the floor that the list has in no form (the name before any '=' compared), added.
function(spectrum_add_missing_flags list_name)
    set(flags ${${list_name}})
    foreach(wanted ${ARGN})
        string(REGEX REPLACE "=.*" "" wanted_name "${wanted}")
        set(found FALSE)
        foreach(flag ${flags})
            string(REGEX REPLACE "=.*" "" name "${flag}")
            if(name STREQUAL wanted_name)
                set(found TRUE)
            endif()
        endforeach()
        if(NOT found)
            list(APPEND flags ${wanted})
        endif()
    endforeach()
    set(${list_name} ${flags} PARENT_SCOPE)
endfunction()

set(hardening_compile)
set(hardening_link)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(DPKG_BUILDFLAGS)
    # The architecture the compiler builds for, named by dpkg-architecture from its multiarch
    # triplet: a cross build must not get the build machine's flags, which its compiler may not
    # take (-fcf-protection on arm64). Without a triplet, the build machine's own.
    find_program(DPKG_ARCHITECTURE dpkg-architecture REQUIRED)
    set(dpkg_host_type)
    if(CMAKE_LIBRARY_ARCHITECTURE)
        set(dpkg_host_type -t${CMAKE_LIBRARY_ARCHITECTURE})
    endif()
    execute_process(
        COMMAND ${DPKG_ARCHITECTURE} ${dpkg_host_type} -qDEB_HOST_ARCH
        OUTPUT_VARIABLE dpkg_host_arch
        OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    spectrum_dpkg_buildflags(CPPFLAGS cppflags)
    spectrum_dpkg_buildflags(CXXFLAGS cxxflags)
    spectrum_dpkg_buildflags(LDFLAGS hardening_link)
    set(hardening_compile ${cppflags} ${cxxflags})
endif()
spectrum_add_missing_flags(hardening_compile ${hardening_compile_floor})
spectrum_add_missing_flags(hardening_link ${hardening_link_floor})

set(hardening_optimised "$<NOT:$<CONFIG:Debug>>")
target_compile_options(project_options INTERFACE "$<${hardening_optimised}:${hardening_compile}>")
target_link_options(project_options INTERFACE "$<${hardening_optimised}:${hardening_link}>")
message(STATUS "Hardening: ${hardening_compile} ${hardening_link}")
