// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#include "fonts.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

QFont ArialFont(int pixelHeight) {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelHeight);
    return font;
}

void SetBlackDraftFont(QWidget* widget, int pixelHeight) {
    QFont font = ArialFont(pixelHeight);
    font.setFixedPitch(false);
    font.setStyleStrategy(QFont::PreferMatch);
    widget->setFont(font);
    new TDraftTextColours(widget);
}

namespace {

// WCAG 2 relative luminance of an sRGB colour.
double RelativeLuminance(const QColor& colour) {
    const auto linear = [](float channel) {
        return channel <= 0.04045F ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

} // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TDraftTextColours::TDraftTextColours(QWidget* widget) : QObject(widget), widget_(widget) {
    Apply();
    widget->installEventFilter(this);
}

bool TDraftTextColours::eventFilter(QObject* watched, QEvent* event) {
    // The desktop's palette has changed (or ours: then nothing changes
    // again, and it ends there).
    if (watched == widget_ && event->type() == QEvent::PaletteChange) {
        Apply();
    }
    return QObject::eventFilter(watched, event);
}

void TDraftTextColours::Apply() {
    static constexpr double kReadable = 4.5;
    const QPalette desktop = QApplication::palette(widget_);
    // Only the text roles are set; the rest keeps following the desktop.
    QPalette palette;
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // The texts are drawn on the button face: the button's own, and the
        // window's, which is painted in the button colour.
        const bool blackIsReadable =
            ContrastRatio(Qt::black, desktop.color(group, QPalette::Button)) >= kReadable;
        for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
            palette.setColor(group, role,
                             blackIsReadable ? QColor(Qt::black) : desktop.color(group, role));
        }
    }
    widget_->setPalette(palette);
}
