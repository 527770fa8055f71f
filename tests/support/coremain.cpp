// gtest main for tests of the core library. The core paints lesson pictures
// and measures fonts, so a QGuiApplication runs, offscreen unless told
// otherwise (gtest_discover_tests runs the binary without CTest's environment).
#include <QGuiApplication>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale::c());
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
