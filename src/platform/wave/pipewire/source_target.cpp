// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wave/pipewire/source_target.h"

#include <pipewire/keys.h>

#include <string>

namespace {

// Turns a source name into stream properties: the target object and, for a monitor, the flag that
// makes the stream capture a sink.
constexpr std::string_view kMonitorSuffix = ".monitor";

} // namespace

void setRecordedSource(pw_properties* properties, std::string_view source)
{
    if (source.empty())
        return;
    std::string_view target = source;
    // A bare ".monitor" is not longer than the suffix and stays whole, so the target never becomes
    // empty; "card.monitor" gives "card".
    const bool monitor
        = source.size() > kMonitorSuffix.size() && source.ends_with(kMonitorSuffix);
    if (monitor) {
        target.remove_suffix(kMonitorSuffix.size());
        pw_properties_set(properties, PW_KEY_STREAM_CAPTURE_SINK, "true");
    }
    // The shortened view does not end in a terminator, so a copy supplies one.
    pw_properties_set(properties, PW_KEY_TARGET_OBJECT, std::string(target).c_str());
}
