// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Posted messages, message boxes and exceptions escaping the program's handlers.

#include "platform/windows/message_box.h"
#include "platform/vcl/vcl.h"
#include "support/gui/desktop_font.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// The number the tests post. Dispatch throws for it when LParam is negative and otherwise just
// records it.
constexpr UINT kBlockMessage = MM_WIM_DATA;
constexpr int kMessages = 2000;

// Records what reaches Dispatch, and on which thread.
class RecordingForm : public TForm {
public:
    using TForm::TForm;

    // Records the message before it may throw, so a message whose handling fails still appears in
    // received. The base class is not called.
    void Dispatch(void* message) override
    {
        const auto* m = static_cast<TMessage*>(message);
        // Once false it stays false, so a single delivery on another thread is enough to fail the
        // check at the end.
        onGuiThread = onGuiThread && std::this_thread::get_id() == guiThread;
        received.push_back(static_cast<int>(m->WParam));
        if (m->Msg == kBlockMessage && m->LParam < 0)
            throw Exception("block " + std::to_string(m->WParam) + " failed");
    }

    std::vector<int> received;
    // Taken when the form is constructed, which makes the constructing thread the one that
    // deliveries are compared with.
    std::thread::id guiThread = std::this_thread::get_id();
    bool onGuiThread = true;
};

// Collects the boxes the platform would show.
class MessagesTest : public testing::Test {
protected:
    MessagesTest()
    {
        // Replaces real boxes with a record of each request and answers as if OK had been pressed,
        // so no test waits for a user.
        setMessageBoxHook([this](const MessageBoxRequest& request) {
            boxes.push_back(request);
            // Runs before the hook returns, that is, while the caller still sees the box as open.
            if (whileBoxIsOpen)
                whileBoxIsOpen();
            return IDOK;
        });
    }
    // The hook captures this, so it is taken out before the members it writes to are destroyed.
    ~MessagesTest() override { setMessageBoxHook({}); }

    // Posts count messages numbered from first in WParam and returns when the thread has ended, so
    // they are queued by then and successive calls keep their order. For example, (2, 1, -1) posts
    // the one message 2, which makes Dispatch throw.
    void postFromAnotherThread(int first, int count, LPARAM lParam = 0)
    {
        // The handle is read here, on the calling thread; the new thread works with a copy and
        // does not touch the form.
        HWND window = form->Handle;
        std::thread device([=] {
            for (int i = first; i < first + count; ++i)
                EXPECT_TRUE(PostMessage(window, kBlockMessage, static_cast<WPARAM>(i), lParam));
        });
        device.join();
    }

    // The numbers a matching post should deliver: range(0, 5) is 0, 1, 2, 3, 4.
    static std::vector<int> range(int first, int count)
    {
        std::vector<int> numbers;
        for (int i = first; i < first + count; ++i)
            numbers.push_back(i);
        return numbers;
    }

    std::unique_ptr<RecordingForm> form = std::make_unique<RecordingForm>(nullptr);
    std::vector<MessageBoxRequest> boxes;
    // Empty unless a test sets it; the hook checks for that before calling.
    std::function<void()> whileBoxIsOpen;
};

TEST_F(MessagesTest, MessagesFromAnotherThreadArriveInOrderOnTheGuiThread)
{
    postFromAnotherThread(0, kMessages);
    EXPECT_TRUE(form->received.empty()) << "nothing arrives before the loop runs";
    Application->ProcessMessages();
    EXPECT_EQ(form->received, range(0, kMessages));
    EXPECT_TRUE(form->onGuiThread);
}

TEST_F(MessagesTest, MessagesGoOnArrivingWhileAMessageBoxIsOpen)
{
    postFromAnotherThread(0, 100);
    std::size_t receivedInBox = 0;
    // Runs the message loop from inside the box and notes the count there, which proves that the
    // messages came before the box closed and not after.
    whileBoxIsOpen = [&] {
        Application->ProcessMessages();
        receivedInBox = form->received.size();
    };
    Application->MessageBox("About", "About Spectrum analysis", MB_OK);
    EXPECT_EQ(receivedInBox, 100u);
    EXPECT_EQ(form->received, range(0, 100));
}

TEST_F(MessagesTest, APostToAWindowThatIsGoneFails)
{
    // Kept apart from the form because the handle is used again after the form is destroyed.
    HWND window = form->Handle;
    EXPECT_TRUE(PostMessage(window, kBlockMessage, 1, 0));
    // The form goes while message 1 is still queued for it, so the loop below must not deliver to
    // a dead window.
    form.reset();
    EXPECT_FALSE(PostMessage(window, kBlockMessage, 2, 0));
    Application->ProcessMessages(); // the message queued before is dropped
    EXPECT_FALSE(PostMessage(nullptr, kBlockMessage, 3, 0));
}

