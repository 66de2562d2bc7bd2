# Builds the Debian package from the build tree and checks it: its control data (the library
# dependencies that dpkg-shlibdeps found in the binary) and what it puts on a system, unpacked
# into a temporary root with dpkg -x. Run with cmake -P; CPACK (the cpack program), BUILD_DIR,
# WORK_DIR and APP_ID are given on the command line.
foreach(var CPACK BUILD_DIR WORK_DIR APP_ID)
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

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

run(${CPACK} -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${WORK_DIR})
file(GLOB packages ${WORK_DIR}/*.deb)
list(LENGTH packages count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one package in ${WORK_DIR}, found: ${packages}")
endif()

run(dpkg-deb --field ${packages} Package)
if(NOT output STREQUAL "spectrum-analysis\n")
    message(FATAL_ERROR "package name: ${output}")
endif()
# The libraries the binary links must be dependencies; the plugins Qt loads and the window's font
# are named by hand.
run(dpkg-deb --field ${packages} Depends)
foreach(dependency libc6 libstdc\\+\\+6 libpulse0 libqt6core6 libqt6gui6 libqt6widgets6
        qt6-qpa-plugins fonts-liberation)
    if(NOT output MATCHES "(^|, )${dependency}( |,|\n)")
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

file(REMOVE_RECURSE ${WORK_DIR})
