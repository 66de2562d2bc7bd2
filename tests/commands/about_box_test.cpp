// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The About box as the window shows it.

#include "window_helpers.h"

#include "app/about.h"
#include "platform/windows/message_box.h"
#include "support/gui/desktop_font.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>

#include <algorithm>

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

// The box shows the text in the desktop's font; at the sizes desktops use, its 19 lines stay 19
// lines: the label is as wide as the widest of them, and tall enough for all.
TEST(AboutBoxLayout, KeepsItsNineteenLinesAtCommonDesktopFontSizes)
{
    constexpr int kLines = 19;
    for (const int points : { 9, 10, 11, 12 }) {
        const DesktopFontSize desktop(points);
        const auto box = createMessageBox(Application->Handle, aboutText(), kAboutCaption, MB_OK);
        box->show();
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->font().pointSize(), points);
        const QFontMetrics metrics(label->font());
        const QStringList lines = label->text().split(QLatin1Char('\n'));
        EXPECT_EQ(lines.size(), kLines);
        int widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, metrics.horizontalAdvance(line));
        EXPECT_GE(label->contentsRect().width(), widest) << points << " pt";
        EXPECT_GE(label->contentsRect().height(), kLines * metrics.height()) << points << " pt";
        box->hide();
    }
}

} // namespace
