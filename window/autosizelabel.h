// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QLabel>

// A label that sizes itself to its text, keeping its top-left corner, like a
// label that grows with the number it shows. With SetFillHeight it instead
// keeps its height (the client height of its parent) and sizes only its width;
// lines then move closer together if that is what it takes to show them all.
class TAutoSizeLabel : public QLabel {
    Q_OBJECT

public:
    explicit TAutoSizeLabel(QWidget* parent = nullptr);

    void SetFillHeight(bool fill);
    void FitToText();

    // Distance between the tops of two lines as painted.
    int LineStep() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList Lines() const;
    bool fillHeight_ = false;
    // Text measuring is the costly part; the hint is asked for often.
    mutable QString hintText_;
    mutable QFont hintFont_;
    mutable QSize hint_;
};
