// A library loaded into a process without a QApplication refuses to run, with a message, and
// never crashes.
#include "support_module.h"

#include <QFile>
#include <QTemporaryFile>
#include <QTest>
#include <cstdio>
#include <unistd.h>

class TestLoadWithoutApplication : public QObject {
    Q_OBJECT
private slots:
    void exportsRefuseToRun()
    {
        QTemporaryFile errors;
        QVERIFY(errors.open());
        // Buffered output is flushed first, so nothing written earlier lands in the capture file.
        std::fflush(stderr);
        const int savedStderr = dup(STDERR_FILENO);
        // Redirecting the descriptor itself captures whatever the library writes to stderr,
        // whatever means it uses to write.
        dup2(errors.handle(), STDERR_FILENO);
        {
            testhost::ModuleLibrary module;
            // Every entry point is called with no QApplication present; each must print its
            // refusal and return.
            module.DBSync(1);
            module.Ex_F_AfericaoTemperaturaVeicular(true);
            module.LibExit();
        }
        // Flushed again before restoring, so all of the library's output reaches the file.
        std::fflush(stderr);
        dup2(savedStderr, STDERR_FILENO);
        close(savedStderr);

        errors.seek(0);
        const QString text = QString::fromLocal8Bit(errors.readAll());
        QVERIFY2(text.contains("QApplication"), qPrintable(text));
        QVERIFY2(text.contains("DBSync refused"), qPrintable(text));
        QVERIFY2(text.contains("Ex_F_AfericaoTemperaturaVeicular refused"), qPrintable(text));
    }
};

// Creates no QApplication, which is the condition this test needs.
QTEST_APPLESS_MAIN(TestLoadWithoutApplication)
#include "test_load_without_application.moc"
