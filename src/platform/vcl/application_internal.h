// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// What forms tell the application object (internal to the platform layer). GUI thread only.

class TForm;

// A form has closed: when it is the main form, TApplication::Run ends.
void formClosed(const TForm* form);
// A form is being deleted: the application forgets it if it was the main form.
void formDestroyed(const TForm* form);
