#include "form1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
