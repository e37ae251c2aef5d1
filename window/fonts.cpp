// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#include "fonts.h"

#include <QFont>
#include <QPalette>
#include <QWidget>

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
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Text, Qt::black);
    widget->setPalette(palette);
}
