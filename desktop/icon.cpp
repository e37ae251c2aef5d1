// SPDX-FileCopyrightText: 2026 The Tombelo developers
//
// SPDX-License-Identifier: MIT

#include "icon.h"

#include <array>

QIcon GameIcon() {
    // Renderings of packaging/icons/de.tombelo.tombelo.svg (the list of
    // sizes is CMakeLists.txt's): small sizes are drawn for their size
    // rather than scaled down from a large one.
    constexpr std::array sizes{TOMBELO_WINDOW_ICON_SIZES};
    QIcon icon;
    for (const int size : sizes)
        icon.addFile(QStringLiteral(":/icons/de.tombelo.tombelo-%1.png").arg(size),
                     QSize(size, size));
    return icon;
}
