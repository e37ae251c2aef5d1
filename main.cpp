#include "form1.h"

#include <QApplication>

int main() {
    // The game takes no command-line arguments, so none reaches Qt either
    // (-platform, -reverse, -qwindowgeometry, ...). Qt's environment
    // variables still configure it, as they do every Qt program.
    static char name[] = "tombelo";
    static char* arguments[] = {name, nullptr};
    int count = 1;
    QApplication application(count, arguments);
    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