TEST_F(MessagesTest, AnExceptionInAHandlerIsShownAndTheLoopGoesOn)
{
    // The box for an escaped exception takes its caption from this title.
    Application->Title = "Spectrum Analysis";
    // Five messages, 0 to 4, of which only number 2 throws. Those after it show that the loop went
    // on.
    postFromAnotherThread(0, 2);
    postFromAnotherThread(2, 1, -1);
    postFromAnotherThread(3, 2);
    Application->ProcessMessages();
    EXPECT_EQ(form->received, range(0, 5));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "block 2 failed");
    EXPECT_EQ(boxes[0].caption, AnsiString("Spectrum Analysis"));
    EXPECT_EQ(boxes[0].flags, MB_OK | MB_ICONERROR);
    EXPECT_EQ(boxes[0].owner, Application->Handle());
}

TEST_F(MessagesTest, AnExceptionInAButtonHandlerIsShown)
{
    auto* button = new TButton(form.get());
    button->OnClick = [](TObject*) { throw Exception("Start failed"); };
    // click() runs the handler at once, so the box is recorded without running the message loop.
    static_cast<QPushButton*>(button->widget())->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Start failed");
}

TEST_F(MessagesTest, MessageBoxCallsReachTheHookAsMade)
{
    MessageBoxA(Application->Handle, "Failed to start recording", nullptr, MB_ICONWARNING);
    Application->MessageBox("text", "Failed to open waveform input device.", MB_ICONWARNING);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Failed to start recording");
    // The hook sees the missing caption as it was passed; the default title is filled in by
    // createMessageBox.
    EXPECT_FALSE(boxes[0].caption.has_value());
    EXPECT_EQ(boxes[0].flags, MB_ICONWARNING);
    EXPECT_EQ(boxes[1].caption, AnsiString("Failed to open waveform input device."));
    EXPECT_EQ(boxes[1].owner, Application->Handle());
}

TEST(MessageBox, ShowsConvertedTextsTheIconAndOneOkButton)
{
    // The literal is split after \xD7 because a hex escape takes as many hex digits as follow, and
    // the 8 would become part of it. The byte must come out as U+00D7, the multiplication sign.
    const auto box = createMessageBox(Application->Handle,
        "line one\n  with \xD7"
        "8 or more",
        nullptr, MB_ICONWARNING);
    EXPECT_EQ(box->text(), QString::fromUtf16(u"line one\n  with \u00D78 or more"));
    // The title used when the caption is null.
    EXPECT_EQ(box->windowTitle(), "Error");
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    // Plain text keeps Qt from reading a message that looks like markup as rich text.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
}

// Message boxes belong to the desktop, as menus do: its font and size, not the form's face.
TEST(MessageBox, UsesTheDesktopsFont)
{
    const QFont desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    auto box = createMessageBox(Application->Handle, "text", "Caption", MB_ICONWARNING);
    EXPECT_EQ(box->font().family(), desktop.family());
    EXPECT_EQ(box->font().pointSizeF(), desktop.pointSizeF());

    // A box created while this object lives takes the new size, so the desktop font has to be
    // looked up for each box and not remembered from the first.
    const DesktopFontSize enlarged(16);
    box = createMessageBox(Application->Handle, "text", "Caption", MB_ICONWARNING);
    EXPECT_EQ(box->font().pointSize(), 16);
}

TEST(MessageBox, FlagsChooseTheIcon)
{
    struct Case {
        UINT flags;
        QMessageBox::Icon icon;
    };
    // MB_OK has no icon bits, so it stands for the case without an icon.
    for (const Case c :
        { Case { MB_OK, QMessageBox::NoIcon }, Case { MB_ICONERROR, QMessageBox::Critical },
            Case { MB_ICONWARNING, QMessageBox::Warning },
            Case { MB_ICONINFORMATION, QMessageBox::Information },
            Case { MB_ICONQUESTION, QMessageBox::Question } }) {
        const auto box
            = createMessageBox(Application->Handle, "t", "About Spectrum analysis", c.flags);
        EXPECT_EQ(box->icon(), c.icon) << c.flags;
        EXPECT_EQ(box->windowTitle(), "About Spectrum analysis");
    }
}

TEST(MessageBox, ARealBoxIsModalAndShowsItsText)
{
    // Without a hook the box runs its own loop; the test closes it from inside that loop.
    QString shownText;
    // Must be queued before the call below, which blocks. The timer fires when the box's own loop
    // starts, and by then the box is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shownText = box->text();
        box->accept();
    });
    // accept() ends the loop and gives IDOK. The bytes 93 and 94 are curly quotes in Windows-1252
    // but control characters in Latin-1, so the text shows which conversion was used.
    EXPECT_EQ(MessageBoxA(Application->Handle, "\x93quoted\x94", "Caption", MB_OK), IDOK);
    EXPECT_EQ(shownText, QString::fromUtf16(u"\u201Cquoted\u201D"));
}

} // namespace
