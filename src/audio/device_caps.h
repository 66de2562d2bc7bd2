// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Help > Device capabilities: what the default output and input devices claim, in one box.
// GUI thread. Capture is neither read nor touched, so the box may be opened while recording; the
// box's own loop goes on handling blocks.

// Queries both devices and the output's volume (a failed query leaves its record zero, so the
// report still reads sensibly) and shows the report of buildDeviceCapsReport in a modal box.
void showDeviceCapabilities();
