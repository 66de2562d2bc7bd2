// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wave/pipewire/pipewire_graph.h"

#include <spa/utils/string.h>

#include <algorithm>

namespace {

// Media classes of the nodes that carry audio on a desktop: "Audio/Sink", "Audio/Source",
// "Audio/Source/Virtual", "Audio/Duplex". Streams are "Stream/Input/Audio" and the like.
constexpr const char* kAudioNodeClass = "Audio/";

} // namespace

PipeWireGraph::PipeWireGraph(PipeWireSession& session)
    : session_(session)
{
    registryEvents_.version = PW_VERSION_REGISTRY_EVENTS;
    registryEvents_.global = &PipeWireGraph::onGlobal;
}

PipeWireGraph::~PipeWireGraph()
{
    if (registry_) {
        spa_hook_remove(&registryListener_);
        pw_proxy_destroy(reinterpret_cast<pw_proxy*>(registry_));
    }
}

bool PipeWireGraph::watch()
{
    registry_ = pw_core_get_registry(session_.core(), PW_VERSION_REGISTRY, 0);
    if (!registry_)
        return false;
    pw_registry_add_listener(registry_, &registryListener_, &registryEvents_, this);
    // The daemon sends every object it has before it answers a round trip made after the request.
    return session_.roundTrip();
}

bool PipeWireGraph::linksInto(std::uint32_t node) const
{
    return std::find(linkedInputs_.begin(), linkedInputs_.end(), node) != linkedInputs_.end();
}

void PipeWireGraph::onGlobal(void* self, std::uint32_t, std::uint32_t, const char* type,
    std::uint32_t, const spa_dict* properties)
{
    auto* graph = static_cast<PipeWireGraph*>(self);
    if (!properties)
        return;
    if (spa_streq(type, PW_TYPE_INTERFACE_Node)) {
        const char* mediaClass = spa_dict_lookup(properties, PW_KEY_MEDIA_CLASS);
        if (mediaClass && spa_strstartswith(mediaClass, kAudioNodeClass))
            ++graph->audioNodes_;
    } else if (spa_streq(type, PW_TYPE_INTERFACE_Link)) {
        const char* input = spa_dict_lookup(properties, PW_KEY_LINK_INPUT_NODE);
        std::uint32_t node = 0;
        if (input && spa_atou32(input, &node, 0)) {
            graph->linkedInputs_.push_back(node);
            graph->session_.signal();
        }
    }
}
