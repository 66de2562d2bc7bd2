// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/vcl/x11_presenter.h"

#include "platform/pixels/surface.h"
#include "platform/vcl/x11_put_connection.h"
#include "platform/vcl/x11_shared_segment.h"

#include <QGuiApplication>
#include <QRegion>
#include <QWidget>
#include <QWindow>

#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

namespace {

// The surface's pixels are 32-bit words 0xFFRRGGBB in the machine's byte order: what a 24-bit
// true-colour window takes as it is when the server stores such a pixel in 32 bits, the top byte
// unused.
constexpr std::uint8_t kSurfaceDepth = 24;
constexpr std::uint8_t kSurfaceBitsPerPixel = 32;
constexpr std::uint32_t kRedMask = 0xFF0000;
constexpr std::uint32_t kGreenMask = 0x00FF00;
constexpr std::uint32_t kBlueMask = 0x0000FF;
constexpr std::uint8_t kMachineByteOrder = std::endian::native == std::endian::little
    ? XCB_IMAGE_ORDER_LSB_FIRST
    : XCB_IMAGE_ORDER_MSB_FIRST;
// A PutImage request's fixed part; the pixels follow it.
constexpr std::size_t kPutImageHeaderBytes = 24;
constexpr std::size_t kBytesPerRequestUnit = 4;
constexpr std::size_t kBytesPerPixel = sizeof(std::uint32_t);
// A shared put gives the segment's image size in 16 bits.
constexpr int kLargestSharedSide = 0xFFFF;
// Putting a rectangle costs a request besides its pixels, so a few more pixels in one rectangle
// cost less than splitting it: a few hundred through the socket, which carries every pixel; a
// few thousand from a shared segment, which the server only copies, where carrying out a request
// costs it more than that.
constexpr int kPixelsWorthASocketPut = 256;
constexpr int kPixelsWorthASharedPut = 2048;
// Whether a shared put asks for its completion event.
constexpr std::uint8_t kSendCompletion = 1;
constexpr std::uint8_t kNoCompletion = 0;

// Walks screens, then their depths, then the visuals of the matching depth. The result points into
// the connection's setup data, so the caller must not free it; null means that no screen offers
// that visual at that depth.
const xcb_visualtype_t* findVisual(const xcb_setup_t* setup, xcb_visualid_t id, std::uint8_t depth)
{
    for (auto screen = xcb_setup_roots_iterator(setup); screen.rem; xcb_screen_next(&screen)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(screen.data); depths.rem;
             xcb_depth_next(&depths)) {
            if (depths.data->depth != depth)
                continue;
            for (auto visual = xcb_depth_visuals_iterator(depths.data); visual.rem;
                 xcb_visualtype_next(&visual)) {
                if (visual.data->visual_id == id)
                    return visual.data;
            }
        }
    }
    return nullptr;
}

// The pixels are sent as raw words with no conversion, so the server's byte order must match the
// machine's. The first pixmap format listed for the surface's depth decides the rest.
bool storesSurfacePixels(const xcb_setup_t* setup)
{
    if (setup->image_byte_order != kMachineByteOrder)
        return false;
    for (auto format = xcb_setup_pixmap_formats_iterator(setup); format.rem;
         xcb_format_next(&format)) {
        if (format.data->depth == kSurfaceDepth)
            return format.data->bits_per_pixel == kSurfaceBitsPerPixel
                && format.data->scanline_pad == kSurfaceBitsPerPixel;
    }
    return false;
}

} // namespace

// Finds the widget whose native window carries this widget's pixels: itself, its nearest native
// ancestor, or its top-level window. internalWinId is asked because winId would create a native
// window as a side effect.
const QWidget& nativeHost(const QWidget& widget)
{
    if (widget.internalWinId() != 0)
        return widget;
    const QWidget* parent = widget.nativeParentWidget();
    return parent ? *parent : *widget.window();
}

std::unique_ptr<X11Presenter> X11Presenter::create()
{
    const auto* x11
        = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection())
        return nullptr;
    return std::unique_ptr<X11Presenter>(new X11Presenter(X11PutConnection::of(x11->connection())));
}

X11Presenter::X11Presenter(std::shared_ptr<X11PutConnection> connection)
    : put_(std::move(connection))
{
    followConnection();
}

