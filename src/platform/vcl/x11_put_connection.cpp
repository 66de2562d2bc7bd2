// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/vcl/x11_put_connection.h"

#include "platform/vcl/x11_shared_segment.h"

#include <QAbstractEventDispatcher>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

// Whether two connections reach the same server: the same vendor, release and screens, each with
// the same root window. Qt may have been told of another display than the environment names.
bool sameServer(xcb_connection_t* one, xcb_connection_t* other)
{
    const xcb_setup_t* first = xcb_get_setup(one);
    const xcb_setup_t* second = xcb_get_setup(other);
    if (first->release_number != second->release_number || first->vendor_len != second->vendor_len
        || first->roots_len != second->roots_len
        || std::memcmp(xcb_setup_vendor(first), xcb_setup_vendor(second), first->vendor_len) != 0)
        return false;
    for (auto a = xcb_setup_roots_iterator(first), b = xcb_setup_roots_iterator(second); a.rem;
         xcb_screen_next(&a), xcb_screen_next(&b)) {
        if (a.data->root != b.data->root || a.data->root_visual != b.data->root_visual
            || a.data->width_in_pixels != b.data->width_in_pixels
            || a.data->height_in_pixels != b.data->height_in_pixels)
            return false;
    }
    return true;
}

// A connection of the presenters' own to the server Qt's connection reaches, made where that
// server makes shared-memory segments; null otherwise.
xcb_connection_t* connectOwn(xcb_connection_t* qtConnection)
{
    if (!X11SharedSegment::offered(qtConnection))
        return nullptr;
    xcb_connection_t* own = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(own) && sameServer(qtConnection, own)
        && X11SharedSegment::offered(own))
        return own;
    xcb_disconnect(own);
    return nullptr;
}

// The one the presenters hold, if any.
std::weak_ptr<X11PutConnection> current;

} // namespace

std::shared_ptr<X11PutConnection> X11PutConnection::of(xcb_connection_t* qtConnection)
{
    std::shared_ptr<X11PutConnection> connection = current.lock();
    if (!connection || connection->qtConnection_ != qtConnection) {
        connection = std::make_shared<X11PutConnection>(qtConnection);
        current = connection;
    }
    return connection;
}

X11PutConnection::X11PutConnection(xcb_connection_t* qtConnection)
    : qtConnection_(qtConnection)
    , own_(connectOwn(qtConnection))
    , ownWorks_(own_ != nullptr)
{
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
        &flushContext_, [this] { flush(); });
}

X11PutConnection::~X11PutConnection()
{
    if (own_)
        xcb_disconnect(own_);
}

xcb_connection_t* X11PutConnection::connection()
{
    xcb_connection_t* own = workingOwn();
    return own ? own : qtConnection_;
}

bool X11PutConnection::offersSegments() { return workingOwn() != nullptr; }

xcb_connection_t* X11PutConnection::workingOwn()
{
    if (ownWorks_ && xcb_connection_has_error(own_))
        ownWorks_ = false; // for good: the presenters put through Qt's connection from now on
    return ownWorks_ ? own_ : nullptr;
}

void X11PutConnection::queued(std::uint32_t lastSequence)
{
    anyQueued_ = true;
    lastQueued_ = lastSequence;
    flushQueued_ = true;
}

void X11PutConnection::flushCurrent()
{
    if (const std::shared_ptr<X11PutConnection> connection = current.lock())
        connection->flush();
}

void X11PutConnection::flush()
{
    if (!flushQueued_)
        return;
    flushQueued_ = false;
    xcb_flush(connection());
    ++flushes_;
}

bool X11PutConnection::carriedOut(std::uint32_t sequence)
{
    // The events already read often tell: each panel shown asks, and a segment is proven read
    // once for two flushes. Reading the connection again costs a system call.
    if (knownCarriedOut(sequence))
        return true;
    readEvents();
    return knownCarriedOut(sequence);
}

bool X11PutConnection::knownCarriedOut(std::uint32_t sequence) const
{
    // Sequence numbers wrap: the difference tells which came first.
    return eventSeen_ && static_cast<std::int32_t>(carriedOutThrough_ - sequence) >= 0;
}

void X11PutConnection::readEvents()
{
    xcb_connection_t* own = workingOwn();
    if (!own)
        return;
    // Only the completion events of puts and the errors of requests come here (an error too is
    // read as an event); each tells how far the server has got, and nothing more is needed.
    for (xcb_generic_event_t* event = xcb_poll_for_event(own); event;
         event = xcb_poll_for_queued_event(own)) {
        noteCarriedOut(event->full_sequence);
        std::free(event);
    }
}

void X11PutConnection::noteCarriedOut(std::uint32_t sequence)
{
    if (!eventSeen_ || static_cast<std::int32_t>(sequence - carriedOutThrough_) > 0)
        carriedOutThrough_ = sequence;
    eventSeen_ = true;
}

void X11PutConnection::qtShows()
{
    if (!workingOwn())
        return; // one connection: the server carries out its requests in order
    if (anyQueued_ && !carriedOut(lastQueued_)) {
        if (const auto sequence = roundTrip(own_))
            noteCarriedOut(*sequence);
    }
    qtAhead_ = true;
}

void X11PutConnection::catchUpWithQt()
{
    if (!qtAhead_)
        return;
    qtAhead_ = false;
    if (workingOwn())
        roundTrip(qtConnection_);
}

void X11PutConnection::settleCurrent()
{
    if (const std::shared_ptr<X11PutConnection> connection = current.lock())
        connection->settle();
}

void X11PutConnection::settle()
{
    xcb_connection_t* own = workingOwn();
    if (!own)
        return;
    if (const auto sequence = roundTrip(own))
        noteCarriedOut(*sequence);
}

std::optional<std::uint32_t> X11PutConnection::roundTrip(xcb_connection_t* connection)
{
    const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(connection);
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(connection, cookie, nullptr);
    if (!reply)
        return std::nullopt;
    std::free(reply);
    return cookie.sequence;
}
