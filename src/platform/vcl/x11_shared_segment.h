// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A shared-memory segment (MIT-SHM) that the X server made for the program and mapped on both
// sides (internal to the platform layer): pixels put from it cost the socket a request of a few
// words, however many pixels it puts. GUI thread only.
//
// The server reads the segment when it carries out a put, some time after the request was sent.
// So the program must not write into the segment until the server is known to have carried out
// the last put from it (see X11PutConnection); nothing here waits for that.
//
// The server makes the segment (MIT-SHM 1.2) and passes it over the socket as a file descriptor,
// which only a local socket can carry: a server reached over TCP, or one that withholds segments
// (a sandbox), refuses, and create() says so. Nothing outlives the program: the memory is an
// unnamed file, freed with the last mapping, and the server's side goes with the connection.

#include <cstddef>
#include <cstdint>
#include <memory>

struct xcb_connection_t;

class X11PutConnection;

class X11SharedSegment {
public:
    // Whether the server offers segments it makes itself (MIT-SHM 1.2 or later); one round trip.
    static bool offered(xcb_connection_t* connection);
    // A segment of `bytes` bytes (above 0) from a server that offers them, or null when the server
    // refuses it. Waits for the server's answer: for a new window or size, never for a block.
    static std::unique_ptr<X11SharedSegment> create(
        xcb_connection_t* connection, std::size_t bytes);
    // Detaches the segment on the server.
    ~X11SharedSegment();
    X11SharedSegment(const X11SharedSegment&) = delete;
    X11SharedSegment& operator=(const X11SharedSegment&) = delete;

    std::size_t bytes() const { return bytes_; }
    // The segment's pixels as 32-bit words, bytes() / 4 of them; write only when mayWrite().
    std::uint32_t* words() { return words_; }
    // The server's name of the segment, for xcb_shm_put_image.
    std::uint32_t id() const { return id_; }
    // A put from the segment has been queued with that sequence number.
    void putQueued(std::uint32_t sequence)
    {
        lastPut_ = sequence;
        putQueued_ = true;
    }
    // Whether the server has carried out every put queued from the segment through that
    // connection, the one it was made on.
    bool mayWrite(X11PutConnection& connection) const;

private:
    X11SharedSegment(
        xcb_connection_t* connection, std::uint32_t id, std::uint32_t* words, std::size_t bytes);

    xcb_connection_t* connection_;
    std::uint32_t id_;
    std::uint32_t* words_;
    std::size_t bytes_;
    bool putQueued_ = false;
    std::uint32_t lastPut_ = 0;
};
