// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>

// What this processor can run: the one place the program asks, once, on first use; the answers
// are kept for the life of the process and may be read from any thread.
//
// Each kernel family (the transform, the bin plot, the windowing) has paths of its own, the
// scalar reference and one per instruction set it is written for, and lists them fastest first
// with the instruction set each needs. supportedBy and fastestOf below answer the same two
// questions for every family from that list.

// The instruction sets kernels are written for. x86/CMakeLists.txt compiles each set's kernels
// for it and gives the check the processor must pass to run them, in one table.
enum class InstructionSet {
    portable, // plain C++: every processor
    sse2, // x86-64 baseline: every x86-64 processor
    avx2, // AVX2
    avx512, // AVX-512 F and DQ
};

// Whether this processor (and its operating system) runs code built for set.
bool processorHas(InstructionSet set);

// One path of a kernel family and the instruction set it needs.
template <class Path> struct PathNeed {
    Path path;
    InstructionSet needs;
};

// Whether path is in paths and this processor runs it.
template <class Path, std::size_t N> bool supportedBy(const PathNeed<Path> (&paths)[N], Path path)
{
    for (const PathNeed<Path>& p : paths) {
        if (p.path == path) {
            return processorHas(p.needs);
        }
    }
    return false;
}

// The first path of paths, listed fastest first, that this processor runs. The list ends with a
// portable path, which every processor runs.
template <class Path, std::size_t N> Path fastestOf(const PathNeed<Path> (&paths)[N])
{
    for (const PathNeed<Path>& p : paths) {
        if (processorHas(p.needs)) {
            return p.path;
        }
    }
    return paths[N - 1].path;
}
