// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/vcl/panel.h"

#include "platform/pixels/raster.h"
#include "platform/vcl/control_widget.h"
#include "platform/vcl/x11_presenter.h"

#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QRegion>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr COLORREF kBevelLight = RGB(255, 255, 255);
// Qt's raster painter hands a copy of more rows than about this many to its thread pool, whose
// wake-ups cost far more than copying the few thousand pixels of a changed strip; so the parts
// are copied in slices of at most this many rows.
constexpr int kRowsPerCopy = 64;

COLORREF bevelShadow()
{
    const QColor colour = QGuiApplication::palette().color(QPalette::Dark);
    return RGB(static_cast<BYTE>(colour.red()), static_cast<BYTE>(colour.green()),
        static_cast<BYTE>(colour.blue()));
}

// Shows the panel's surface. Drawing through a device context lands in the surface and is shown
// by ReleaseDC without touching the rest; any other paint is a background paint, which fills the
// surface with the panel's colour and its bevel first, as a window system repaint would.
//
// On X11 the drawing goes straight onto the window, past Qt's backing store; when the window is
// next exposed the panel has Qt repaint it from the surface, drawing and all, before Qt shows the
// backing store's older copy.

// Where the panel's pixels stand between the surface, Qt's backing store and the screen. Each
// change of state is made where it happens, with the reason beside it.
enum class PaintState {
    // The surface waits for its background (after an invalidation): the next paint fills it,
    // dropping what was drawn, and nothing is put on the screen past Qt before then.
    BackgroundPending,
    // Qt's backing store holds what the screen shows: a paint the window system asks for is a
    // background paint.
    InStep,
    // The presenter has put drawing on the screen past Qt: the backing store holds older pixels,
    // so an expose of the window has Qt repaint the panel from the surface first.
    ScreenAhead,
    // The paint under way, or the one asked for after an expose, shows the surface as it is.
    ShowingSurface,
};

class PanelWidget : public QWidget, public ControlWidget {
public:
    PanelWidget()
        : surface(0, 0, ColorToRGB(clBtnFace))
        , presenter(X11Presenter::create())
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    QWidget* widget() override { return this; }

    Surface* drawingSurface() override { return &surface; }

    // Only the changed bands go to the window system, which copies just those pixels.
    void surfaceDrawn(const DirtyArea& drawn) override
    {
        changedBands.clear();
        drawn.forEachBand([this](const RECT& band) {
            changedBands.emplace_back(
                band.left, band.top, band.right - band.left, band.bottom - band.top);
        });
        if (state != PaintState::BackgroundPending && presenter
            && presenter->present(*this, surface, changedBands)) {
            watchExposures();
            // The drawing went past the backing store; a repaint asked for after an expose
            // still shows the surface, drawing and all.
            if (state != PaintState::ShowingSurface)
                state = PaintState::ScreenAhead;
            return;
        }
        QRegion region;
        for (const QRect& band : changedBands)
            region += band;
        if (state == PaintState::BackgroundPending) {
            repaint(region); // the background comes first, as the window system would paint it
            return;
        }
        // The backing store takes only these bands: if it was behind elsewhere, or a repaint
        // after an expose is still to come, that stands.
        const PaintState after = state;
        state = PaintState::ShowingSurface;
        repaint(region);
        state = after;
    }

    void geometryChanged() override { matchSize(); }

    void repaintNow() override
    {
        matchSize();
        invalidate();
        paintBackground();
        repaint();
    }

    void setColour(TColor value)
    {
        if (value == colour)
            return;
        colour = value;
        invalidate();
    }

    void setBevel(TBevelCut value)
    {
        if (value == bevel)
            return;
        bevel = value;
        invalidate();
    }

    Surface surface;
    TColor colour = clBtnFace;
    TBevelCut bevel = bvRaised;
    int invalidations = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        matchSize();
        // Qt shows this paint itself.
        if (presenter)
            presenter->qtShows();
        if (state == PaintState::ShowingSurface)
            state = PaintState::InStep; // shown as it is, now also in the backing store
        else
            paintBackground(); // a window-system paint, or the background was pending

