// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Pens and brushes behind HGDIOBJ handles (internal to the platform layer). GUI thread only.

#include "platform/win.h"

enum class GdiKind { pen, brush };

struct HGDIOBJ__ {
    GdiKind kind;
    COLORREF colour;
    bool stock;
    // How many device contexts have it selected; a selected object cannot be deleted.
    int selections;
};

// True for a stock object or a created pen or brush that has not been deleted.
bool isLiveObject(HGDIOBJ object);
// How many pens or brushes have been created and not yet deleted.
int liveObjectCount(GdiKind kind);
