// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#include "icon.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QResource>
#include <QStyle>
#include <QStyleOption>
#include <QSysInfo>
#include <array>

namespace {

// Renderings of packaging/icons/de.tombelo.tombelo.svg, by their width in
// pixels (the list is CMakeLists.txt's): small sizes are drawn for their size
// rather than scaled down from a large one.
constexpr std::array RenderedSizes{TOMBELO_WINDOW_ICON_SIZES};

// The smallest rendering at least as large as SIZE, else the largest.
int RenderingFor(const QSize& size) {
    const int wanted = qMax(size.width(), size.height());
    for (const int rendered : RenderedSizes) {
        if (rendered >= wanted)
            return rendered;
    }
    return RenderedSizes.back();
}

// A rendering's pixels, stored in the program as they are drawn, so that
// nothing is decoded: BGRA bytes, non-premultiplied (desktop/icons/*.bgra,
// made from the PNGs by `build.sh icons`). On a little-endian machine they
// are the very ARGB32 words that X11's _NET_WM_ICON takes, and nothing is
// converted either; a big-endian one swaps them into its own byte order.
QImage Rendering(int size) {
    const QResource resource(QStringLiteral(":/icons/de.tombelo.tombelo-%1.bgra").arg(size));
    if (resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() != qint64{size} * size * 4)
        return {};
    const qsizetype stride = qsizetype{size} * 4;
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        return {resource.data(), size, size, stride, QImage::Format_ARGB32};
    else
        return QImage(resource.data(), size, size, stride, QImage::Format_RGBA8888)
            .rgbSwapped()
            .convertToFormat(QImage::Format_ARGB32);
}

// Builds a rendering only when one is asked for, and only that one: QIcon's
// own engine decodes every file as it is added, while the window is made,
// and keeps them all, though most desktops never ask for most sizes.
class TGameIconEngine final : public QIconEngine {
public:
    QSize actualSize(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        const int rendered = RenderingFor(size);
        QSize actual(rendered, rendered);
        if (actual.width() > size.width() || actual.height() > size.height())
            actual.scale(size, Qt::KeepAspectRatio);
        return actual;
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        const QSize actual = actualSize(size, mode, state);
        if (actual.isEmpty())
            return {};
        QImage image = Rendering(RenderingFor(size));
        if (image.isNull())
            return {};
        if (image.size() != actual)
            image = image.scaled(actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // No conversion, so that X11 sends it as it is.
        QPixmap pixmap = QPixmap::fromImage(std::move(image), Qt::NoFormatConversion);
        if (mode != QIcon::Normal && QApplication::style()) {
            QStyleOption option;
            option.palette = QApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device()->devicePixelRatioF();
        QPixmap drawn = pixmap((QSizeF(rect.size()) * ratio).toSize(), mode, state);
        drawn.setDevicePixelRatio(ratio);
        const QSizeF shown = QSizeF(drawn.size()) / ratio;
        const QPointF corner = QRectF(rect).center() - QPointF(shown.width(), shown.height()) / 2;
        painter->drawPixmap(corner, drawn);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off) {
            for (const int rendered : RenderedSizes)
                sizes.append(QSize(rendered, rendered));
        }
        return sizes;
    }

    bool isNull() override { return false; }

    QIconEngine* clone() const override { return new TGameIconEngine; }
};

} // namespace

QIcon GameIcon() {
    return QIcon(new TGameIconEngine);
}
