// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// A panel: a control whose pixels are a Surface that the drawing interface draws into.
// GUI thread only.
//
// What is drawn through GetDC(panel->Handle) stays on the surface until the panel repaints its
// background: on Repaint, on a change of colour or size, or when the window system has it
// paint. Painting the background fills the surface with the panel's colour and draws its
// bevel: a raised one-pixel outer bevel (white top and left edges, dark bottom and right edges),
// or nothing with bvNone.

#include "platform/pixels/surface.h"
#include "platform/vcl/control.h"

enum TBevelCut { bvNone, bvLowered, bvRaised };

class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* owner);

    // Assigning the current colour again does nothing; another colour invalidates the panel,
    // which repaints itself in the new colour when the window system next has it paint.
    Property<TColor> Color;
    Property<TBevelCut> BevelOuter;

    // The panel's pixels, width x height of the control.
    const Surface& surface() const;
    Surface& surface();
    // How many times the panel has been invalidated (colour changes, Repaint, resizes): lets tests
    // see that assigning the same colour twice causes no repaint.
    int invalidationCount() const;
};
