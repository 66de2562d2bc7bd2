// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The connection to the X server that the presenters put their pixels through, shared by them
// (internal to the platform layer): one flush for everything they queue while the program handles
// an event, a block, and how far the server has got through their requests. GUI thread only.
//
// The flush is made when the GUI thread's event loop is about to wait for the next event, and by
// ProcessMessages: posting an event for it would cost the GUI thread two writes to its own wake-up
// descriptor and a read of it, every block.
//
// Where the server makes shared-memory segments for the program, the presenters have a connection
// of their own beside Qt's. The server reads a segment when it carries out a put from it, and a
// presenter writes the segment again only once an event shows that: the server carries out a
// client's requests in order, and every event carries the number of the last request it had
// carried out. On Qt's connection each such event would wake Qt's X reader thread and then the
// GUI thread, between two blocks; on a connection of their own nothing waits for events, so they
// wake nobody and are read when the next block is shown.
//
// The server does not order the requests of two connections against each other. So when Qt shows
// a panel itself (an expose, a resize, a repaint) the two are put in step by a round trip, only
// where it is needed and never for a block: before Qt shows the panel, this connection's puts must
// have been carried out, or one still under way could land over what Qt shows; before the next
// put, Qt's requests must have been, or Qt's could land over it.
//
// Without segments, or on a server the program cannot reach a second time the way Qt did, the
// presenters put through Qt's own connection, where every request is in order with Qt's.

#include <QObject>

#include <cstdint>
#include <memory>
#include <optional>

struct xcb_connection_t;

class X11PutConnection {
public:
    // The one for Qt's connection, made when the first presenter asks for it; it lives as long as a
    // presenter holds it.
    static std::shared_ptr<X11PutConnection> of(xcb_connection_t* qtConnection);
    explicit X11PutConnection(xcb_connection_t* qtConnection);
    ~X11PutConnection();
    X11PutConnection(const X11PutConnection&) = delete;
    X11PutConnection& operator=(const X11PutConnection&) = delete;

    // The connection to put through: the presenters' own, or Qt's when they have none or theirs
    // has broken. It changes at most once, to Qt's, for good.
    xcb_connection_t* connection();
    // Whether the server makes shared-memory segments on connection(): only on the presenters'
    // own, as only its events wake nobody.
    bool offersSegments();

    // Requests have been queued, the last with that sequence number: they are flushed once the
    // event under way has been handled, together with everything else queued meanwhile.
    void queued(std::uint32_t lastSequence);
    // Flushes what the presenters have queued, if they hold a connection; the event loop does it
    // by itself before it waits.
    static void flushCurrent();
    // The flushes made so far that sent something: the requests queued now go out with the next.
    std::uint64_t flushes() const { return flushes_; }
    // Whether the server is known to have carried out the request of that sequence number on
    // connection(); reads the events that have come meanwhile when those read so far do not tell.
    bool carriedOut(std::uint32_t sequence);

    // Qt is painting a panel, to show it from its backing store: waits until the server has
    // carried out everything put through the presenters' own connection, and has the next put
    // wait for Qt's requests (catchUpWithQt).
    void qtShows();
    // Before a put: waits, when Qt has shown a panel since the last, until the server has carried
    // out Qt's requests.
    void catchUpWithQt();

    // Waits until the server has carried out everything the presenters have put so far, if they
    // hold a connection; for whoever reads the screen back through another connection.
    static void settleCurrent();

private:
    // The presenters' own connection, while it works; null when they have none.
    xcb_connection_t* workingOwn();
    void settle();
    bool knownCarriedOut(std::uint32_t sequence) const;
    void readEvents();
    void noteCarriedOut(std::uint32_t sequence);
    // Sends a request that has a reply and waits for it: once it has come, the server has carried
    // out everything before it on that connection. Its sequence number; none when the connection
    // broke meanwhile.
    static std::optional<std::uint32_t> roundTrip(xcb_connection_t* connection);
    // Flushes what has been queued since the last flush.
    void flush();

    xcb_connection_t* qtConnection_;
    // The presenters' own connection, or null; kept until this ends, even once broken, as the
    // segments made on it detach through it.
    xcb_connection_t* own_ = nullptr;
    bool ownWorks_ = false;
    bool eventSeen_ = false;
    std::uint32_t carriedOutThrough_ = 0;
    bool anyQueued_ = false;
    std::uint32_t lastQueued_ = 0;
    bool qtAhead_ = false;
    bool flushQueued_ = false;
    std::uint64_t flushes_ = 0;
    // The event loop's wait is watched through it, until this ends.
    QObject flushContext_;
};
