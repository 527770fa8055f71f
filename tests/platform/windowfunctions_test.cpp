/*
 * Tests VordergrundSetzen and DokumentOeffnen. UrlCatcher registers itself as the QDesktopServices
 * handler for six schemes, so each URL that DokumentOeffnen would pass to the desktop lands in its
 * list instead, and a test compares that list. VordergrundSetzen is expected to toggle stay-on-top
 * on the widget's top-level window while keeping geometry and visibility, and to accept nullptr.
 * DokumentOeffnen must pass http and https addresses and the local folder and file of the test to
 * the desktop. It must refuse other schemes, command lines, relative names and the program path,
 * and nothing of these may reach the desktop.
 */
#include "platform/windowfunctions.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

namespace tpx {
namespace {

// Stands in for the desktop: records what would have been opened.
class UrlCatcher final : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by the slot name "open", so open must stay a slot taking a QUrl. The
    // refused schemes are caught too, so any of them that reached the desktop would show up in
    // opened.
    UrlCatcher()
    {
        for (const char *scheme : {"http", "https", "file", "javascript", "ftp", "mailto"})
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~UrlCatcher() override
    {
        // Unregisters so that later tests never call into a destroyed catcher.
        for (const char *scheme : {"http", "https", "file", "javascript", "ftp", "mailto"})
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> opened;

public slots:
    void open(const QUrl &url) { opened.append(url); }
};

TEST(VordergrundSetzen, keepsPlaceSizeAndVisibilityAndCanBeUndone)
{
    QWidget window;
    window.setGeometry(120, 80, 300, 200);
    window.show();
    // Geometry is taken after show, because changing window flags on a shown widget hides it, and
    // the calls must restore both.
    const QRect before = window.geometry();

    VordergrundSetzen(&window, true);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), before);

    // A second call with true must leave the flag set.
    VordergrundSetzen(&window, true);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    VordergrundSetzen(&window, false);
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.geometry(), before);
}

TEST(VordergrundSetzen, aChildWidgetSetsItsWindowAndAHiddenWindowStaysHidden)
{
    QWidget window;
    // Owned by window through the Qt parent, which deletes it.
    auto *child = new QWidget(&window);
    VordergrundSetzen(child, true);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(child->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(window.isVisible());
    // Must return without a crash.
    VordergrundSetzen(nullptr, true);
}

TEST(DokumentOeffnen, webAddressesAndLocalPathsReachTheDesktop)
{
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    QFile doc(dir.filePath("Anleitung mit Leerzeichen.pdf"));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.close();

    UrlCatcher desktop;
    QWidget window;
    EXPECT_TRUE(DokumentOeffnen(&window, "https://www.example.org/tippomatix"));
    EXPECT_TRUE(DokumentOeffnen(&window, "HTTP://example.org/"));
    EXPECT_TRUE(DokumentOeffnen(&window, folder));
    EXPECT_TRUE(DokumentOeffnen(&window, doc.fileName()));
    // The order of opened must match the order of the calls.
    const QList<QUrl> expected = {QUrl("https://www.example.org/tippomatix"),
                                  QUrl("http://example.org/"), QUrl::fromLocalFile(folder),
                                  QUrl::fromLocalFile(doc.fileName())};
    EXPECT_EQ(desktop.opened, expected);
}

TEST(DokumentOeffnen, otherSchemesCommandLinesAndProgramsAreRefused)
{
    UrlCatcher desktop;
    QWidget window;
    const char *refused[] = {
        "javascript:alert(1)",
        "JavaScript:alert(document.cookie)",
        "file:///etc/passwd",
        "ftp://example.org/",
        "mailto:lehrkraft@example.org",
        "xterm -e rm -rf ~",
        "sh -c 'rm -rf ~'",
        "explorer.exe /e,\"C:\\Tippomatix\"",
        "Anleitung.pdf",
        "http://",
        "https://exa mple.org/",
        "/bin/sh",
        "",
    };
    for (const char *target : refused)
        EXPECT_FALSE(DokumentOeffnen(&window, QString::fromUtf8(target))) << target;
    // Besides returning false, no refused target may have reached the desktop.
    EXPECT_TRUE(desktop.opened.isEmpty());
}

} // namespace
} // namespace tpx

#include "windowfunctions_test.moc"
