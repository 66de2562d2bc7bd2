#pragma once

#include <cstdint>
#include <memory>
#include <span>

// One point of the transform's input or output: a complex value in plain 32-bit integers.
struct cpx {
    int32_t re;
    int32_t im;
};

// Fixed-point discrete Fourier transform of 2^bits complex points.
//
// out[k] approximates the sum over m of in[m] * e^(+2*pi*i*m*k/n): the exponent is positive and
// nothing is normalised, so a constant input v gives out[0] = n * v. The twiddle factors are
// integers scaled by 1024, every twiddle product is shifted right by 10 (rounding toward minus
// infinity), and all arithmetic wraps modulo 2^32 like two's-complement hardware, with no
// saturation. The result is exact to the integer while every point entering a butterfly has a
// magnitude below 2^21; beyond that it wraps and the wrapped value is used as it is. Inputs of
// magnitude up to 4096 (the windowed audio frame) never wrap in the additions.
//
// Floating point is used only by the constructor, to build the tables; the transform uses none and
// allocates nothing.
//
// Ownership: the object owns its three tables (n entries each), allocated by the constructor and
// released by the destructor; it can be neither copied nor moved. After construction it never
// changes, so transform() may be called from any thread, by several at once, as long as each caller
// passes its own output array. The program creates one engine of 12 bits (4096 points) on the GUI
// thread and keeps it until it ends.
class fft {
public:
    // bits: log2 of the number of points, 1 or more (the program passes 12). Not checked.
    // Throws std::bad_alloc if a table cannot be allocated.
    explicit fft(int32_t bits);
    ~fft();

    fft(const fft&) = delete;
    fft& operator=(const fft&) = delete;

    // in: n points, only read. out: n points, completely overwritten, natural order.
    // The two arrays must not overlap.
    void transform(const cpx* in, cpx* out) const;

    // Read-only views, for checks of the engine: the number of points n and the three tables.
    int32_t size() const { return n; }
    std::span<const int32_t> bitReversal() const { return { bitrev.get(), tableSize() }; }
    std::span<const int32_t> cosineTable() const { return { costab.get(), tableSize() }; }
    std::span<const int32_t> sineTable() const { return { sintab.get(), tableSize() }; }

private:
    std::size_t tableSize() const { return static_cast<std::size_t>(n); }

    int32_t bits; // log2 of the number of points
    int32_t bitsM1; // bits - 1: log2 of the number of butterfly groups in the first stage
    int32_t n; // number of points, 2^bits
    std::unique_ptr<int32_t[]> bitrev; // bitrev[i]: i with its `bits` low bits reversed
    std::unique_ptr<int32_t[]> costab; // cos(i * step) * unity, truncated toward zero
    std::unique_ptr<int32_t[]> sintab; // sin(i * step) * unity, truncated toward zero
    int32_t unity; // 2^shift: the table value that stands for 1.0
    int32_t shift; // right shift applied to every twiddle product
};
