/*
 * Answers three questions about the PulseAudio server's default devices, with a fresh connection
 * for each call and nothing kept between calls. queryDefault does the shared work: it connects,
 * takes the loop's lock, asks for the default device's name and then for the device. The callbacks
 * run on the loop's thread, copy what they need into an Answer on the caller's stack and signal
 * the waiting caller. The public functions then translate the copied DeviceInfo into the wave
 * records, which they touch only after the query has succeeded.
 */
#include "platform/wave/pulse_query.h"

#include "platform/wave/pulse_connection.h"
#include "platform/text/windows1252.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr DWORD kAllFormats = 0xFFF;
constexpr DWORD kVolumeFull = 0xFFFF;
constexpr unsigned kRightShift = 16;

// What the queries need to know of a sink or a source.
struct DeviceInfo {
    std::string description;
    pa_channel_map channels;
    pa_cvolume volume;
    bool exactLatency;
};

enum class Direction { Output, Input };

// Serves both requests of one query: the first fills defaultName, the second device. Callbacks
// reach it through a raw pointer, so it must outlive both requests.
struct Answer {
    PulseConnection& connection;
    Direction direction;
    std::string defaultName;
    std::optional<DeviceInfo> device;
};

void onServer(pa_context*, const pa_server_info* info, void* self)
{
    auto& answer = *static_cast<Answer*>(self);
    // Null info means failure; the name then stays empty.
    if (info) {
        const char* name = answer.direction == Direction::Output ? info->default_sink_name
                                                                 : info->default_source_name;
        answer.defaultName = name ? name : "";
    }
    answer.connection.signal();
}

void onSink(pa_context*, const pa_sink_info* info, int endOfList, void* self)
{
    auto& answer = *static_cast<Answer*>(self);
    // The closing call of a lookup carries no info, so it leaves the device stored by the call
    // before it in place.
    if (!endOfList && info) {
        answer.device = DeviceInfo { info->description ? info->description : "", info->channel_map,
            info->volume, (info->flags & PA_SINK_LATENCY) != 0 };
    }
    // Also signalled for the closing or failing call, so that the caller wakes whatever the
    // outcome.
    answer.connection.signal();
}

void onSource(pa_context*, const pa_source_info* info, int endOfList, void* self)
{
    auto& answer = *static_cast<Answer*>(self);
    if (!endOfList && info) {
        answer.device = DeviceInfo { info->description ? info->description : "", info->channel_map,
            info->volume, (info->flags & PA_SOURCE_LATENCY) != 0 };
    }
    answer.connection.signal();
}

// Connects, asks for the name of the default device, then for the device itself.
MMRESULT queryDefault(
    const std::string& appName, Direction direction, std::optional<DeviceInfo>& device)
{
    PulseConnection connection(appName);
    if (const MMRESULT connected = connection.connect(); connected != MMSYSERR_NOERROR)
        return connected;
    // Taken after connect and declared after the connection, so it is released before the
    // connection is destroyed.
    PulseLock lock(connection.mainloop());
    Answer answer { connection, direction, {}, std::nullopt };
    pa_context* context = connection.context();
    if (!connection.finish(pa_context_get_server_info(context, onServer, &answer))) {
        // A context that is still good means the server is there but did not answer properly.
        return PA_CONTEXT_IS_GOOD(pa_context_get_state(context)) ? MMSYSERR_ERROR
                                                                 : MMSYSERR_NODRIVER;
    }
    if (answer.defaultName.empty())
        return MMSYSERR_BADDEVICEID;
    // Points into answer, whose defaultName stays unchanged during the second request because
    // onServer is not asked for again.
    const char* name = answer.defaultName.c_str();
    // A default that names no device fails the operation: the device is missing, and the missing
    // answer says so below.
    connection.finish(direction == Direction::Output
            ? pa_context_get_sink_info_by_name(context, name, onSink, &answer)
            : pa_context_get_source_info_by_name(context, name, onSource, &answer));
    // Checked before the device: a lost connection also leaves it empty and would otherwise pass
    // for a missing device.
    if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(context)))
        return MMSYSERR_NODRIVER;
    if (!answer.device)
        return MMSYSERR_BADDEVICEID;
    device = std::move(answer.device);
    return MMSYSERR_NOERROR;
}

template <class Caps> void describe(const DeviceInfo& device, Caps& caps)
{
    // Leaves room for the terminator, which the memset below supplies along with a zeroed tail.
    const std::string name = utf8ToWindows1252(device.description, kDeviceNameChars - 1);
    std::memset(caps.szPname, 0, sizeof caps.szPname);
    std::memcpy(caps.szPname, name.data(), name.size());
    caps.dwFormats = kAllFormats;
    caps.wChannels = device.channels.channels;
}

DWORD scaled(pa_volume_t volume)
{
    // Widened first, since the product can exceed 32 bits. With PA_VOLUME_NORM at 65536, full
    // volume gives 65535, half gives 32767, and anything amplified beyond full is clamped.
    const std::uint64_t scaledVolume = std::uint64_t { volume } * kVolumeFull / PA_VOLUME_NORM;
    return static_cast<DWORD>(std::min<std::uint64_t>(scaledVolume, kVolumeFull));
}

// The volume of the channels at a position, or of the channel at fallback when the map has none
// there (a map without left and right positions).
pa_volume_t channelVolume(
    const DeviceInfo& device, pa_channel_position_t position, unsigned fallback)
{
    // Surround maps usually name front left and right and take this path. A mono map does not, and
    // the index below is then limited to channel 0 for both sides.
    if (pa_channel_map_has_position(&device.channels, position))
        return pa_cvolume_get_position(&device.volume, &device.channels, position);
    return device.volume.values[std::min<unsigned>(fallback, device.volume.channels - 1)];
}

} // namespace

MMRESULT queryOutputCaps(const std::string& appName, WAVEOUTCAPSA& caps)
{
    std::optional<DeviceInfo> sink;
    if (const MMRESULT result = queryDefault(appName, Direction::Output, sink);
        result != MMSYSERR_NOERROR)
        return result;
    // Dereferencing is valid because queryDefault sets the device whenever it returns
    // MMSYSERR_NOERROR.
    describe(*sink, caps);
    caps.dwSupport = WAVECAPS_VOLUME;
    if (sink->channels.channels >= 2)
        caps.dwSupport |= WAVECAPS_LRVOLUME;
    if (sink->exactLatency)
        caps.dwSupport |= WAVECAPS_SAMPLEACCURATE;
    return MMSYSERR_NOERROR;
}

MMRESULT queryInputCaps(const std::string& appName, WAVEINCAPSA& caps)
{
    std::optional<DeviceInfo> source;
    if (const MMRESULT result = queryDefault(appName, Direction::Input, source);
        result != MMSYSERR_NOERROR)
        return result;
    describe(*source, caps);
    return MMSYSERR_NOERROR;
}

MMRESULT queryOutputVolume(const std::string& appName, DWORD& volume)
{
    std::optional<DeviceInfo> sink;
    if (const MMRESULT result = queryDefault(appName, Direction::Output, sink);
        result != MMSYSERR_NOERROR)
        return result;
    const DWORD left = scaled(channelVolume(*sink, PA_CHANNEL_POSITION_FRONT_LEFT, 0));
    const DWORD right = scaled(channelVolume(*sink, PA_CHANNEL_POSITION_FRONT_RIGHT, 1));
    // Both values are at most 0xFFFF, so left 0xFFFF and right 0x8000 pack to 0x8000FFFF.
    volume = left | (right << kRightShift);
    return MMSYSERR_NOERROR;
}
