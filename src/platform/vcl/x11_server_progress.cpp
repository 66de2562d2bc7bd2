// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/vcl/x11_server_progress.h"

#include <QByteArray>
#include <QGuiApplication>

#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace {

// The top bit of an event's code marks an event sent by another client.
constexpr std::uint8_t kEventCodeMask = 0x7F;

} // namespace

// Batches the flushes of one connection through Qt's event loop and learns from incoming events
// how far the server has got. However often queued() is called, one flush() is pending at a time;
// events passing the native filter move carriedOutThrough_ forward, and carriedOut() compares a
// request's number with it.
std::shared_ptr<X11ServerProgress> X11ServerProgress::of(xcb_connection_t* connection)
{
    // Holding it weakly lets the last presenter end the object and its event filter; a later call
    // then finds the pointer expired and makes a new one.
    static std::weak_ptr<X11ServerProgress> current;
    std::shared_ptr<X11ServerProgress> progress = current.lock();
    if (!progress || progress->connection_ != connection) {
        progress = std::make_shared<X11ServerProgress>(connection);
        current = progress;
    }
    return progress;
}

X11ServerProgress::X11ServerProgress(xcb_connection_t* connection)
    : connection_(connection)
{
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shm_id);
    if (extension && extension->present)
        completionEvent_ = static_cast<std::uint8_t>(extension->first_event + XCB_SHM_COMPLETION);
    qGuiApp->installNativeEventFilter(this);
}

X11ServerProgress::~X11ServerProgress()
{
    if (qGuiApp)
        qGuiApp->removeNativeEventFilter(this);
}

void X11ServerProgress::queued()
{
    if (flushQueued_)
        return;
    flushQueued_ = true;
    QMetaObject::invokeMethod(
        &flushContext_, [this] { flush(); }, Qt::QueuedConnection);
}

void X11ServerProgress::flush()
{
    flushQueued_ = false;
    xcb_flush(connection_);
    ++flushes_;
}

bool X11ServerProgress::carriedOut(std::uint32_t sequence) const
{
    // Sequence numbers wrap: the difference tells which came first.
    return eventSeen_ && static_cast<std::int32_t>(carriedOutThrough_ - sequence) >= 0;
}

bool X11ServerProgress::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The signed difference survives wrapping: 2 after 0xFFFFFFFE gives 4, so the mark moves on,
    // while an older number gives a negative result and leaves it.
    if (!eventSeen_ || static_cast<std::int32_t>(event->full_sequence - carriedOutThrough_) > 0)
        carriedOutThrough_ = event->full_sequence;
    eventSeen_ = true;
    // X errors arrive with code 0, so without the zero check they would be swallowed when there is
    // no MIT-SHM.
    return completionEvent_ != 0 && (event->response_type & kEventCodeMask) == completionEvent_;
}
