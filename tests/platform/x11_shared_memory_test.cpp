// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Which way a panel's pixels go to the X server, and what that costs the socket: through a
// segment shared with a local server that offers MIT-SHM, a few words a change; through the
// socket, every pixel, where the server has no MIT-SHM or cannot share memory with the program (a
// display reached over TCP). A segment is never written while the server may still read it, and
// the segments follow the panel's size and end with the panel. The screen shows the surface
// throughout.

#include "panel_screen.h"
#include "platform/gdi/gdi.h"
#include "platform/vcl/vcl.h"
#include "platform/vcl/x11_put_connection.h"
#include "support/gui/process_messages_until.h"
#include "support/x11/xvfb_server.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// The X server maps windows and answers within milliseconds; the limit only ends a failed wait.
constexpr std::chrono::milliseconds kWindowSystemLimit = 5s;
// How long the program waits between two blocks, about.
constexpr std::chrono::milliseconds kBlockInterval = 46ms;

// Unlike the form's size, so that no segment of Qt's own is taken for the panel's.
constexpr int kPanelWidth = 300;
constexpr int kPanelHeight = 200;
constexpr int kResizedWidth = 250;
constexpr int kResizedHeight = 150;
constexpr std::size_t kBytesPerPixel = 4;
// A change put from shared memory costs a request of 40 bytes, and a flush; one through the
// socket costs its pixels. Between the two lies this bound.
constexpr std::uint64_t kFewBytes = 1024;

std::size_t surfaceBytes(int width, int height)
{
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * kBytesPerPixel;
}

// The shared mappings of the program whose length is that many bytes, rounded up to pages: the
// segments of a surface of that size.
int sharedMappingsOf(std::size_t bytes)
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t length = (bytes + page - 1) / page * page;
    std::ifstream maps("/proc/self/maps");
    int count = 0;
    for (std::string line; std::getline(maps, line);) {
        std::istringstream fields(line);
        std::string range;
        std::string permissions;
        fields >> range >> permissions;
        const std::size_t dash = range.find('-');
        const std::size_t start = std::stoull(range.substr(0, dash), nullptr, 16);
        const std::size_t end = std::stoull(range.substr(dash + 1), nullptr, 16);
        if (permissions.size() == 4 && permissions[3] == 's' && end - start == length)
            ++count;
    }
    return count;
}

// The bytes this program has handed to write calls so far, its socket to the X server among them.
std::uint64_t bytesWritten()
{
    std::ifstream io("/proc/self/io");
    for (std::string key; io >> key;) {
        std::uint64_t value = 0;
        io >> value;
        if (key == "wchar:")
            return value;
    }
    return 0;
}

// Counts the shared-memory completion events that reach Qt's connection while it lives.
class QtCompletionCount : public QAbstractNativeEventFilter {
public:
    QtCompletionCount()
    {
        auto* connection
            = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        const xcb_query_extension_reply_t* extension
            = xcb_get_extension_data(connection, &xcb_shm_id);
        if (extension && extension->present)
            completionEvent_
                = static_cast<std::uint8_t>(extension->first_event + XCB_SHM_COMPLETION);
        qGuiApp->installNativeEventFilter(this);
    }
    ~QtCompletionCount() override { qGuiApp->removeNativeEventFilter(this); }
    QtCompletionCount(const QtCompletionCount&) = delete;
    QtCompletionCount& operator=(const QtCompletionCount&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if (eventType == "xcb_generic_event_t" && completionEvent_ != 0
            && (event->response_type & kEventCodeMask) == completionEvent_)
            ++count;
        return false;
    }

    int count = 0;

private:
    // The top bit of an event's code marks an event sent by another client.
    static constexpr std::uint8_t kEventCodeMask = 0x7F;
    std::uint8_t completionEvent_ = 0;
};

bool exposed(const QWidget& widget)
{
    const QWindow* window = widget.window()->windowHandle();
    return window && window->isExposed();
}

class X11SharedMemoryTest : public testing::Test {
protected:
    X11SharedMemoryTest()
    {
        form->ClientWidth = 400;
        form->ClientHeight = 300;
        panel->Parent = form.get();
        panel->Left = 20;
        panel->Top = 30;
        panel->Width = kPanelWidth;
        panel->Height = kPanelHeight;
        panel->BevelOuter = bvNone;
        panel->Color = clWhite;
        form->Show();
        EXPECT_TRUE(
            processMessagesUntil([this] { return exposed(*panel->widget()); }, kWindowSystemLimit));
        Application->ProcessMessages();
    }

    // Fills the whole panel with a colour other than the last: every pixel changes.
    void changeEveryPixel()
    {
        const COLORREF colours[] = { RGB(255, 0, 0), RGB(0, 128, 255) };
        const RECT whole { 0, 0, panel->Width, panel->Height };
        HDC dc = GetDC(panel->Handle);
        HBRUSH brush = CreateSolidBrush(colours[fills++ % 2]);
        FillRect(dc, &whole, brush);
        DeleteObject(brush);
        ReleaseDC(panel->Handle, dc);
    }

    // Changes every pixel that many times in one go, as one block, and has them shown, as the
    // program's event loop does after a block. What that cost the socket, in bytes.
    std::uint64_t bytesToShow(int changes)
    {
        const std::uint64_t before = bytesWritten();
        for (int change = 0; change < changes; ++change)
            changeEveryPixel();
        Application->ProcessMessages();
        return bytesWritten() - before;
    }

