// Pictures the viewer tests draw: white with black marker blocks placed so that every turn and
// mirror of the picture puts them somewhere else.
#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <functional>
#include <string>

namespace editortest {

// Marker blocks as fractions of the picture: a large one near the top-left corner and a small
// one near the middle of the top edge, both a few pixels in from the edges.
struct Marker {
    double x, y; // centre
};
inline constexpr Marker kCornerBlock{0.12, 0.16};
inline constexpr Marker kTopBlock{0.55, 0.07};

inline QImage markerPicture(int width, int height) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    auto block = [&](Marker m, double halfWidth, double halfHeight) {
        painter.fillRect(QRectF((m.x - halfWidth) * width, (m.y - halfHeight) * height, 2 * halfWidth * width,
                                2 * halfHeight * height),
                         Qt::black);
    };
    block(kCornerBlock, 0.07, 0.08);
    block(kTopBlock, 0.04, 0.04);
    return picture;
}

// Where a point of the picture lands after a counter-clockwise turn (on screen) by the angle.
inline Marker turned(Marker m, int angle) {
    switch (angle) {
    case 90:
        return {m.y, 1.0 - m.x};
    case 180:
        return {1.0 - m.x, 1.0 - m.y};
    case 270:
        return {1.0 - m.y, m.x};
    default:
        return m;
    }
}

inline bool darkAt(const QImage& picture, Marker m) {
    const int x = static_cast<int>(m.x * picture.width());
    const int y = static_cast<int>(m.y * picture.height());
    return qGray(picture.pixel(x, y)) < 128;
}

// Lets events run until the condition holds (true) or two seconds have passed (false).
inline bool waitFor(const std::function<bool()>& condition) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > 2000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

} // namespace editortest
