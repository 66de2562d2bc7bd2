// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Reads the X window dump that `xwd` writes (format version 7) into an image. Supports what an
// Xvfb screen of depth 24 gives: Z pixmaps of 24 or 32 bits per pixel with a true-colour visual,
// in either byte order. Throws std::runtime_error for anything else or a cut-short dump.

#include <QImage>
#include <string>

QImage imageFromXwd(const std::string& dump);
