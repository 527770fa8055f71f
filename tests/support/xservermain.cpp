// gtest main for the tests that need a real X server: a private Xvfb of
// 1280 x 1024 with a black root window, and a QApplication on it. Where no
// Xvfb can be started the QApplication runs offscreen and the tests skip
// themselves (onX() is false).
#include "support/xserver.h"

#include <QApplication>
#include <QByteArray>
#include <QLocale>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool serverRuns = false;

// Starts Xvfb on a display it chooses itself (-displayfd), so that tests
// running side by side never meet; the display number, or -1.
int startXvfb(pid_t &pid)
{
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return -1;
    pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        ::close(pipeFds[0]);
        const int nul = ::open("/dev/null", O_WRONLY);
        if (nul >= 0) {
            ::dup2(nul, 1);
            ::dup2(nul, 2);
        }
        const std::string fd = std::to_string(pipeFds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                 "-nolisten", "tcp", "-br", "-noreset", static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    std::string number;
    pollfd wait{pipeFds[0], POLLIN, 0};
    char c = 0;
    // The number comes once the server listens; a loaded machine may take
    // a few seconds to start it.
    while (::poll(&wait, 1, 20000) == 1 && ::read(pipeFds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(pipeFds[0]);
    if (number.empty() || c != '\n') {
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
        return -1;
    }
    return std::stoi(number);
}

} // namespace

namespace tpx::testing {

bool onX()
{
    return serverRuns;
}

} // namespace tpx::testing

int main(int argc, char **argv)
{
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::string(argv[i]).rfind("--gtest_list_tests", 0) == 0;
    pid_t xvfb = -1;
    const int display = listing ? -1 : startXvfb(xvfb);
    if (display >= 0) {
        qputenv("DISPLAY", QByteArray(":") + QByteArray::number(display));
        qputenv("QT_QPA_PLATFORM", "xcb");
        // Qt's accessibility bridge asks for the session bus, which a
        // private X server has none of: libdbus would try to start one for
        // it and keep what it read for the rest of the process.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
        serverRuns = true;
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QLocale::setDefault(QLocale::c());
    int code = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        code = RUN_ALL_TESTS();
    }
    if (xvfb > 0) {
        ::kill(xvfb, SIGTERM);
        ::waitpid(xvfb, nullptr, 0);
    }
    return code;
}
