// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wave/pulse/pulse_query.h"

#include "platform/text/windows1252.h"
#include "platform/wave/pulse/pulse_connection.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr DWORD kAllFormats = 0xFFF;
constexpr DWORD kVolumeFull = 0xFFFF;
constexpr unsigned kRightShift = 16;

// What the questions need to know of a sink or a source.
struct DeviceInfo {
    // A copy, because the strings behind PulseAudio's info pointer are valid only while the
    // callback runs.
    std::string description;
    pa_channel_map channels;
    pa_cvolume volume;
    bool exactLatency;
};

// Filled through a raw pointer on the loop's thread while takeSnapshot waits. It lives on that
// function's stack, so the request must be over before the function returns.
struct ServerAnswer {
    PulseConnection& connection;
    std::string sinkName;
    std::string sourceName;
};

struct DeviceAnswer {
    PulseConnection& connection;
    std::optional<DeviceInfo> device;
};

void onServer(pa_context*, const pa_server_info* info, void* self)
{
    auto& answer = *static_cast<ServerAnswer*>(self);
    // A null info means the request failed. Both names then stay empty, and an empty name later
    // reads as a missing device.
    if (info) {
        answer.sinkName = info->default_sink_name ? info->default_sink_name : "";
        answer.sourceName = info->default_source_name ? info->default_source_name : "";
    }
    // Signalled on failure too, or the owner would sleep on until its time limit.
    answer.connection.signal();
}

void onSink(pa_context*, const pa_sink_info* info, int endOfList, void* self)
{
    auto& answer = *static_cast<DeviceAnswer*>(self);
    // PulseAudio answers a lookup by name with one call that carries the device, then a closing
    // call with a positive endOfList and no info; a failed lookup gives one call with a negative
    // endOfList. The device stored by the first call therefore survives the second.
    if (!endOfList && info) {
        answer.device = DeviceInfo { info->description ? info->description : "", info->channel_map,
            info->volume, (info->flags & PA_SINK_LATENCY) != 0 };
    }
    answer.connection.signal();
}

void onSource(pa_context*, const pa_source_info* info, int endOfList, void* self)
{
    auto& answer = *static_cast<DeviceAnswer*>(self);
    if (!endOfList && info) {
        answer.device = DeviceInfo { info->description ? info->description : "", info->channel_map,
            info->volume, (info->flags & PA_SOURCE_LATENCY) != 0 };
    }
    answer.connection.signal();
}

// Why an exchange did not finish: the server went away, or it did not answer in time.
MMRESULT unfinished(const PulseConnection& connection)
{
    // A context that is still good means the server is connected but gave no usable answer;
    // otherwise the connection itself is gone.
    return PA_CONTEXT_IS_GOOD(pa_context_get_state(connection.context())) ? MMSYSERR_ERROR
                                                                          : MMSYSERR_NODRIVER;
}

enum class Direction { Output, Input };

// Lock held. Asks for the device of that name; a name that is empty or names no device means the
// default device is missing.
MMRESULT queryDevice(
    PulseConnection& connection, Direction direction, const std::string& name, DeviceInfo& device)
{
    // A server without a default device reports no name, so the result is known without a round
    // trip.
    if (name.empty())
        return MMSYSERR_BADDEVICEID;
    DeviceAnswer answer { connection, std::nullopt };
    pa_context* context = connection.context();
    const bool finished = connection.finish(direction == Direction::Output
            ? pa_context_get_sink_info_by_name(context, name.c_str(), onSink, &answer)
            : pa_context_get_source_info_by_name(context, name.c_str(), onSource, &answer));
    // Looked at before finished: a device that has arrived counts, even if the exchange was cut
    // short before the closing call.
    if (answer.device) {
        device = std::move(*answer.device);
        return MMSYSERR_NOERROR;
    }
    // Order matters here. A lost connection or a timeout also leaves the device empty, and has to
    // be ruled out before the device can be called missing.
    if (!finished || !PA_CONTEXT_IS_GOOD(pa_context_get_state(context)))
        return unfinished(connection);
    return MMSYSERR_BADDEVICEID;
}

// A template because the input and output records are unrelated types that share these three field
// names.
template <class Caps> void describe(const DeviceInfo& device, Caps& caps)
{
    // One character less than the field holds, so that the zeros written next leave a terminator
    // behind the longest name.
    const std::string name = utf8ToWindows1252(device.description, kDeviceNameChars - 1);
    std::memset(caps.szPname, 0, sizeof caps.szPname);
    std::memcpy(caps.szPname, name.data(), name.size());
    caps.dwFormats = kAllFormats;
    caps.wChannels = device.channels.channels;
}

// PA_VOLUME_NORM is 65536. Half of it, 32768, gives 32768 * 65535 / 65536 = 32767; an amplified
// 98304 (150 %) gives 98302 and is clamped to 65535. The product is formed in 64 bits because it
// would overflow 32.
DWORD scaled(pa_volume_t volume)
{
    const std::uint64_t scaledVolume = std::uint64_t { volume } * kVolumeFull / PA_VOLUME_NORM;
    return static_cast<DWORD>(std::min<std::uint64_t>(scaledVolume, kVolumeFull));
}

