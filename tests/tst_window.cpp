#include "form1.h"
#include <QTest>
class TestWindow : public QObject {
    Q_OBJECT
private slots:
    void placeholder() { TForm1 f; QVERIFY(f.Game != nullptr); }
};
QTEST_MAIN(TestWindow)
#include "tst_window.moc"
