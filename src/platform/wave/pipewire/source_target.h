// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The source a user names for the program (PULSE_SOURCE), as the stream's target in the graph.
// Users take the names from PulseAudio's tools, which list a source by its node name and the
// monitor of what plays on a sink as "SINK.monitor". In the graph no node bears a monitor's name:
// the stream targets the sink itself and asks for its monitor, as PipeWire's PulseAudio service
// does for its clients. Otherwise the session manager would link the default source instead,
// without a word.

#include <pipewire/properties.h>

#include <string_view>

// Sets the stream's target for the named source; sets nothing for an empty name, which leaves
// the stream to the default source.
void setRecordedSource(pw_properties* properties, std::string_view source);
