// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/gdi/gdi_stats.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"

GdiStats gdiStats()
{
    return { liveObjectCount(GdiKind::pen), liveObjectCount(GdiKind::brush),
        liveDeviceContexts() };
}
