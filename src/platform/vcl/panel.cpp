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
#include <utility>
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
class PanelWidget : public QWidget, public ControlWidget {
public:
    PanelWidget()
        : surface(0, 0, ColorToRGB(clBtnFace))
        , presenter(X11Presenter::create())
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    QWidget* widget() override { return this; }

    Surface* drawingSurface() override
    {
        matchSize();
        return &surface;
    }

    // Only the changed bands go to the window system, which copies just those pixels.
    void surfaceDrawn(const DirtyArea& drawn) override
    {
        changedBands.clear();
        drawn.forEachBand([this](const RECT& band) {
            changedBands.emplace_back(
                band.left, band.top, band.right - band.left, band.bottom - band.top);
        });
        if (!backgroundPending && presenter && presenter->present(*this, surface, changedBands)) {
            watchExposures();
            backingStoreBehind = true;
            return;
        }
        QRegion region;
        for (const QRect& band : changedBands)
            region += band;
        showingDrawing = true;
        repaint(region);
        showingDrawing = false;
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
            presenter->forgetScreen();
        const bool keepsDrawing = showingDrawing || std::exchange(reshowing, false);
        if (!keepsDrawing || backgroundPending)
            paintBackground();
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
        if (event->type() == QEvent::Expose && backingStoreBehind && watched == exposureSource
            && exposureSource->isExposed()) {
            backingStoreBehind = false;
            reshowing = true;
            update();
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    // The whole panel needs its background painted; Qt paints it when it next can.
    void invalidate()
    {
        ++invalidations;
        backgroundPending = true;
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
        backgroundPending = false;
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

    bool showingDrawing = false;
    bool backgroundPending = true;
    std::unique_ptr<X11Presenter> presenter;
    // The bands of the last drawing shown, kept so that showing a block allocates nothing.
    std::vector<QRect> changedBands;
    // Qt's backing store holds an older copy of some drawing than the screen.
    bool backingStoreBehind = false;
    // The next paint shows the surface as it is, as for a drawing: the repaint after an expose.
    bool reshowing = false;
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
