// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#include "icon.h"

#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <array>

namespace {

// Renderings of packaging/icons/de.tombelo.tombelo.svg: small sizes are
// drawn for their size rather than scaled down from a large one.
constexpr std::array RenderedSizes{16, 24, 32, 48, 64, 128, 256};

// Decodes a rendering only when one is asked for, and only that one. QIcon's
// own engine decodes every file as it is added: seven PNGs while the window
// is made, most of which no desktop ever asks for, and all of them kept.
class TGameIconEngine final : public QIconEngine {
public:
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Best(size).actualSize(size, mode, state);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Best(size).pixmap(size, mode, state);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const QSize size = rect.size() * painter->device()->devicePixelRatio();
        Best(size).paint(painter, rect, Qt::AlignCenter, mode, state);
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

private:
    // The rendering that fits SIZE best, as an icon of its own: the smallest
    // one at least as large, else the largest. Qt's engine then scales it and
    // draws the disabled and selected looks.
    static QIcon Best(const QSize& size) {
        const int wanted = qMax(size.width(), size.height());
        int chosen = RenderedSizes.back();
        for (const int rendered : RenderedSizes) {
            if (rendered >= wanted) {
                chosen = rendered;
                break;
            }
        }
        return QIcon(
            QPixmap(QStringLiteral(":/icons/de.tombelo.tombelo-%1.png").arg(chosen), "PNG"));
    }
};

} // namespace

QIcon GameIcon() {
    return QIcon(new TGameIconEngine);
}
