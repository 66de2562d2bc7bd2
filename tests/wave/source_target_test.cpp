// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The source named for the program, as the native stream's target: a node by its name, a sink's
// monitor by the sink and a request for its monitor, nothing for no name.

#include "platform/wave/pipewire/source_target.h"

#include <pipewire/keys.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct TargetCase {
    const char* named;
    const char* target; // null: no target set
    bool captureSink;
};

const TargetCase kCases[] = {
    { "", nullptr, false },
    { "alsa_input.usb-mic.analog-stereo", "alsa_input.usb-mic.analog-stereo", false },
    { "nul.monitor", "nul", true },
    { "alsa_output.pci-0000_00_1f.3.analog-stereo.monitor",
        "alsa_output.pci-0000_00_1f.3.analog-stereo", true },
    // Only a suffix after a name makes a monitor.
    { ".monitor", ".monitor", false },
    { "monitor", "monitor", false },
};

} // namespace

TEST(SourceTargetTest, NamedSourceBecomesTheStreamsTarget)
{
    for (const TargetCase& named : kCases) {
        SCOPED_TRACE(named.named);
        const std::unique_ptr<pw_properties, void (*)(pw_properties*)> properties(
            pw_properties_new(nullptr, nullptr), &pw_properties_free);
        setRecordedSource(properties.get(), named.named);
        const char* target = pw_properties_get(properties.get(), PW_KEY_TARGET_OBJECT);
        if (named.target)
            EXPECT_STREQ(target, named.target);
        else
            EXPECT_EQ(target, nullptr);
        EXPECT_EQ(pw_properties_get(properties.get(), PW_KEY_STREAM_CAPTURE_SINK) != nullptr,
            named.captureSink);
    }
}
