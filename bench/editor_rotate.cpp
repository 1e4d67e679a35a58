// The viewer's pixel turn by 90 degrees against Qt's own turn of the same picture, both in the
// same run, for a 64-series preview (1280 x 640) and a full 209-series page (1280 x 2000).
// The ratio of the two times is what a redraw at 90 degrees costs over a plain turn.
#include "app/editor/ImageGraphics.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <benchmark/benchmark.h>

namespace {

QImage preview(int width, int height) {
    QImage picture(width, height, QImage::Format_Mono);
    picture.fill(1);
    QPainter painter(&picture);
    painter.setPen(Qt::color0);
    for (int x = 0; x < width; x += 37)
        painter.drawLine(x, 0, width - x, height - 1);
    painter.fillRect(width / 10, height / 10, width / 5, height / 8, Qt::color0);
    return picture;
}

void RotatePicture90(benchmark::State& state) {
    const QImage source = preview(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        QImage turned(source.height(), source.width(), QImage::Format_RGB32);
        turned.fill(Qt::white);
        ImageGraphics::RotatePicture(source, turned, 90);
        benchmark::DoNotOptimize(turned.constBits());
    }
}

void QtTransformed90(benchmark::State& state) {
    const QImage source = preview(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (auto _ : state) {
        const QImage turned = source.transformed(QTransform().rotate(90));
        benchmark::DoNotOptimize(turned.constBits());
    }
}

} // namespace

BENCHMARK(RotatePicture90)->Args({1280, 640})->Args({1280, 2000})->Unit(benchmark::kMillisecond);
BENCHMARK(QtTransformed90)->Args({1280, 640})->Args({1280, 2000})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
