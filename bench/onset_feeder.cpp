// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Feeds a sound server's pipe source in real time, as a sound card would: 16-bit little-endian
// frames at the server's rate, written in 1 ms ticks, silence with series of loud onsets. Each
// onset is a burst of a 1 kHz cosine, so it starts at full amplitude on its first frame. The gaps
// between onsets vary at random (from a fixed seed), so the onsets fall at every point of the
// analyser's blocks alike.
//
// Each onset is stamped with the moment its first frame is due by the feeder's clock, the moment
// it would reach a sound card, whenever the frame is written.
//
// A pipe source may keep whatever backlog its FIFO holds for good (the PipeWire one reads one
// graph period per cycle, and stops reading while it is suspended), and a backlog delays every
// sound after it. Just before each onset is written, the FIFO is trimmed to what a sound card
// holds at that moment: the sound due since the source last took its fill, and no older. When
// the source last took its fill is seen at each tick, as the FIFO holding less than was left in
// it, so it is known to within a tick; the trim keeps the whole tick before the one that sees it,
// and each period the source takes then ends 0 to 1 tick before its cycle, as a sound card's
// ends on it. The FIFO is opened for reading and writing for the trim, without blocking: a tick
// that finds it full is dropped, as a device drops sound that nobody takes.
//
// A source that takes whole periods (PipeWire's) must find each one whole when its cycle comes,
// or it waits a whole period more and delays the onset by it. For such a source the feeder writes
// AHEAD milliseconds ahead of time, which covers the tick in progress and a late one. A source
// that takes each write as it comes (PulseAudio's) is fed as the sound is due (AHEAD 0), so it
// never has a frame before its time.
//
// Usage: onset_feeder FIFO RATE CHANNELS ONSETS [AHEAD]
// Writes silence from the start, so a program recording from the source always has sound. Each
// SIGUSR1 starts a series of ONSETS onsets, the first a second later; SIGTERM ends the feeder.
// Prints on standard output, as it goes:
//   onset <series> <ns>            for each onset: the CLOCK_MONOTONIC moment its first frame is
//                                  due (series are numbered from 1);
//   done <series> <load averages>  one longest gap after the last onset of the series, with the
//                                  machine's load averages then (from /proc/loadavg).
// At the end it says on standard error how many frames it dropped and trimmed.

#include "monotonic_clock.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <limits.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

constexpr std::int64_t kTickNanoseconds = 1'000'000;
constexpr std::int64_t kMillisecondsPerSecond = 1000;
constexpr std::int64_t kLeadInMilliseconds = 1000;
constexpr std::int64_t kBurstMilliseconds = 100;
// Each gap, from one onset to the next, is drawn evenly from this range: far longer than a block
// (46.4 ms), so the bar is dark again before the next onset.
constexpr std::int64_t kShortestGapMilliseconds = 600;
constexpr std::int64_t kLongestGapMilliseconds = 900;
constexpr std::uint32_t kGapSeed = 19;
constexpr double kBurstHz = 1000.0;
// Half of full scale: loud, and clear of full scale after any resampler's overshoot.
constexpr double kBurstAmplitude = 16384.0;
constexpr std::size_t kBytesPerSample = 2;
constexpr std::size_t kTrimChunkBytes = 65536;

volatile std::sig_atomic_t seriesRequested = 0;
volatile std::sig_atomic_t stopRequested = 0;

void requestSeries(int) { seriesRequested = seriesRequested + 1; }
void requestStop(int) { stopRequested = 1; }

// The first three fields of /proc/loadavg and a newline.
std::string loadAverages()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen + "\n";
}

struct Options {
    const char* fifo;
    std::int64_t rate;
    std::size_t channels;
    int onsets;
    std::int64_t aheadMilliseconds;
};

bool parse(int argc, char** argv, Options& options)
{
    if (argc != 5 && argc != 6)
        return false;
    options.fifo = argv[1];
    options.rate = std::atoll(argv[2]);
    options.channels = static_cast<std::size_t>(std::atoi(argv[3]));
    options.onsets = std::atoi(argv[4]);
    options.aheadMilliseconds = argc == 6 ? std::atoll(argv[5]) : 0;
    return options.rate > 0 && options.channels > 0 && options.onsets > 0
        && options.aheadMilliseconds >= 0;
}

class Feeder {
public:
    Feeder(int fifo, const Options& options)
        : fifo_(fifo)
        , options_(options)
        , frameBytes_(options.channels * kBytesPerSample)
        , aheadFrames_(framesIn(options.aheadMilliseconds))
        , gap_(kShortestGapMilliseconds, kLongestGapMilliseconds)
        , random_(kGapSeed)
    {
    }