        // The image reads the surface's own pixels: nothing is copied but the exposed parts.
        const QImage image(reinterpret_cast<const uchar*>(surface.bits()), surface.width(),
            surface.height(), surface.width() * static_cast<int>(sizeof(std::uint32_t)),
            QImage::Format_RGB32);
        QPainter painter(this);
        for (const QRect& part : event->region()) {
            for (int top = part.top(); top <= part.bottom(); top += kRowsPerCopy) {
                const QRect rows(part.left(), top, part.width(),
                    std::min(kRowsPerCopy, part.bottom() + 1 - top));
                painter.drawImage(rows, image, rows);
            }
        }
    }

    void resizeEvent(QResizeEvent*) override { matchSize(); }

    // An expose of the window: Qt is about to show its backing store there, so the panel's part of
    // it must hold the surface first. Qt paints what is marked for repainting before it shows.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && state == PaintState::ScreenAhead
            && watched == exposureSource && exposureSource->isExposed()) {
            state = PaintState::ShowingSurface; // Qt repaints what the screen shows
            update();
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    // The whole panel needs its background painted; Qt paints it when it next can.
    void invalidate()
    {
        ++invalidations;
        state = PaintState::BackgroundPending;
        update();
    }

    // A new size is a new background: the surface follows the widget's size.
    void matchSize()
    {
        if (surface.width() == width() && surface.height() == height())
            return;
        surface.reset(width(), height(), ColorToRGB(colour));
        invalidate();
        paintBackground();
    }

    // The window whose exposes tell the panel to repaint: the one the presenter drew on. Qt may
    // give the widget a new one.
    void watchExposures()
    {
        QWindow* window = nativeHost(*this).windowHandle();
        if (window == exposureSource)
            return;
        if (exposureSource)
            exposureSource->removeEventFilter(this);
        exposureSource = window;
        exposureSource->installEventFilter(this);
    }

    void paintBackground()
    {
        surface.fill(ColorToRGB(colour));
        if (bevel == bvRaised)
            paintBevel(kBevelLight, bevelShadow());
        else if (bevel == bvLowered)
            paintBevel(bevelShadow(), kBevelLight);
        if (state == PaintState::BackgroundPending)
            state = PaintState::InStep; // the paint that was asked for shows it
    }

    // One pixel wide: one colour along the top and left edges, the other along the right and
    // bottom edges, which take the top-right corner.
    void paintBevel(COLORREF topLeft, COLORREF bottomRight)
    {
        const LONG right = surface.width();
        const LONG bottom = surface.height();
        raster::fillRect(surface, { 0, 0, right - 1, 1 }, topLeft);
        raster::fillRect(surface, { 0, 0, 1, bottom }, topLeft);
        raster::fillRect(surface, { right - 1, 0, right, bottom }, bottomRight);
        raster::fillRect(surface, { 1, bottom - 1, right, bottom }, bottomRight);
    }

    PaintState state = PaintState::BackgroundPending;
    std::unique_ptr<X11Presenter> presenter;
    // The bands of the last drawing shown, kept so that showing a block allocates nothing.
    std::vector<QRect> changedBands;
    QPointer<QWindow> exposureSource;
};

PanelWidget& panelOf(const TPanel* panel)
{
    return *static_cast<PanelWidget*>(asControlWidget(panel->widget()));
}

} // namespace

TPanel::TPanel(TComponent* owner)
    : TWinControl(owner, new PanelWidget)
    , Color([this] { return panelOf(this).colour; },
          [this](TColor value) { panelOf(this).setColour(value); })
    , BevelOuter([this] { return panelOf(this).bevel; },
          [this](TBevelCut value) { panelOf(this).setBevel(value); })
{
}

const Surface& TPanel::surface() const { return *panelOf(this).drawingSurface(); }

Surface& TPanel::surface() { return *panelOf(this).drawingSurface(); }

int TPanel::invalidationCount() const { return panelOf(this).invalidations; }