X11Presenter::~X11Presenter()
{
    // Without the application Qt's connection is closed, and the context made on it with it.
    if (qGuiApp)
        forgetWindow();
}

void X11Presenter::followConnection()
{
    xcb_connection_t* connection = put_->connection();
    if (connection == connection_)
        return;
    forgetWindow();
    shownRows_.forget();
    connection_ = connection;
    sharedMemory_ = put_->offersSegments();
}

bool X11Presenter::present(
    const QWidget& widget, const Surface& surface, const std::vector<QRect>& changed)
{
    const QWidget& host = nativeHost(widget);
    const QWindow* handle = host.windowHandle();
    if (!handle || !handle->isExposed() || handle->devicePixelRatio() != 1.0)
        return false;
    followConnection();
    if (!takesSurfacePixels(static_cast<std::uint32_t>(handle->winId())))
        return false;

    const QPoint origin = widget.mapTo(&host, QPoint(0, 0));
    const QRegion visible = widget.visibleRegion() & QRect(0, 0, surface.width(), surface.height());
    const int pixelsWorthARequest
        = sharesMemoryFor(surface) ? kPixelsWorthASharedPut : kPixelsWorthASocketPut;
    parts_.clear();
    for (const QRect& area : changed) {
        for (const QRect& visiblePart : visible)
            shownRows_.changedParts(surface, area & visiblePart, pixelsWorthARequest, parts_);
    }
    if (!parts_.empty()) {
        put_->catchUpWithQt();
        std::uint32_t lastPut = 0;
        if (X11SharedSegment* segment = segmentFor(surface)) {
            lastPut = putShared(*segment, surface, parts_, origin);
        } else {
            for (const QRect& part : parts_)
                lastPut = put(surface, part, origin + part.topLeft());
        }
        put_->queued(lastPut);
    }
    shownRows_.record(surface);
    return true;
}

void X11Presenter::qtShows()
{
    shownRows_.forget();
    put_->qtShows();
}

// The answer is kept per window id, so the server is asked, and waited for, only when the window
// changes.
bool X11Presenter::takesSurfacePixels(std::uint32_t window)
{
    if (window == window_)
        return windowTakesPixels_;
    // Must come before the new id is stored, since it resets window_ and frees what belonged to
    // the old window.
    forgetWindow();
    window_ = window;

    // Both requests go out before either reply is awaited, which costs one round trip instead of
    // two.
    const auto attributesAsked = xcb_get_window_attributes(connection_, window);
    const auto geometryAsked = xcb_get_geometry(connection_, window);
    xcb_get_window_attributes_reply_t* attributes
        = xcb_get_window_attributes_reply(connection_, attributesAsked, nullptr);
    xcb_get_geometry_reply_t* geometry
        = xcb_get_geometry_reply(connection_, geometryAsked, nullptr);
    // A failed request gives a null reply, and windowTakesPixels_ then keeps the false that
    // forgetWindow set.
    if (attributes && geometry && geometry->depth == kSurfaceDepth) {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        const xcb_visualtype_t* visual = findVisual(setup, attributes->visual, kSurfaceDepth);
        windowTakesPixels_ = visual && visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR
            && visual->red_mask == kRedMask && visual->green_mask == kGreenMask
            && visual->blue_mask == kBlueMask && storesSurfacePixels(setup);
    }
    std::free(attributes);
    std::free(geometry);

    if (windowTakesPixels_) {
        requestBytes_ = static_cast<std::size_t>(xcb_get_maximum_request_length(connection_))
            * kBytesPerRequestUnit;
        graphicsContext_ = xcb_generate_id(connection_);
        const std::uint32_t noExposureEvents = 0;
        xcb_create_gc(
            connection_, graphicsContext_, window, XCB_GC_GRAPHICS_EXPOSURES, &noExposureEvents);
    }
    return windowTakesPixels_;
}

// Also drops the segments, so the next window starts with new ones. A context id of 0 means none
// was created, which lets this run repeatedly or before any window was accepted.
void X11Presenter::forgetWindow()
{
    segments_ = {};
    if (graphicsContext_ != 0)
        xcb_free_gc(connection_, graphicsContext_);
    graphicsContext_ = 0;
    window_ = 0;
    windowTakesPixels_ = false;
}

bool X11Presenter::sharesMemoryFor(const Surface& surface) const
{
    return sharedMemory_ && surface.width() <= kLargestSharedSide
        && surface.height() <= kLargestSharedSide;
}

