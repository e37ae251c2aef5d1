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
#include <QtEndian>
#include <array>

namespace {

// Renderings of packaging/icons/de.tombelo.tombelo.svg: small sizes are
// drawn for their size rather than scaled down from a large one. None larger
// than 128 px: X11 would be sent a 256 px one (256 KB) at every start, and
// no title bar, task bar or window switcher draws one.
constexpr std::array RenderedSizes{16, 24, 32, 48, 64, 128};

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
// nothing is decoded: ARGB32 words, non-premultiplied, in little-endian byte
// order (window/icons/*.bgra, made from the PNGs by `build.sh icons`). Kept
// as ARGB32, the format X11's _NET_WM_ICON takes as it is; on a little-endian
// machine reading them is a copy.
QImage Rendering(int size) {
    const QResource resource(QStringLiteral(":/icons/de.tombelo.tombelo-%1.bgra").arg(size));
    const qint64 pixels = qint64{size} * size;
    if (resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() != pixels * 4)
        return {};
    QImage image(size, size, QImage::Format_ARGB32);
    qFromLittleEndian<quint32>(resource.data(), pixels, image.bits());
    return image;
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
            for (const int size : RenderedSizes)
                sizes.append(QSize(size, size));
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
