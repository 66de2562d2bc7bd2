// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// <immintrin.h> for the AVX-512 kernels. GCC 12's AVX-512 intrinsics start their results from a
// self-initialised "undefined" register, which its own uninitialised-use check then reports
// wherever they are inlined: the check is off for the rest of the including file.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>
