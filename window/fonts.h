// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#pragma once

class QFont;
class QWidget;

// Arial at a pixel height; on Linux fontconfig gives Liberation Sans, which
// has the same metrics. There is no character set to ask for in Qt.
QFont ArialFont(int pixelHeight);

// The look of the small controls: Arial in black, variable pitch, draft
// quality (match the size before looks).
void SetBlackDraftFont(QWidget* widget, int pixelHeight);
