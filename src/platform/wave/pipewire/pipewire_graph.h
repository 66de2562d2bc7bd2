// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What a capture needs to know of the daemon's graph before it records natively: whether the
// graph carries the desktop's audio at all, and whether the session manager has linked a given
// node. A desktop that keeps PulseAudio for sound may still run PipeWire for cameras and screen
// sharing; its graph then holds no audio device, and a stream there would wait for ever.
//
// Threads. Made, asked and destroyed with the session's lock held (PipeWireLock), on the thread
// that opens the device; the registry's callbacks run on the session's loop thread, also with the
// lock held, and wake the session's waiters when a link appears. It watches the graph only while
// it lives: an open keeps one for as long as it decides.

#include "platform/wave/pipewire/pipewire_session.h"

#include <cstdint>
#include <vector>

class PipeWireGraph {
public:
    explicit PipeWireGraph(PipeWireSession& session);
    ~PipeWireGraph();
    PipeWireGraph(const PipeWireGraph&) = delete;
    PipeWireGraph& operator=(const PipeWireGraph&) = delete;

    // Asks the daemon for its objects and waits until it has sent every one there is now; false
    // when it does not answer within the session's time. Once.
    bool watch();
    // Whether the graph has an audio device or another audio node to record from or play to
    // (a sink, a source, a virtual or duplex one), as a desktop's sound cards and their stand-ins
    // are.
    bool carriesAudio() const { return audioNodes_ > 0; }
    // Whether a link into the node has been made.
    bool linksInto(std::uint32_t node) const;

private:
    static void onGlobal(void* self, std::uint32_t id, std::uint32_t permissions, const char* type,
        std::uint32_t version, const spa_dict* properties);

    PipeWireSession& session_;
    pw_registry* registry_ = nullptr;
    spa_hook registryListener_ {};
    pw_registry_events registryEvents_ {};
    int audioNodes_ = 0;
    // The nodes that links lead into, as the links appeared.
    std::vector<std::uint32_t> linkedInputs_;
};
