// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/vcl/image.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/gdi.h"
#include "platform/vcl/control_widget.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include <memory>

namespace {

// Keeps an image's drawing in a pixel surface owned by its Qt widget and repaints the widget from
// it. The first read of Canvas or Picture creates the surface, then a device context on the
// control's handle, then the wrapper objects. Canvas calls go through that device context, and
// surfaceDrawn schedules a repaint. Monochrome and the top row act directly on the widget.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Colours at least this bright (0 .. 255, weighted as the eye sees them) become white.
constexpr int kWhiteThreshold = 128;
constexpr int kRedWeight = 299;
constexpr int kGreenWeight = 587;
constexpr int kBlueWeight = 114;
constexpr int kWeightSum = kRedWeight + kGreenWeight + kBlueWeight;

COLORREF toBlackOrWhite(COLORREF colour)
{
    // Dividing by the sum of the weights keeps greys unchanged, so grey 128 turns white and 127
    // black. Pure green gives 587 * 255 / 1000 = 149, white; pure red gives 76, black.
    const int brightness = (GetRValue(colour) * kRedWeight + GetGValue(colour) * kGreenWeight
                               + GetBValue(colour) * kBlueWeight)
        / kWeightSum;
    return brightness >= kWhiteThreshold ? kWhite : kBlack;
}

// Shows the retained bitmap unscaled from its top-left corner, `topRow` choosing the bitmap row
// at the image's row 0; what lies outside the bitmap is white.
class ImageWidget : public QWidget, public ControlWidget {
public:
    // Qt does not erase the background with this attribute set, so paintEvent must cover every
    // pixel it is asked for.
    ImageWidget() { setAttribute(Qt::WA_OpaquePaintEvent); }

    QWidget* widget() override { return this; }
    // Null until createBitmap has run.
    Surface* drawingSurface() override { return bitmap.get(); }
    COLORREF storedColour(COLORREF colour) const override
    {
        return monochrome ? toBlackOrWhite(colour) : colour;
    }
    void surfaceDrawn(const DirtyArea&) override { update(); }

    void createBitmap()
    {
        bitmap = std::make_unique<Surface>(width(), height(), kWhite);
        update();
    }

    void setMonochrome(bool value)
    {
        if (value == monochrome)
            return;
        monochrome = value;
        // Switching back only affects later drawing: pixels already reduced to black or white stay
        // so, and nothing needs repainting.
        if (!monochrome)
            return;
        for (int y = 0; y < bitmap->height(); ++y)
            for (int x = 0; x < bitmap->width(); ++x)
                bitmap->setPixel(x, y, toBlackOrWhite(bitmap->pixel(x, y)));
        update();
    }

    void setTopRow(int row)
    {
        topRow = row;
        update();
    }

    std::unique_ptr<Surface> bitmap;
    bool monochrome = false;
    int topRow = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::white);
        if (!bitmap)
            return;
        // The QImage wraps the surface's pixels without copying them, with rows of width * 4 bytes
        // and no padding.
        const QImage image(reinterpret_cast<const uchar*>(bitmap->bits()), bitmap->width(),
            bitmap->height(), bitmap->width() * static_cast<int>(sizeof(std::uint32_t)),
            QImage::Format_RGB32);
        // With topRow 10 the image starts at y = -10, putting bitmap row 10 at the top; with -5,
        // five white rows come first.
        painter.drawImage(0, -topRow, image);
    }
};

// The cast holds because TImage's constructor always installs an ImageWidget.
ImageWidget& imageOf(const TImage* image)
{
    return *static_cast<ImageWidget*>(asControlWidget(image->widget()));
}

} // namespace

struct TCanvas::State {
    HDC dc;
};

TCanvas::TCanvas(State* state)
    : Handle([this] { return state_->dc; })
    , state_(state)
{
}

TCanvas::~TCanvas()
{
    deleteDeviceContext(state_->dc);
    delete state_;
}

void TCanvas::FillRect(const TRect& rect)
{
    ::FillRect(state_->dc, &rect, GetStockObject(WHITE_BRUSH));
}

void TCanvas::MoveTo(int x, int y) { MoveToEx(state_->dc, x, y, nullptr); }

void TCanvas::LineTo(int x, int y) { ::LineTo(state_->dc, x, y); }

void TCanvas::TextOut(int x, int y, const AnsiString& text)
{
    // The length is passed explicitly, so the text needs no terminator.
    TextOutA(state_->dc, x, y, text.data(), static_cast<int>(text.size()));
}

struct TBitmap::State {
    ImageWidget* image;
};

TBitmap::TBitmap(State* state)
    : Monochrome([this] { return state_->image->monochrome; },
        [this](bool value) { state_->image->setMonochrome(value); })
    , state_(state)
{
}

TBitmap::~TBitmap() { delete state_; }

// Made together by the first use of Canvas or Picture.
struct TImage::State {
    std::unique_ptr<TCanvas> canvas;
    std::unique_ptr<TBitmap> bitmap;
    std::unique_ptr<TPicture> picture;
};

TImage::TImage(TComponent* owner)
    : TControl(owner, new ImageWidget)
    , Canvas([this] {
        // The canvas stands for all three objects: while it is null, none of them has been made.
        if (!imageState_->canvas) {
            ImageWidget& image = imageOf(this);
            image.createBitmap();
            imageState_->canvas.reset(
                new TCanvas(new TCanvas::State { createDeviceContext(Handle) }));
            imageState_->bitmap.reset(new TBitmap(new TBitmap::State { &image }));
            imageState_->picture
                = std::make_unique<TPicture>(TPicture { imageState_->bitmap.get() });
        }
        return imageState_->canvas.get();
    })
    , Picture([this] {
        // Called for its side effect; without it the picture could still be null.
        Canvas();
        return imageState_->picture.get();
    })
    , imageState_(new State)
{
}

// Runs before the base destructor, so the device context is deleted while the widget and its
// surface still exist.
TImage::~TImage() { delete imageState_; }

void TImage::setBitmapTopRow(int row) { imageOf(this).setTopRow(row); }

int TImage::bitmapTopRow() const { return imageOf(this).topRow; }

// The widget keeps ownership; callers must not delete the surface.
const Surface* TImage::bitmap() const { return imageOf(this).bitmap.get(); }
