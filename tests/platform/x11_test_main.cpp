// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The main() of the window tests that need a real X server: each run gets a private Xvfb, which
// stops when the tests end, and the application object connects to it for the whole run, with
// nothing else of a desktop session. The server is reached the way XVFB_REACH asks, its screen
// has the depth XVFB_DEPTH asks for, and a compositing manager runs on it when X11_COMPOSITOR asks
// for one.

#include "platform/vcl/application.h"
#include "support/x11/compositing_manager.h"
#include "support/x11/xvfb_server.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

namespace {

constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;
constexpr int kReplace = 1;

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no server.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    std::string directory = (std::filesystem::temp_directory_path() / "x11-tests-XXXXXX").string();
    if (!mkdtemp(directory.data()))
        return EXIT_FAILURE;
    int result = EXIT_FAILURE;
    try {
        const XvfbServer server(directory, kScreenWidth, kScreenHeight, xvfbReachFromEnvironment(),
            xvfbDepthFromEnvironment());
        const std::unique_ptr<CompositingManager> compositor = compositorFromEnvironment()
            ? std::make_unique<CompositingManager>(directory, server.display())
            : nullptr;
        setenv("DISPLAY", server.display().c_str(), kReplace);
        setenv("QT_QPA_PLATFORM", "xcb", kReplace);
        // Nothing of the desktop the tests run on: no session bus, which Qt would otherwise look
        // for (and, without one, have started) for its accessibility and theme services.
        setenv("XDG_RUNTIME_DIR", directory.c_str(), kReplace);
        setenv(
            "DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + directory + "/no-bus").c_str(), kReplace);
        ApplicationScope application(argc, argv);
        result = RUN_ALL_TESTS();
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
    }
    std::filesystem::remove_all(directory);
    return result;
}
