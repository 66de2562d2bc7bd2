// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What a panel shows on an X11 screen, where drawing through a device context goes onto the
// window past Qt's backing store: the drawing at once, and, after another window has covered the
// panel and gone, the panel as its surface is, with what was drawn while it was covered. All of it
// also when the panel, or a control holding it, has a native window of its own, as every widget
// has with QT_USE_NATIVE_WINDOWS=1: the pixels must go onto that window, not under it.

#include "panel_screen.h"
#include "platform/gdi/gdi.h"
#include "platform/vcl/vcl.h"
#include "support/gui/process_messages_until.h"

#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <random>

namespace {

using namespace std::chrono_literals;

// The X server maps and exposes windows within milliseconds; the limit only ends a failed wait.
constexpr std::chrono::milliseconds kWindowSystemLimit = 5s;

constexpr int kPanelWidth = 300;
constexpr int kPanelHeight = 200;
constexpr int kLineCount = 12;
constexpr int kLineSpacing = 25;

bool exposed(const QWidget& widget)
{
    const QWindow* window = widget.window()->windowHandle();
    return window && window->isExposed();
}

// Which widget, if any, below the form has a native window of its own.
enum class NativeWindow { None, Panel, Holder };

// A shown form holding one white panel without a bevel, exposed on the X server. The panel sits
// in a holder, a bare panel of the form's size.
class X11PanelTest : public testing::TestWithParam<NativeWindow> {
protected:
    X11PanelTest()
    {
        form->Left = 40;
        form->Top = 40;
        form->ClientWidth = 400;
        form->ClientHeight = 300;
        holder->Parent = form.get();
        holder->Width = form->ClientWidth;
        holder->Height = form->ClientHeight;
        holder->BevelOuter = bvNone;
        panel->Parent = holder;
        panel->Left = 20;
        panel->Top = 30;
        panel->Width = kPanelWidth;
        panel->Height = kPanelHeight;
        panel->BevelOuter = bvNone;
        panel->Color = clWhite;
        if (GetParam() == NativeWindow::Panel)
            panel->widget()->setAttribute(Qt::WA_NativeWindow);
        else if (GetParam() == NativeWindow::Holder)
            holder->widget()->setAttribute(Qt::WA_NativeWindow);
        form->Show();
        EXPECT_TRUE(
            processMessagesUntil([this] { return exposed(*panel->widget()); }, kWindowSystemLimit));
        Application->ProcessMessages();
    }

    // Lines across the whole panel, top to bottom, starting `shift` pixels right of the last set.
    void drawLines(int shift)
    {
        HDC dc = GetDC(panel->Handle);
        for (int i = 0; i < kLineCount; ++i) {
            MoveToEx(dc, shift + i * kLineSpacing, 0, nullptr);
            LineTo(dc, kPanelWidth - shift - i * kLineSpacing, kPanelHeight);
        }
        ReleaseDC(panel->Handle, dc);
    }

    // A window of the same program over the middle of the panel, shown and exposed.
    std::unique_ptr<QWidget> coverThePanel() const
    {
        const QWidget& widget = *panel->widget();
        auto cover = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
        cover->setGeometry(QRect(widget.mapToGlobal(QPoint(kPanelWidth / 4, kPanelHeight / 4)),
            QSize(kPanelWidth / 2, kPanelHeight / 2)));
        cover->show();
        EXPECT_TRUE(processMessagesUntil([&cover] { return exposed(*cover); }, kWindowSystemLimit));
        return cover;
    }

    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TPanel* holder = new TPanel(form.get());
    TPanel* panel = new TPanel(form.get());
};

TEST_P(X11PanelTest, DrawingShowsOnTheScreenAsSoonAsTheDeviceContextIsReleased)
{
    drawLines(0);
    EXPECT_NE(panel->surface().pixel(kPanelWidth / 2, kPanelHeight / 2), ColorToRGB(clWhite));
    EXPECT_EQ(firstDifferenceFromSurface(*panel), "");
}

// Only what can have changed goes to the window; over many rounds of erasures, fills and
// polylines, the screen must still hold exactly the surface's pixels. Once with the events handled
// between rounds, as the program does between blocks: on a server with MIT-SHM the rounds then go
// through the shared segment. Once without: all but the first go through the socket, the server
// not yet known to have read the segment.
TEST_P(X11PanelTest, AfterEveryReleaseTheScreenShowsTheSurface)
{
    constexpr int kRounds = 150;
    for (const bool eventsHandled : { true, false }) {
        std::mt19937 random(11);
        for (int round = 0; round < kRounds; ++round) {
            drawRandomRound(*panel, random);
            ASSERT_EQ(firstDifferenceFromSurface(*panel), "")
                << "round " << round << (eventsHandled ? "" : ", events not handled");
            if (eventsHandled)
                Application->ProcessMessages();
        }
    }
}

TEST_P(X11PanelTest, UncoveredPanelShowsItsDrawingAndWhatWasDrawnWhileCovered)
{
    drawLines(0);
    auto cover = coverThePanel();
    drawLines(kLineSpacing / 2);
    cover->hide();
    EXPECT_TRUE(processMessagesUntil(
        [this] { return firstDifferenceFromSurface(*panel).empty(); }, kWindowSystemLimit))
        << firstDifferenceFromSurface(*panel);
}

TEST_P(X11PanelTest, RepaintShowsTheBackgroundOnTheScreen)
{
    drawLines(0);
    panel->Repaint();
    EXPECT_EQ(panel->surface().pixel(kPanelWidth / 2, kPanelHeight / 2), ColorToRGB(clWhite));
    EXPECT_EQ(firstDifferenceFromSurface(*panel), "");
}

std::string nameOf(const ::testing::TestParamInfo<NativeWindow>& run)
{
    switch (run.param) {
    case NativeWindow::Panel:
        return "NativePanel";
    case NativeWindow::Holder:
        return "NativeHolder";
    case NativeWindow::None:
        break;
    }
    return "OnlyTheForm";
}

INSTANTIATE_TEST_SUITE_P(Window, X11PanelTest,
    ::testing::Values(NativeWindow::None, NativeWindow::Panel, NativeWindow::Holder), nameOf);

} // namespace
