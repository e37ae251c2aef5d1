// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

class QColor;
class QFont;
class QWidget;

// Arial at a pixel height; on Linux fontconfig gives Liberation Sans, which
// has the same metrics. There is no character set to ask for in Qt.
QFont ArialFont(int pixelHeight);

// The look of the small controls: Arial in black, variable pitch, draft
// quality (match the size before looks). Black is kept only where it is
// readable on the button face the texts are drawn on; see TDraftTextColours.
void SetBlackDraftFont(QWidget* widget, int pixelHeight);

// WCAG 2 contrast ratio of two colours, from 1 (same luminance) to 21.
double ContrastRatio(const QColor& a, const QColor& b);

// Black texts on a dark button face (a dark desktop theme) would be
// unreadable; where black falls below a contrast of 4.5:1 against the face,
// the palette's own text colours are used instead. Follows the desktop's
// palette while the program runs.
class TDraftTextColours : public QObject {
    Q_OBJECT

public:
    explicit TDraftTextColours(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Apply();

    QWidget* widget_;
};