    // Runs until SIGTERM.
    void run()
    {
        start_ = monotonicNow();
        for (std::int64_t tick = 1; !stopRequested; ++tick) {
            const std::int64_t tickTime = start_ + tick * kTickNanoseconds;
            sleepUntil(tickTime);
            // Frames are written by the clock, so late ticks catch up and none drift.
            const std::int64_t due
                = (tickTime - start_) * options_.rate / kNanosecondsPerSecond + aheadFrames_;
            if (due <= written_)
                continue;
            noteSourceRead();
            if (onsetsLeft_ == 0 && seriesEnd_ < 0 && seriesStarted_ < seriesRequested) {
                ++seriesStarted_;
                onsetsLeft_ = options_.onsets;
                nextOnset_ = written_ + framesIn(kLeadInMilliseconds);
            }
            // An onset starts on the first frame of the tick that reaches it, written into a
            // FIFO trimmed to what a sound card would hold.
            const bool onsetNow = onsetsLeft_ > 0 && due > nextOnset_;
            if (onsetNow) {
                burstStart_ = written_;
                trim();
            }
            writeFrames(due);
            queuedAfterWrite_ = queuedBytes();
            if (onsetNow) {
                std::printf("onset %d %lld\n", seriesStarted_,
                    static_cast<long long>(
                        start_ + burstStart_ * kNanosecondsPerSecond / options_.rate));
                std::fflush(stdout);
                nextOnset_ = burstStart_ + framesIn(gap_(random_));
                if (--onsetsLeft_ == 0)
                    seriesEnd_ = burstStart_ + framesIn(kLongestGapMilliseconds);
            }
            if (seriesEnd_ >= 0 && written_ >= seriesEnd_) {
                std::printf("done %d %s", seriesStarted_, loadAverages().c_str());
                std::fflush(stdout);
                seriesEnd_ = -1;
            }
        }
        std::fprintf(stderr, "onset_feeder: %lld frames dropped on a full FIFO, %lld trimmed\n",
            static_cast<long long>(dropped_), static_cast<long long>(trimmed_));
    }

private:
    std::int64_t framesIn(std::int64_t milliseconds) const
    {
        return milliseconds * options_.rate / kMillisecondsPerSecond;
    }

    std::int16_t sampleAt(std::int64_t frame) const
    {
        if (burstStart_ < 0 || frame < burstStart_
            || frame >= burstStart_ + framesIn(kBurstMilliseconds))
            return 0;
        const double phase = 2.0 * std::numbers::pi * kBurstHz
            * static_cast<double>(frame - burstStart_) / static_cast<double>(options_.rate);
        return static_cast<std::int16_t>(std::lround(kBurstAmplitude * std::cos(phase)));
    }

    // Writes the frames up to (excluding) `due`, in pieces the pipe takes whole or not at all.
    void writeFrames(std::int64_t due)
    {
        const std::size_t framesPerWrite = PIPE_BUF / frameBytes_;
        while (written_ < due) {
            const auto frames
                = static_cast<std::size_t>(std::min<std::int64_t>(due - written_, framesPerWrite));
            buffer_.resize(frames * options_.channels);
            for (std::size_t f = 0; f < frames; ++f) {
                const std::int16_t sample = sampleAt(written_ + static_cast<std::int64_t>(f));
                std::fill_n(buffer_.begin() + static_cast<std::ptrdiff_t>(f * options_.channels),
                    options_.channels, sample);
            }
            if (write(fifo_, buffer_.data(), frames * frameBytes_) < 0)
                dropped_ += static_cast<std::int64_t>(frames);
            written_ += static_cast<std::int64_t>(frames);
        }
    }

    // Bytes queued in the FIFO; 0 when it cannot tell.
    std::size_t queuedBytes() const
    {
        int queued = 0;
        return ioctl(fifo_, FIONREAD, &queued) < 0 ? 0 : static_cast<std::size_t>(queued);
    }

    // Before a tick's write: the FIFO holding less than the last write left means the source has
    // taken sound since.
    void noteSourceRead()
    {
        if (queuedBytes() < queuedAfterWrite_)
            writtenAtSourceRead_ = written_;
    }

    // Reads out the oldest whole frames queued in the FIFO, keeping those due since the tick
    // before the one that saw the source's last read. The source takes whole frames too (everything
    // written is whole frames, and a read takes whole frames or all there is), so it stays aligned.
    void trim()
    {
        const std::size_t queued = queuedBytes() / frameBytes_;
        const auto keep = static_cast<std::size_t>(written_ - writtenAtSourceRead_ + aheadFrames_);
        std::size_t left = queued > keep ? (queued - keep) * frameBytes_ : 0;
        std::vector<char> sink(kTrimChunkBytes);
        while (left > 0) {
            const ssize_t got = read(fifo_, sink.data(), std::min(left, sink.size()));
            if (got <= 0)
                break;
            left -= static_cast<std::size_t>(got);
            trimmed_ += got / static_cast<ssize_t>(frameBytes_);
        }
    }

    const int fifo_;
    const Options options_;
    const std::size_t frameBytes_;
    const std::int64_t aheadFrames_;
    std::uniform_int_distribution<std::int64_t> gap_;
    std::minstd_rand random_;
    std::vector<std::int16_t> buffer_;
    std::int64_t start_ = 0;
    std::int64_t written_ = 0;
    // Bytes left queued by the last write, and the frames written when the source was last seen
    // to read.
    std::size_t queuedAfterWrite_ = 0;
    std::int64_t writtenAtSourceRead_ = 0;
    std::int64_t nextOnset_ = 0;
    std::int64_t burstStart_ = -1;
    int seriesStarted_ = 0;
    int onsetsLeft_ = 0;
    std::int64_t seriesEnd_ = -1;
    std::int64_t dropped_ = 0;
    std::int64_t trimmed_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    Options options {};
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: onset_feeder FIFO RATE CHANNELS ONSETS [AHEAD]\n");
        return 2;
    }
    const int fifo = open(options.fifo, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fifo < 0) {
        std::perror(options.fifo);
        return 1;
    }
    struct sigaction series { };
    series.sa_handler = requestSeries;
    sigaction(SIGUSR1, &series, nullptr);
    struct sigaction stop { };
    stop.sa_handler = requestStop;
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);
    Feeder(fifo, options).run();
    close(fifo);
    return 0;
}
