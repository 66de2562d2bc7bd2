// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/vcl/x11_shared_segment.h"

#include "platform/vcl/x11_put_connection.h"

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The first version in which the server makes the segment and passes it as a file descriptor.
constexpr std::uint16_t kFileDescriptorMajor = 1;
constexpr std::uint16_t kFileDescriptorMinor = 2;
// The program only reads the segment through the server: the server maps it read-only.
constexpr std::uint8_t kServerReadsOnly = 1;

bool sharedMemoryPresent(xcb_connection_t* connection)
{
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_shm_id);
    return extension && extension->present;
}

} // namespace

bool X11SharedSegment::offered(xcb_connection_t* connection)
{
    if (!sharedMemoryPresent(connection))
        return false;
    xcb_shm_query_version_reply_t* version
        = xcb_shm_query_version_reply(connection, xcb_shm_query_version(connection), nullptr);
    const bool makesSegments = version
        && (version->major_version > kFileDescriptorMajor
            || (version->major_version == kFileDescriptorMajor
                && version->minor_version >= kFileDescriptorMinor));
    std::free(version);
    return makesSegments;
}

std::unique_ptr<X11SharedSegment> X11SharedSegment::create(
    xcb_connection_t* connection, std::size_t bytes)
{
    const std::uint32_t id = xcb_generate_id(connection);
    xcb_generic_error_t* error = nullptr;
    xcb_shm_create_segment_reply_t* reply = xcb_shm_create_segment_reply(connection,
        xcb_shm_create_segment(connection, id, static_cast<std::uint32_t>(bytes), kServerReadsOnly),
        &error);
    std::free(error);
    if (!reply)
        return nullptr;
    const int descriptor
        = reply->nfd == 1 ? xcb_shm_create_segment_reply_fds(connection, reply)[0] : -1;
    std::free(reply);
    void* mapped = descriptor < 0
        ? MAP_FAILED
        : mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    if (descriptor >= 0)
        close(descriptor); // the mapping keeps the memory
    if (mapped == MAP_FAILED) {
        xcb_shm_detach(connection, id);
        return nullptr;
    }
    return std::unique_ptr<X11SharedSegment>(
        new X11SharedSegment(connection, id, static_cast<std::uint32_t*>(mapped), bytes));
}

X11SharedSegment::X11SharedSegment(
    xcb_connection_t* connection, std::uint32_t id, std::uint32_t* words, std::size_t bytes)
    : connection_(connection)
    , id_(id)
    , words_(words)
    , bytes_(bytes)
{
}

X11SharedSegment::~X11SharedSegment()
{
    // The server keeps its own mapping until it has carried out every request before the detach,
    // so a put still under way reads what it was sent with.
    xcb_shm_detach(connection_, id_);
    munmap(words_, bytes_);
}

bool X11SharedSegment::mayWrite(X11PutConnection& connection) const
{
    return !putQueued_ || connection.carriedOut(lastPut_);
}
