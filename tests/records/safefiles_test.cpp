#include "records/safefiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace tpx {
namespace {

// On a classroom share other computers save files all the time (a save
// writes a temporary file and renames it over the old one), so a name read
// from the folder may be gone by the time it is looked at. That is no
// failure of the listing.
TEST(FolderListing, anEntryThatVanishesWhileTheFolderIsReadDoesNotFailTheListing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (int i = 0; i < 50; ++i) {
        QFile file(dir.filePath(QStringLiteral("Konto%1._").arg(i)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QByteArray churn = QFile::encodeName(dir.filePath(QStringLiteral("Konto.tmp")));

    std::atomic<bool> stop = false;
    std::thread otherComputer([&] {
        while (!stop) {
            QFile file(QString::fromLocal8Bit(churn));
            (void)file.open(QIODevice::WriteOnly);
            file.close();
            (void)file.remove();
        }
    });
    int failed = 0;
    int error = 0;
    for (int i = 0; i < 3000 && failed == 0; ++i) {
        const auto entries = listFolder(AnchoredPath{dir.path(), {}}, &error);
        if (!entries || entries->size() < 50)
            ++failed;
    }
    stop = true;
    otherComputer.join();
    EXPECT_EQ(failed, 0) << "errno " << error;
}

} // namespace
} // namespace tpx
