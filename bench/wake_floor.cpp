// SPDX-FileCopyrightText: 2026 The Spectrum Analysis developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The least a window woken once per block can cost: a bare Qt Widgets program whose own thread
// posts an event to the window every block time (2048 samples at 44.1 kHz), as the capture
// thread does, and whose window then repaints a strip of the given width through Qt's own
// backing store, which puts it on the X server (through shared memory where the server offers
// it). It does no analysis and draws nothing else, so what it costs is the wake-up, the event
// loop's round and the present alone; with no columns it repaints nothing, and what it costs is
// the wake-up and the event loop's round alone. bench/wake_floor.sh measures it.
//
// Usage: wake_floor [COLUMNS]   (default 1; the window is the main window's designed size)

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

constexpr int kWidth = 761;
constexpr int kHeight = 514;
constexpr auto kBlockTime = std::chrono::microseconds(46'440);
const QEvent::Type kBlockEvent = static_cast<QEvent::Type>(QEvent::User + 1);

class StripWindow : public QWidget {
public:
    explicit StripWindow(int columns)
        : columns_(columns)
    {
        setWindowTitle(QStringLiteral("Wake floor"));
        resize(kWidth, kHeight);
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != kBlockEvent)
            return QWidget::event(event);
        ++blocks_;
        if (columns_ > 0)
            update(0, 0, columns_, height());
        return true;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(0, 0, columns_, height(), blocks_ % 2 ? Qt::black : Qt::white);
    }

private:
    int columns_;
    long blocks_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const int columns = argc > 1 ? std::atoi(argv[1]) : 1;
    StripWindow window(std::max(columns, 0));
    window.show();

    std::atomic<bool> running { true };
    std::thread blocks([&] {
        auto next = std::chrono::steady_clock::now();
        while (running.load()) {
            next += kBlockTime;
            std::this_thread::sleep_until(next);
            QCoreApplication::postEvent(&window, new QEvent(kBlockEvent));
        }
    });
    const int status = QApplication::exec();
    running.store(false);
    blocks.join();
    return status;
}
