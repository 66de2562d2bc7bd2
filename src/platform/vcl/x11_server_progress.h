// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What the presenters on the application's X connection share (internal to the platform layer):
// one flush for everything they queue while the program handles an event, a block, and how far
// the server has got through the program's requests. GUI thread only.
//
// The server carries out a client's requests in order, and every event it sends carries the
// number of the last request it had carried out. So an event numbered at or past a put says the
// server has read that put's pixels, whatever the event is. Shared-memory puts ask for a
// completion event only on every other flush: that event also proves the puts of the flush
// before, so a presenter that takes its two segments in turn, one for each, finds the one it needs
// read while the GUI thread is woken for such an event every other block at most.

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <cstdint>
#include <memory>

struct xcb_connection_t;

class X11ServerProgress : public QAbstractNativeEventFilter {
public:
    // The one of the connection, made when the first presenter asks for it; it lives as long as a
    // presenter holds it.
    static std::shared_ptr<X11ServerProgress> of(xcb_connection_t* connection);
    explicit X11ServerProgress(xcb_connection_t* connection);
    ~X11ServerProgress() override;
    X11ServerProgress(const X11ServerProgress&) = delete;
    X11ServerProgress& operator=(const X11ServerProgress&) = delete;

    // Requests have been queued: they are flushed once the event under way has been handled,
    // together with everything else queued meanwhile.
    void queued();
    // The flushes made so far that sent something: the requests queued now go out with the next.
    std::uint64_t flushes() const { return flushes_; }
    // Whether the server is known to have carried out the request of that sequence number.
    bool carriedOut(std::uint32_t sequence) const;

    // Notes the number of every event; takes shared-memory completion events, which only the
    // presenters ask for, out of Qt's queue.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    void flush();

    xcb_connection_t* connection_;
    // MIT-SHM's completion event on this connection; 0 without MIT-SHM.
    std::uint8_t completionEvent_ = 0;
    bool eventSeen_ = false;
    std::uint32_t carriedOutThrough_ = 0;
    bool flushQueued_ = false;
    std::uint64_t flushes_ = 0;
    // The queued flush goes with it when this ends first.
    QObject flushContext_;
};
