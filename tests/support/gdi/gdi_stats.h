// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Counts of the drawing interface's resources, so that tests can show that a drawing step gives
// back everything it takes. GUI thread only.

struct GdiStats {
    int pens; // created with CreatePen and not yet deleted
    int brushes; // created with CreateSolidBrush and not yet deleted
    int deviceContexts; // device contexts in existence (GetDC not yet released, and canvases')
};

GdiStats gdiStats();
