// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once
// Shows the changed parts of a widget's surface on X11 by putting their pixels straight onto the
// window (internal to the platform layer). GUI thread only.
//
// On a local server that offers MIT-SHM the pixels go through a segment shared with the server,
// one short request per changed part, on a connection of the presenters' own; where it has none
// or refuses the segment (a remote display, a sandbox) they go through the socket in the requests
// themselves. The first window decides which, once. Either way everything a block puts is sent in
// one flush once the block has been handled, and no reply is awaited (see X11PutConnection).
//
// Qt's backing store asks the X server for a reply before it paints over pixels it has just sent,
// so a panel that repaints the same strip 21.5 times a second would wake the GUI thread and Qt's
// X reader once more for every block; putting the pixels needs no reply. The backing store then
// still holds older pixels for those parts, so whoever presents must have the widget repainted
// through Qt before Qt next shows that part of its backing store, which it does on an expose.

#include "platform/pixels/shown_rows.h"

#include <QPoint>
#include <QRect>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class QWidget;
class Surface;
class X11PutConnection;
class X11SharedSegment;
struct xcb_connection_t;

// The widget whose native window shows the widget's pixels: the widget itself when it has a
// native window of its own, else its nearest ancestor that has one (the top-level window at the
// latest). Pixels put anywhere else would land under a native child window, unseen.
const QWidget& nativeHost(const QWidget& widget);

class X11Presenter {
public:
    // A presenter when the application runs on X11; null on any other window system.
    static std::unique_ptr<X11Presenter> create();
    ~X11Presenter();
    X11Presenter(const X11Presenter&) = delete;
    X11Presenter& operator=(const X11Presenter&) = delete;

    // Puts the changed areas (widget coordinates, within the surface, not overlapping) of the
    // surface, which the widget shows unscaled from its top-left corner, onto the screen, through
    // the window of the widget's nativeHost. False, with nothing sent, when that window is not
    // exposed, is scaled, or stores its pixels other than as the surface does: the caller then
    // shows those areas through Qt.
    bool present(const QWidget& widget, const Surface& surface, const std::vector<QRect>& changed);
    // Qt is painting the widget, to show it from its backing store: the next region is put whole,
    // and lands after what Qt shows.
    void qtShows();

private:
    explicit X11Presenter(std::shared_ptr<X11PutConnection> connection);
    // Takes the connection to put through now, which changes when the presenters' own breaks:
    // what was made on the old one is forgotten, and the next region is put whole.
    void followConnection();
    // Whether pixels can be put onto this window as the surface stores them; learns it (two
    // round trips) the first time a window is seen and creates the graphics context for it.
    bool takesSurfacePixels(std::uint32_t window);
    void forgetWindow();
    // Whether the surface's pixels may go through a shared segment: the server offers them, and
    // the surface's sides fit a shared put.
    bool sharesMemoryFor(const Surface& surface) const;
    // The segment to put the surface's pixels from, of the surface's size, or null when they go
    // through the socket: the server has no segment for the program, or may still be reading the
    // one whose turn it is.
    X11SharedSegment* segmentFor(const Surface& surface);
    // Copies the parts into the segment, where they lie on the surface, and puts them from there
    // with their top-left corners `offset` from the surface's on the window. The sequence number
    // of the last put.
    std::uint32_t putShared(X11SharedSegment& segment, const Surface& surface,
        const std::vector<QRect>& parts, QPoint offset);
    // Puts one part of the surface with its top-left corner at the given point of the window, its
    // pixels in the requests. The sequence number of the last put.
    std::uint32_t put(const Surface& surface, const QRect& part, QPoint onWindow);

    std::shared_ptr<X11PutConnection> put_;
    // What put_ put through when the window, its graphics context and the segments were made.
    xcb_connection_t* connection_ = nullptr;
    std::uint32_t window_ = 0;
    bool windowTakesPixels_ = false;
    std::uint32_t graphicsContext_ = 0;
    // The largest request the server takes, in bytes.
    std::size_t requestBytes_ = 0;
    // The rows of one request, copied together: a request's pixels are contiguous.
    std::vector<std::uint32_t> rows_;
    // What the window shows of the surface since the last put: only what can differ is put.
    ShownRows shownRows_;
    // The parts to put, kept so that showing a block allocates nothing.
    std::vector<QRect> parts_;
    // Whether pixels may go through a shared segment: the server offers them and has not refused
    // one. The segments live with the window they show, and follow the surface's size; flushes
    // take them in turn, so that the server has read the one a block needs (see
    // X11PutConnection).
    bool sharedMemory_ = false;
    std::array<std::unique_ptr<X11SharedSegment>, 2> segments_;
};
