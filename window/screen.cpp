#include "screen.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

void CentreOnScreen(QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize frame = window->frameGeometry().size();
    // A window larger than the screen keeps its title bar in reach.
    window->move(area.x() + std::max(0, (area.width() - frame.width()) / 2),
                 area.y() + std::max(0, (area.height() - frame.height()) / 2));
}