X11SharedSegment* X11Presenter::segmentFor(const Surface& surface)
{
    if (!sharesMemoryFor(surface))
        return nullptr;
    const std::size_t bytes = static_cast<std::size_t>(surface.width())
        * static_cast<std::size_t>(surface.height()) * kBytesPerPixel;
    const bool sizeChanged = std::any_of(segments_.begin(), segments_.end(),
        [bytes](const auto& segment) { return segment && segment->bytes() != bytes; });
    if (sizeChanged)
        segments_ = {};
    std::unique_ptr<X11SharedSegment>& segment = segments_[put_->flushes() % segments_.size()];
    if (!segment) {
        segment = X11SharedSegment::create(connection_, bytes);
        // A server that refuses one segment refuses them all: its pixels go through the socket.
        sharedMemory_ = segment != nullptr;
        return segment.get();
    }
    // The server carries out a put within milliseconds and a block comes every 46: when it is not
    // yet known to have read this segment, the block's pixels go through the socket rather than
    // anything waiting.
    return segment->mayWrite(*put_) ? segment.get() : nullptr;
}

std::uint32_t X11Presenter::putShared(X11SharedSegment& segment, const Surface& surface,
    const std::vector<QRect>& parts, QPoint offset)
{
    // Only the last put of every other flush asks for its completion event: it also proves the
    // flush before, whose segment the next flush takes.
    const bool askCompletion = put_->flushes() % segments_.size() == 1;
    const auto stride = static_cast<std::size_t>(surface.width());
    xcb_void_cookie_t lastPut {};
    for (const QRect& part : parts) {
        const std::size_t rowBytes = static_cast<std::size_t>(part.width()) * kBytesPerPixel;
        for (int y = part.top(); y <= part.bottom(); ++y) {
            const std::size_t first
                = static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(part.left());
            std::memcpy(segment.words() + first, surface.bits() + first, rowBytes);
        }
        const bool last = &part == &parts.back();
        lastPut = xcb_shm_put_image(connection_, window_, graphicsContext_,
            static_cast<std::uint16_t>(surface.width()),
            static_cast<std::uint16_t>(surface.height()), static_cast<std::uint16_t>(part.left()),
            static_cast<std::uint16_t>(part.top()), static_cast<std::uint16_t>(part.width()),
            static_cast<std::uint16_t>(part.height()),
            static_cast<std::int16_t>(offset.x() + part.left()),
            static_cast<std::int16_t>(offset.y() + part.top()), kSurfaceDepth,
            XCB_IMAGE_FORMAT_Z_PIXMAP, last && askCompletion ? kSendCompletion : kNoCompletion,
            segment.id(), 0);
    }
    segment.putQueued(lastPut.sequence);
    return lastPut.sequence;
}

std::uint32_t X11Presenter::put(const Surface& surface, const QRect& part, QPoint onWindow)
{
    const auto width = static_cast<std::size_t>(part.width());
    const std::size_t rowBytes = width * kBytesPerPixel;
    const int rowsPerRequest = static_cast<int>(
        std::clamp<std::size_t>((requestBytes_ - kPutImageHeaderBytes) / rowBytes, 1,
            static_cast<std::size_t>(part.height())));

    xcb_void_cookie_t lastPut {};
    for (int first = 0; first < part.height(); first += rowsPerRequest) {
        const int rows = std::min(rowsPerRequest, part.height() - first);
        rows_.resize(static_cast<std::size_t>(rows) * width);
        for (int row = 0; row < rows; ++row) {
            const auto y = static_cast<std::size_t>(part.top() + first + row);
            const std::uint32_t* from
                = surface.bits() + y * static_cast<std::size_t>(surface.width()) + part.left();
            std::memcpy(rows_.data() + static_cast<std::size_t>(row) * width, from, rowBytes);
        }
        lastPut = xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, graphicsContext_,
            static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(rows),
            static_cast<std::int16_t>(onWindow.x()),
            static_cast<std::int16_t>(onWindow.y() + first), 0, kSurfaceDepth,
            static_cast<std::uint32_t>(rows_.size() * kBytesPerPixel),
            reinterpret_cast<const std::uint8_t*>(rows_.data()));
    }
    return lastPut.sequence;
}
