// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wave/pipewire/cycle_handover.h"

#include <algorithm>
#include <cstring>

void CycleHandover::write(const void* data, std::size_t bytes)
{
    const std::size_t written = written_.load(std::memory_order_relaxed);
    const std::size_t room = kCapacity - (written - read_.load(std::memory_order_acquire));
    bytes = std::min(bytes, room);
    const auto* source = static_cast<const std::byte*>(data);
    for (std::size_t done = 0; done < bytes;) {
        const std::size_t start = (written + done) % kCapacity;
        const std::size_t step = std::min(bytes - done, kCapacity - start);
        if (source)
            std::memcpy(bytes_.data() + start, source + done, step);
        else
            std::memset(bytes_.data() + start, 0, step);
        done += step;
    }
    // Sequentially consistent with wakeAt and wakeDue: either the reader sees these bytes when it
    // looks again after asking, or the writer sees what it asked for.
    written_.store(written + bytes);
}

bool CycleHandover::wakeDue() const
{
    const std::size_t waiting = written_.load() - read_.load(std::memory_order_acquire);
    return waiting > 0 && waiting >= wakeAt_.load();
}

void CycleHandover::wakeAt(std::size_t bytes) { wakeAt_.store(std::max<std::size_t>(bytes, 1)); }
