#pragma once
// Questions to the PulseAudio server about its default output (sink) and input (source). Each
// call makes a short connection of its own and blocks the calling thread until the server has
// answered, at most a few seconds. On failure the record or word is left untouched and the result
// says why: MMSYSERR_NODRIVER when no server can be reached, MMSYSERR_BADDEVICEID when the server
// has no such default device, MMSYSERR_ERROR when it does not answer in time.

#include "platform/wave/wave.h"

#include <string>

// szPname: the sink's description in Windows-1252, at most 31 characters; dwFormats: every
// format bit, since the server converts and resamples whatever a stream sends; wChannels: the
// sink's channels; dwSupport: volume control always, left/right volume with two or more
// channels, sample-accurate position when the sink reports its latency exactly.
MMRESULT queryOutputCaps(const std::string& appName, WAVEOUTCAPSA& caps);
// As above for the source, without dwSupport.
MMRESULT queryInputCaps(const std::string& appName, WAVEINCAPSA& caps);
// The sink's volume, each channel scaled from PulseAudio's 100 % to 0xFFFF and clamped there:
// left in the low 16 bits, right in the high 16 bits; a mono sink gives both the same.
MMRESULT queryOutputVolume(const std::string& appName, DWORD& volume);
