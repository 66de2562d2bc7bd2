// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Handles of the open input devices of one driver. A handle is a number handed out once in the
// process's life, so a closed handle stays recognisably closed and is never taken for a device
// opened later, and no call ever dereferences a handle.
//
// Not synchronised: the driver that owns the table guards it.

#include "platform/wave/wave_types.h"

#include <map>
#include <memory>

// A handle never returned before in this process (any driver).
HWAVEIN newWaveInHandle();

template <class Device> class WaveHandles {
public:
    void insert(HWAVEIN handle, std::shared_ptr<Device> device)
    {
        open_.emplace(handle, std::move(device));
    }
    // The device, or null when the handle is not open.
    std::shared_ptr<Device> find(HWAVEIN handle) const
    {
        const auto found = open_.find(handle);
        return found == open_.end() ? nullptr : found->second;
    }
    // Takes the device out of the table; null when the handle is not open.
    std::shared_ptr<Device> erase(HWAVEIN handle)
    {
        const auto found = open_.find(handle);
        if (found == open_.end())
            return nullptr;
        auto device = std::move(found->second);
        open_.erase(found);
        return device;
    }

private:
    std::map<HWAVEIN, std::shared_ptr<Device>> open_;
};
