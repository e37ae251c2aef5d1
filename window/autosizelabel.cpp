// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#include "autosizelabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <algorithm>

TAutoSizeLabel::TAutoSizeLabel(QWidget* parent) : QLabel(parent) {
    // A new text only posts a layout request to the parent (while it is
    // visible); that is the moment to follow the text.
    if (parent)
        parent->installEventFilter(this);
}

void TAutoSizeLabel::SetFillHeight(bool fill) {
    fillHeight_ = fill;
    FitToText();
}

QStringList TAutoSizeLabel::Lines() const {
    return text().split(u'\n');
}

int TAutoSizeLabel::LineStep() const {
    const QFontMetrics fm(font());
    const int natural = fm.lineSpacing();
    if (!fillHeight_)
        return natural;
    const int lines = static_cast<int>(Lines().size());
    return std::max(1, std::min(natural, contentsRect().height() / lines));
}

QSize TAutoSizeLabel::sizeHint() const {
    const QMargins m = contentsMargins();
    const QSize margins(m.left() + m.right(), m.top() + m.bottom());
    if (hint_.isValid() && hintText_ == text() && hintFont_ == font())
        return hint_ + margins;
    const QFontMetrics fm(font());
    const QStringList lines = Lines();
    QList<int> advances;
    advances.reserve(lines.size());
    int width = 0;
    for (const QString& line : lines) {
        advances.append(fm.horizontalAdvance(line));
        width = std::max(width, advances.back());
    }
    // Hinted glyphs can draw a pixel past the advance, never a line's height.
    // Measuring the ink shapes the line once more, the costliest part of
    // making the window, so only a line whose ink might reach past the
    // widest one is measured.
    const int reach = fm.height();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (advances[i] + reach > width)
            width = std::max(width, fm.boundingRect(lines[i]).right() + 1);
    }
    const int lineCount = static_cast<int>(lines.size());
    // One more row than ascent + descent: the baseline row carries ink too.
    const int height = fm.ascent() + fm.descent() + 1 + (lineCount - 1) * fm.lineSpacing();
    hintText_ = text();
    hintFont_ = font();
    hint_ = QSize(width, height);
    return hint_ + margins;
}

QSize TAutoSizeLabel::minimumSizeHint() const {
    return sizeHint();
}

void TAutoSizeLabel::FitToText() {
    const QSize hint = sizeHint();
    resize(hint.width(), fillHeight_ ? height() : hint.height());
}

bool TAutoSizeLabel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
        FitToText();
    return QLabel::eventFilter(watched, event);
}

void TAutoSizeLabel::paintEvent(QPaintEvent* event) {
    // QLabel would space the lines by the font's exact (fractional) line
    // spacing, which at some scales no longer fits.
    if (!fillHeight_) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect area = contentsRect();
    const int step = LineStep();
    int top = area.top();
    for (const QString& line : Lines()) {
        style()->drawItemText(&painter, QRect(area.left(), top, area.width(), step),
                              Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, palette(),
                              isEnabled(), line, foregroundRole());
        top += step;
    }
}