// The volume of the channels at a position, or of the channel at fallback when the map has none
// there (a map without left and right positions).
pa_volume_t channelVolume(
    const DeviceInfo& device, pa_channel_position_t position, unsigned fallback)
{
    // A mono map has no front left or right. With one channel, fallback 1 becomes min(1, 0) = 0,
    // so both sides read the same value.
    if (pa_channel_map_has_position(&device.channels, position))
        return pa_cvolume_get_position(&device.volume, &device.channels, position);
    return device.volume.values[std::min<unsigned>(fallback, device.volume.channels - 1)];
}

} // namespace

// The two results are separate so that a missing source does not spoil the answers about the sink.
// The device beside a result holds data only when that result is MMSYSERR_NOERROR.
struct PulseQueries::Snapshot {
    MMRESULT outputResult = MMSYSERR_ERROR;
    MMRESULT inputResult = MMSYSERR_ERROR;
    DeviceInfo sink {};
    DeviceInfo source {};
};

namespace {

// Connects, asks for the names of the default devices, then for each device; the connection's
// one time limit covers it all.
PulseQueries::Snapshot takeSnapshot(const WaveClient& client)
{
    PulseQueries::Snapshot snapshot;
    PulseConnection connection(client);
    // Without a connection neither device can be asked for, so both directions report the same
    // reason.
    if (const MMRESULT connected = connection.connect(); connected != MMSYSERR_NOERROR) {
        snapshot.outputResult = snapshot.inputResult = connected;
        return snapshot;
    }
    // Declared after the connection and so destroyed before it: the lock is released by the time
    // the connection is torn down, which stopping the loop requires.
    PulseLock lock(connection.loop());
    ServerAnswer names { connection, {}, {} };
    if (!connection.finish(pa_context_get_server_info(connection.context(), onServer, &names))) {
        snapshot.outputResult = snapshot.inputResult = unfinished(connection);
        return snapshot;
    }
    snapshot.outputResult
        = queryDevice(connection, Direction::Output, names.sinkName, snapshot.sink);
    // Asked even when the sink query failed, since a machine may have an input and no output.
    snapshot.inputResult
        = queryDevice(connection, Direction::Input, names.sourceName, snapshot.source);
    return snapshot;
}

} // namespace

PulseQueries::PulseQueries(WaveClient client)
    : client_(std::move(client))
{
}

// Defined here, where Snapshot is complete; the unique_ptr could not delete it from the header.
PulseQueries::~PulseQueries() = default;

const PulseQueries::Snapshot& PulseQueries::answer(Question question)
{
    const auto now = std::chrono::steady_clock::now();
    // Asking for output caps, volume and input caps in a row takes one snapshot; asking for output
    // caps again finds its bit set and takes another. Failed snapshots are kept in the same way,
    // so the two remaining questions return the failure without waiting again.
    if (!snapshot_ || answered_[question] || now - taken_ > kQueryBurst) {
        snapshot_ = std::make_unique<Snapshot>(takeSnapshot(client_));
        // Read again rather than reusing now: a slow server can take longer than kQueryBurst to
        // answer, and the fresh snapshot would already be too old for the next question.
        taken_ = std::chrono::steady_clock::now();
        answered_.reset();
    }
    answered_[question] = true;
    // The reference holds until the next call, which may replace the snapshot.
    return *snapshot_;
}

MMRESULT PulseQueries::outputCaps(WAVEOUTCAPSA& caps)
{
    const Snapshot& snapshot = answer(kOutputCaps);
    if (snapshot.outputResult != MMSYSERR_NOERROR)
        return snapshot.outputResult;
    const DeviceInfo& sink = snapshot.sink;
    describe(sink, caps);
    caps.dwSupport = WAVECAPS_VOLUME;
    if (sink.channels.channels >= 2)
        caps.dwSupport |= WAVECAPS_LRVOLUME;
    if (sink.exactLatency)
        caps.dwSupport |= WAVECAPS_SAMPLEACCURATE;
    return MMSYSERR_NOERROR;
}

MMRESULT PulseQueries::inputCaps(WAVEINCAPSA& caps)
{
    const Snapshot& snapshot = answer(kInputCaps);
    if (snapshot.inputResult != MMSYSERR_NOERROR)
        return snapshot.inputResult;
    describe(snapshot.source, caps);
    return MMSYSERR_NOERROR;
}

MMRESULT PulseQueries::outputVolume(DWORD& volume)
{
    const Snapshot& snapshot = answer(kOutputVolume);
    if (snapshot.outputResult != MMSYSERR_NOERROR)
        return snapshot.outputResult;
    const DWORD left = scaled(channelVolume(snapshot.sink, PA_CHANNEL_POSITION_FRONT_LEFT, 0));
    const DWORD right = scaled(channelVolume(snapshot.sink, PA_CHANNEL_POSITION_FRONT_RIGHT, 1));
    // scaled keeps both halves within 16 bits, so they cannot overlap: left 0x8000 and right
    // 0xFFFF give 0xFFFF8000.
    volume = left | (right << kRightShift);
    return MMSYSERR_NOERROR;
}
