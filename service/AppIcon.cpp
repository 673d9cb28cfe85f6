/*
 * Paints the program's icon with vector drawing scaled to the requested pixel size. The layers go
 * from back to front: body, grid, then two curves, so later ones cover earlier ones. The window
 * icon and the PNG writer both use this one painting routine.
 */
#include "AppIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>
#include <cmath>
#include <numbers>

namespace tl {

namespace {

// The trace runs across the screen's inner rectangle; `shape` maps 0..1 to -1..1.
template <typename Shape> QPainterPath tracePath(const QRectF& screen, Shape shape) {
    QPainterPath path;
    constexpr int kSteps = 64;
    for (int i = 0; i <= kSteps; ++i) {
        const double t = double(i) / kSteps;
        // Image y grows downwards, hence the minus; a shape value of 1 lies 38 % of the screen
        // height above the centre.
        const QPointF point(screen.left() + t * screen.width(),
                            screen.center().y() - shape(t) * screen.height() * 0.38);
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    return path;
}

} // namespace

QImage appIconImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and the corners outside the rounded body are not
    // painted.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    const double s = size;
    const QRectF body(s * 0.03, s * 0.03, s * 0.94, s * 0.94);
    painter.setPen(QPen(QColor(70, 84, 104), std::max(1.0, s * 0.025)));
    painter.setBrush(QColor(22, 28, 38));
    painter.drawRoundedRect(body, s * 0.16, s * 0.16);

    const QRectF screen = body.adjusted(s * 0.1, s * 0.1, -s * 0.1, -s * 0.1);
    // Small pictures get a coarser grid, and the minimum pen widths keep lines visible: at 16
    // pixels the grid pen would otherwise be 0.19 wide.
    const int divisions = size < 32 ? 2 : 4;
    painter.setPen(QPen(QColor(40, 150, 80, 170), std::max(0.8, s * 0.012)));
    for (int i = 0; i <= divisions; ++i) {
        const double x = screen.left() + screen.width() * i / divisions;
        const double y = screen.top() + screen.height() * i / divisions;
        painter.drawLine(QPointF(x, screen.top()), QPointF(x, screen.bottom()));
        painter.drawLine(QPointF(screen.left(), y), QPointF(screen.right(), y));
    }

    const double traceWidth = std::max(1.2, s * 0.045);
    // Without this, drawPath would fill the curves with the body's brush.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 200, 40), traceWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tracePath(screen, [](double t) { return 0.45 * std::cos(2 * std::numbers::pi * t); }));
    painter.setPen(QPen(QColor(240, 60, 50), traceWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(tracePath(screen, [](double t) { return std::sin(2 * std::numbers::pi * 1.5 * t); }));
    return image;
}

QIcon appIcon() {
    QIcon icon;
    // Each size is painted afresh instead of scaled, so the grid choice and minimum widths apply
    // to it. QPixmap needs a running QGuiApplication, unlike the image alone.
    for (const int size : std::array{16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(appIconImage(size)));
    return icon;
}

bool writeAppIconPng(const QString& path, int size) {
    return appIconImage(size).save(path, "PNG");
}

} // namespace tl
