// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The main() of every window test program: the application object exists for the whole run, on
// Qt's offscreen platform unless the environment chooses another (an X server, for instance).

#include "platform/vcl/application.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    constexpr int kReplace = 0;
    setenv("QT_QPA_PLATFORM", "offscreen", kReplace);
    testing::InitGoogleTest(&argc, argv);
    ApplicationScope application(argc, argv);
    return RUN_ALL_TESTS();
}
