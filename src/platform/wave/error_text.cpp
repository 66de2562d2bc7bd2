// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/wave/error_text.h"

#include <algorithm>
#include <cstring>

// Turns wave error codes into fixed sentences and copies text into a caller's area of limited
// size. The functions share no state.
std::string waveErrorText(MMRESULT error)
{
    switch (error) {
    case MMSYSERR_NOERROR:
        return "The audio call succeeded.";
    case MMSYSERR_ERROR:
        return "The audio server stopped answering or refused to record.";
    case MMSYSERR_BADDEVICEID:
        return "The default audio input (recording source) is missing.";
    case MMSYSERR_ALLOCATED:
        return "The audio input is already in use.";
    case MMSYSERR_INVALHANDLE:
        return "The audio input is not open: it was closed or never opened.";
    case MMSYSERR_NODRIVER:
        return "No audio server is running, so there is nothing to record from.";
    case MMSYSERR_NOMEM:
        return "There is not enough memory to record.";
    case MMSYSERR_NOTSUPPORTED:
        return "The audio server cannot answer this question about its devices.";
    case MMSYSERR_INVALFLAG:
        return "The audio input cannot report recorded sound in the way asked for.";
    case MMSYSERR_INVALPARAM:
        return "An audio call was given a missing or invalid argument.";
    case WAVERR_BADFORMAT:
        return "The audio input cannot record in the requested format.";
    case WAVERR_STILLPLAYING:
        return "The buffer is still being recorded into.";
    case WAVERR_UNPREPARED:
        return "The buffer was not prepared before it was queued.";
    default:
        // The number keeps an unlisted code identifiable: 99 gives "Unknown audio error number
        // 99."
        return "Unknown audio error number " + std::to_string(error) + ".";
    }
}

void copyErrorText(std::string_view text, char* area, UINT size)
{
    // size is unsigned, so at 0 the size - 1 below would wrap to the largest UINT and the copy
    // would overrun the area.
    if (size == 0)
        return;
    // One byte stays free for the terminator: with size 10, a text of 25 characters is cut to 9
    // and area[9] ends it.
    const std::size_t length = std::min<std::size_t>(text.size(), size - 1);
    // The length comes from the view, so text needs no terminator of its own, but it must not
    // overlap area.
    std::memcpy(area, text.data(), length);
    area[length] = '\0';
}
