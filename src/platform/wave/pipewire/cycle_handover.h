// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// The sound of the graph's cycles on its way from PipeWire's realtime data thread to the
// session's loop thread, which puts it into the queued buffers. The data thread only writes here:
// no lock, no allocation, no system call but the wake-up it asks for. It wakes the loop thread
// only once enough sound waits to complete the buffer at the head of the queue, so the loop
// thread runs once a block, not once a cycle.
//
// One writer, the data thread (write, wakeDue), and one reader, the loop thread (readAll,
// wakeAt); both may run at once. A fixed area of kCapacity bytes, about two thirds of a second of
// the program's mono sound at 48 kHz: should the reader fall that far behind, what does not fit is
// dropped, as a device drops sound nobody takes.

#include <array>
#include <atomic>
#include <cstddef>

class CycleHandover {
public:
    static constexpr std::size_t kCapacity = std::size_t { 1 } << 16;

    // Data thread: appends the bytes (null: that much silence), as many as fit.
    void write(const void* data, std::size_t bytes);
    // Either thread: whether as much waits as the reader asked to be woken for. The reader looks
    // again after each wakeAt, so a write that came between its read and its asking is not left
    // waiting for the next cycle.
    bool wakeDue() const;

    // Loop thread: hands everything waiting to take(data, bytes), in at most two pieces, in
    // order, and frees it.
    template <class Take> void readAll(Take&& take)
    {
        const std::size_t read = read_.load(std::memory_order_relaxed);
        const std::size_t waiting = written_.load(std::memory_order_acquire) - read;
        const std::size_t start = read % kCapacity;
        const std::size_t first = waiting < kCapacity - start ? waiting : kCapacity - start;
        if (first > 0)
            take(bytes_.data() + start, first);
        if (waiting > first)
            take(bytes_.data(), waiting - first);
        read_.store(read + waiting, std::memory_order_release);
    }
    // Loop thread: asks to be woken once this many bytes wait (at least one).
    void wakeAt(std::size_t bytes);

private:
    std::array<std::byte, kCapacity> bytes_ {};
    // Bytes written and read since the start; their difference is what waits.
    std::atomic<std::size_t> written_ { 0 };
    std::atomic<std::size_t> read_ { 0 };
    std::atomic<std::size_t> wakeAt_ { 1 };
};
