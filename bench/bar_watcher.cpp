// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Watches a small region of a window on the X server (the main window's level bar) for changes:
// reads it through shared memory (XShm) every millisecond, and for each change prints when it
// happened and how many columns of the region's middle row are lit (green or yellow) now:
//   <seen ns> <unchanged ns> <lit columns>
// The change came to the screen after <unchanged ns>, when the read before was asked for, and
// before <seen ns>, when the read that saw it returned (CLOCK_MONOTONIC times): a window of about
// one polling period.
//
// Usage: bar_watcher WINDOW X Y WIDTH HEIGHT
// WINDOW is the window's id (decimal, or hexadecimal with 0x); X, Y, WIDTH, HEIGHT the region in
// the window's coordinates. Runs until SIGTERM or SIGINT; the first line is the region as first
// seen (both its times are when watching began).

#include "monotonic_clock.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include <sys/ipc.h>
#include <sys/shm.h>

namespace {

constexpr std::int64_t kPollNanoseconds = 1'000'000;
// Lit columns are green (0x00D060) or yellow (0xFFFF00): much green, little blue. Black, white
// and the panel's grey are not.
constexpr unsigned long kLitGreenAtLeast = 0x80;
constexpr unsigned long kLitBlueBelow = 0x80;
constexpr int kGreenShift = 8;
constexpr unsigned long kChannelMask = 0xFF;

volatile std::sig_atomic_t stopRequested = 0;

void requestStop(int) { stopRequested = 1; }

// One shared-memory image of the region, attached to the X server for as long as it lives.
class ShmRegion {
public:
    ShmRegion(Display* display, int width, int height)
        : display_(display)
    {
        const int screen = DefaultScreen(display);
        image_ = XShmCreateImage(display, DefaultVisual(display, screen),
            static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap, nullptr, &info_,
            static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (!image_)
            return;
        info_.shmid = shmget(IPC_PRIVATE,
            static_cast<std::size_t>(image_->bytes_per_line) * static_cast<std::size_t>(height),
            IPC_CREAT | 0600);
        if (info_.shmid < 0)
            return;
        info_.shmaddr = image_->data = static_cast<char*>(shmat(info_.shmid, nullptr, 0));
        // Marked for removal at once: the segment goes when both sides have detached, even if
        // this program is killed.
        shmctl(info_.shmid, IPC_RMID, nullptr);
        if (info_.shmaddr == reinterpret_cast<char*>(-1))
            return;
        info_.readOnly = False;
        attached_ = XShmAttach(display, &info_) != 0;
        XSync(display, False);
    }

    ~ShmRegion()
    {
        if (attached_)
            XShmDetach(display_, &info_);
        if (image_)
            XDestroyImage(image_); // frees the structure only: data is the shared segment
        if (info_.shmaddr && info_.shmaddr != reinterpret_cast<char*>(-1))
            shmdt(info_.shmaddr);
    }

    ShmRegion(const ShmRegion&) = delete;
    ShmRegion& operator=(const ShmRegion&) = delete;

    bool usable() const { return attached_; }
    XImage* image() const { return image_; }
    std::size_t bytes() const
    {
        return static_cast<std::size_t>(image_->bytes_per_line)
            * static_cast<std::size_t>(image_->height);
    }

private:
    Display* display_;
    XShmSegmentInfo info_ {};
    XImage* image_ = nullptr;
    bool attached_ = false;
};

int litColumns(XImage* image)
{
    const int row = image->height / 2;
    int lit = 0;
    for (int x = 0; x < image->width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, row);
        if (((pixel >> kGreenShift) & kChannelMask) >= kLitGreenAtLeast
            && (pixel & kChannelMask) < kLitBlueBelow)
            ++lit;
    }
    return lit;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: bar_watcher WINDOW X Y WIDTH HEIGHT\n");
        return 2;
    }
    const auto window = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
    const int x = std::atoi(argv[2]);
    const int y = std::atoi(argv[3]);
    const int width = std::atoi(argv[4]);
    const int height = std::atoi(argv[5]);

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "bar_watcher: cannot open the display\n");
        return 1;
    }
    if (!XShmQueryExtension(display)) {
        std::fprintf(stderr, "bar_watcher: the X server has no MIT-SHM\n");
        return 1;
    }
    struct sigaction stop { };
    stop.sa_handler = requestStop;
    sigaction(SIGTERM, &stop, nullptr);
    sigaction(SIGINT, &stop, nullptr);

    int status = 0;
    {
        ShmRegion region(display, width, height);
        if (!region.usable()) {
            std::fprintf(stderr, "bar_watcher: cannot share an image with the X server\n");
            status = 1;
        } else {
            XImage* image = region.image();
            std::vector<char> seen(region.bytes());
            bool first = true;
            std::int64_t unchanged = monotonicNow();
            for (std::int64_t next = unchanged; !stopRequested; next += kPollNanoseconds) {
                sleepUntil(next);
                const std::int64_t asked = monotonicNow();
                if (!XShmGetImage(display, window, image, x, y, AllPlanes)) {
                    std::fprintf(stderr, "bar_watcher: cannot read the window\n");
                    status = 1;
                    break;
                }
                const std::int64_t now = monotonicNow();
                if (first || std::memcmp(seen.data(), image->data, seen.size()) != 0) {
                    std::memcpy(seen.data(), image->data, seen.size());
                    std::printf("%lld %lld %d\n", static_cast<long long>(now),
                        static_cast<long long>(first ? now : unchanged), litColumns(image));
                    std::fflush(stdout);
                    first = false;
                }
                unchanged = asked;
                // A poll that ran late does not make up the ones it missed in a burst.
                if (now > next + kPollNanoseconds)
                    next = now;
            }
        }
    }
    XCloseDisplay(display);
    return status;
}
