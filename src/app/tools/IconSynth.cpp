// Draws the program's icon as PNG files of the hicolor theme: DIR/NxN/apps/zentrel.png.
// A globe in a blue tile with a green check mark, drawn on a 128-unit design grid.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

// The painter's scale maps the 128-unit grid to the wanted size, pen widths included: at size 16
// the factor is 0.125, so the 6-unit ring becomes 0.75 pixel wide.
QImage DrawIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels. The fill also keeps the area outside the rounded tile
    // transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 128.0, size / 128.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor("#1f4f86"));
    painter.drawRoundedRect(QRectF(6, 6, 116, 116), 20, 20);
    // Without a brush the ellipses are outlines and the tile shows through them.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 6));
    painter.drawEllipse(QPointF(64, 64), 40, 40);
    painter.setPen(QPen(Qt::white, 4));
    painter.drawEllipse(QPointF(64, 64), 17, 40);
    painter.drawLine(QPointF(24, 64), QPointF(104, 64));
    QPainterPath check(QPointF(70, 92));
    check.lineTo(86, 108);
    check.lineTo(116, 70);
    painter.setPen(QPen(QColor("#7fd46b"), 11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(check);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 64;
    }
    // Must come before the application object, whose constructor picks the platform. With
    // "offscreen" no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QString("%1/%2x%2/apps").arg(argv[1]).arg(size);
        const QString file = folder + "/zentrel.png";
        // The first failure ends the program; the sizes written before it stay on disk.
        if (!QDir().mkpath(folder) || !DrawIcon(size).save(file, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
