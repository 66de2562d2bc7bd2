// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up: an Exception on the way is shown once, captioned with the application title, and the
// program still ends with 0.

#include "app/startup.h"
#include "form1_fixture.h"

namespace {

TEST(StartUp, ShowsAnExceptionOnceAndReturnsZero)
{
    std::vector<MessageBoxRequest> boxes;
    setMessageBoxHook([&boxes](const MessageBoxRequest& request) {
        boxes.push_back(request);
        return IDOK;
    });

    const int exitCode = startUp([] { throw Exception("The form could not be loaded."); });
    setMessageBoxHook({});

    EXPECT_EQ(exitCode, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The form could not be loaded.");
    EXPECT_EQ(boxes[0].caption, AnsiString(kApplicationTitle));
    EXPECT_EQ(boxes[0].flags & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(Application->MainForm(), nullptr);
}

} // namespace