    // A window of another depth does not store pixels as the surfaces do, and a scaled one shows
    // each of them larger: Qt shows the panels there, and the panel tests show those screens'
    // pixels.
    void SetUp() override
    {
        if (xvfbDepthFromEnvironment() != kDesktopScreenDepth || qGuiApp->devicePixelRatio() != 1.0)
            GTEST_SKIP() << "Qt shows the panels on this screen";
    }

    bool sharesMemory() const { return xvfbReachFromEnvironment() == XvfbReach::LocalSocket; }

    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    TPanel* panel = new TPanel(form.get());
    int fills = 0;
};

TEST_F(X11SharedMemoryTest, ChangeCostsTheSocketAFewWordsOnlyThroughSharedMemory)
{
    const std::uint64_t written = bytesToShow(1);
    if (sharesMemory())
        EXPECT_LT(written, kFewBytes);
    else
        EXPECT_GE(written, surfaceBytes(kPanelWidth, kPanelHeight));
    EXPECT_EQ(firstDifferenceFromSurface(*panel), "");
}

// Until the server is known to have carried out the last put from a segment it may still be
// reading it: a second change within one block goes through the socket. Block after block, with
// the events handled between them as the program does, the changes go through the segments.
TEST_F(X11SharedMemoryTest, SegmentIsNotWrittenBeforeTheServerHasReadIt)
{
    if (!sharesMemory())
        GTEST_SKIP() << "the pixels go through the socket on this display";
    EXPECT_GE(bytesToShow(2), surfaceBytes(kPanelWidth, kPanelHeight))
        << "a segment was written before the server had carried out its put";
    EXPECT_EQ(firstDifferenceFromSurface(*panel), "");
    constexpr int kBlocks = 12;
    for (int block = 0; block < kBlocks; ++block) {
        EXPECT_TRUE(
            processMessagesUntil([this] { return bytesToShow(1) < kFewBytes; }, kWindowSystemLimit))
            << "block " << block;
        EXPECT_EQ(firstDifferenceFromSurface(*panel), "") << "block " << block;
    }
}

// The server answers the shared-memory puts with completion events on the presenters' own
// connection, where they wake nobody: none of them reaches Qt's connection, whose X reader thread
// would wake the GUI thread for each between two blocks.
TEST_F(X11SharedMemoryTest, PutsAreAnsweredWhereTheyWakeNeitherQtNorTheGuiThread)
{
    if (!sharesMemory())
        GTEST_SKIP() << "the pixels go through the socket on this display";
    QtCompletionCount completions;
    constexpr int kBlocks = 12;
    int shared = 0;
    for (int block = 0; block < kBlocks; ++block) {
        shared += bytesToShow(1) < kFewBytes ? 1 : 0;
        processMessagesUntil([] { return false; }, kBlockInterval);
    }
    EXPECT_GE(shared, kBlocks - 1) << "the segments were not known to be read in time";
    EXPECT_EQ(completions.count, 0);
    EXPECT_EQ(firstDifferenceFromSurface(*panel), "");
}

// The presenters' own connection can break while Qt's lives on (the server ended that client, or
// it ran out of something): the panels then put through Qt's connection, the whole panel first.
TEST_F(X11SharedMemoryTest, PanelsPutThroughQtsConnectionOnceTheirOwnBreaks)
{
    if (!sharesMemory())
        GTEST_SKIP() << "the panels put through Qt's connection on this display";
    bytesToShow(1);
    xcb_connection_t* qt
        = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const std::shared_ptr<X11PutConnection> put = X11PutConnection::of(qt);
    xcb_connection_t* own = put->connection();
    ASSERT_NE(own, qt);
    ASSERT_EQ(shutdown(xcb_get_file_descriptor(own), SHUT_RDWR), 0);

    bytesToShow(1); // lost with the connection
    EXPECT_EQ(put->connection(), qt);
    EXPECT_GE(bytesToShow(1), surfaceBytes(kPanelWidth, kPanelHeight));
    EXPECT_EQ(firstDifferenceFromSurface(*panel), "");
}

TEST_F(X11SharedMemoryTest, SegmentFollowsThePanelsSizeAndEndsWithThePanel)
{
    const int segments = sharesMemory() ? 1 : 0;
    const std::size_t first = surfaceBytes(kPanelWidth, kPanelHeight);
    const std::size_t resized = surfaceBytes(kResizedWidth, kResizedHeight);
    ASSERT_EQ(sharedMappingsOf(first), 0);
    ASSERT_EQ(sharedMappingsOf(resized), 0);

    bytesToShow(1);
    EXPECT_EQ(sharedMappingsOf(first), segments);

    panel->Width = kResizedWidth;
    panel->Height = kResizedHeight;
    Application->ProcessMessages();
    bytesToShow(1);
    EXPECT_EQ(firstDifferenceFromSurface(*panel), "");
    EXPECT_EQ(sharedMappingsOf(first), 0);
    EXPECT_EQ(sharedMappingsOf(resized), segments);

    delete panel;
    EXPECT_EQ(sharedMappingsOf(resized), 0);
}

} // namespace
