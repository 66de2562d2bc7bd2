// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A shared-memory segment (MIT-SHM) that the X server made for the program and mapped on both
// sides (internal to the platform layer): pixels put from it cost the socket a request of a few
// words, however many pixels it puts. GUI thread only.
//
// The server reads the segment when it carries out a put, some time after the request was sent.
// So every put from the segment asks for its completion event, and until the event of the last
// put sent has come the program must not write into the segment: serverReading() says when. The
// event comes through Qt's event queue on the GUI thread; nothing here waits for it.
//
// The server makes the segment (MIT-SHM 1.2) and passes it over the socket as a file descriptor,
// which only a local socket can carry: a server reached over TCP, or one that withholds segments
// (a sandbox), refuses, and create() says so. Nothing outlives the program: the memory is an
// unnamed file, freed with the last mapping, and the server's side goes with the connection.

#include <QAbstractNativeEventFilter>

#include <cstddef>
#include <cstdint>
#include <memory>

struct xcb_connection_t;

class X11SharedSegment : public QAbstractNativeEventFilter {
public:
    // Whether the server offers segments it makes itself (MIT-SHM 1.2 or later); one round trip.
    static bool offered(xcb_connection_t* connection);
    // A segment of `bytes` bytes (above 0), or null when the server refuses it. Waits for the
    // server's answer: for a new window or size, never for a block.
    static std::unique_ptr<X11SharedSegment> create(
        xcb_connection_t* connection, std::size_t bytes);
    // Detaches the segment on the server, unless the application and its connection are gone.
    ~X11SharedSegment() override;
    X11SharedSegment(const X11SharedSegment&) = delete;
    X11SharedSegment& operator=(const X11SharedSegment&) = delete;

    std::size_t bytes() const { return bytes_; }
    // The segment's pixels as 32-bit words, bytes() / 4 of them; write only while !serverReading().
    std::uint32_t* words() { return words_; }
    // The server's name of the segment, for xcb_shm_put_image.
    std::uint32_t id() const { return id_; }
    // The completion event xcb_shm_put_image must ask for, and that serverReading() waits for.
    void putSent() { serverReading_ = true; }
    bool serverReading() const { return serverReading_; }

    // Takes the completion events of this segment's puts out of Qt's event queue.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    X11SharedSegment(xcb_connection_t* connection, std::uint32_t id, std::uint32_t* words,
        std::size_t bytes, std::uint8_t completionEvent);

    xcb_connection_t* connection_;
    std::uint32_t id_;
    std::uint32_t* words_;
    std::size_t bytes_;
    // The event code of MIT-SHM's completion event on this connection.
    std::uint8_t completionEvent_;
    bool serverReading_ = false;
};
