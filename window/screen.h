#pragma once

class QWidget;

// Moves a top-level widget to the middle of the available area of the screen
// it is on, frame included where the frame is already known. A window larger
// than that area goes to its top-left corner.
void CentreOnScreen(QWidget* window);
