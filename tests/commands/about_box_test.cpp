// The About box as the window shows it.

#include "window_helpers.h"

#include "app/about.h"

namespace {

TEST_F(Form1Test, AboutShowsTheTextWithOnlyAnOkButton)
{
    form->About1->Click();

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, AnsiString(aboutText()));
    EXPECT_EQ(boxes[0].caption, AnsiString("About Spectrum analysis"));
    EXPECT_EQ(boxes[0].flags, MB_OK);
}

// The box runs its own loop: blocks that arrive while it is open are handled, and capture goes
// on after it closes.
TEST_F(Form1Test, AboutWhileRecordingKeepsCapturing)
{
    start();
    deliverBlock();
    setMessageBoxHook([this](const MessageBoxRequest& request) {
        boxes.push_back(request);
        deliverBlock();
        return IDOK;
    });

    form->About1->Click();

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(recording(), 1);
    EXPECT_EQ(bufIndex(), 2);
    deliverBlock();
    EXPECT_EQ(bufIndex(), 3);
}

} // namespace
