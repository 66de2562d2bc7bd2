// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "dsp/cpu_features.h"

#if defined(__x86_64__)
// Generated from the table in x86/CMakeLists.txt: one check per instruction set.
#include "dsp/x86/instruction_set_checks.h"
#endif

namespace {

struct Features {
    bool sse2;
    bool avx2;
    bool avx512;
};

Features askProcessor()
{
#if defined(__x86_64__)
    // The checks may run before main (from a static object's constructor), when the compiler's
    // own processor model may not be filled in yet.
    __builtin_cpu_init();
    return { x86checks::hasSse2(), x86checks::hasAvx2(), x86checks::hasAvx512() };
#else
    return { false, false, false };
#endif
}

} // namespace

bool processorHas(InstructionSet set)
{
    static const Features features = askProcessor();
    switch (set) {
    case InstructionSet::portable:
        return true;
    case InstructionSet::sse2:
        return features.sse2;
    case InstructionSet::avx2:
        return features.avx2;
    case InstructionSet::avx512:
        return features.avx512;
    }
    return false;
}
