#pragma once

#include <cstdint>

// One point of the transform's input or output: a complex value in plain 32-bit integers.
struct cpx {
    int32_t re;
    int32_t im;
};
