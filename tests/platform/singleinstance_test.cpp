#include "platform/singleinstance.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tpx {
namespace {

class SingleInstanceTest : public ::testing::Test {
protected:
    QString lockPath() const { return dir_.filePath("tippomatix.lock"); }
    QTemporaryDir dir_;
};

TEST_F(SingleInstanceTest, aSecondCopyIsRefusedWhileTheFirstRuns)
{
    SingleInstance first(lockPath());
    ASSERT_TRUE(first.tryAcquire());
    EXPECT_TRUE(first.tryAcquire());
    SingleInstance second(lockPath());
    EXPECT_FALSE(second.tryAcquire());
}

TEST_F(SingleInstanceTest, theLockIsFreeAgainWhenTheFirstCopyEnds)
{
    {
        SingleInstance first(lockPath());
        ASSERT_TRUE(first.tryAcquire());
    }
    EXPECT_FALSE(QFileInfo::exists(lockPath()));
    SingleInstance next(lockPath());
    EXPECT_TRUE(next.tryAcquire());
}

TEST_F(SingleInstanceTest, theLockOfACrashedCopyIsTakenOver)
{
    // Take a real lock for its content, then leave the file behind with the
    // process id of a process that no longer exists, as a crash does.
    QByteArray content;
    {
        QLockFile real(lockPath());
        ASSERT_TRUE(real.tryLock(0));
        QFile f(lockPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        content = f.readAll();
    }
    const qsizetype firstLineEnd = content.indexOf('\n');
    ASSERT_GT(firstLineEnd, 0);
    // Above the largest process id Linux hands out.
    content.replace(0, firstLineEnd, "4194305");
    QFile stale(lockPath());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    ASSERT_EQ(stale.write(content), content.size());
    stale.close();

    SingleInstance copy(lockPath());
    EXPECT_TRUE(copy.tryAcquire());
    SingleInstance another(lockPath());
    EXPECT_FALSE(another.tryAcquire());
}

TEST_F(SingleInstanceTest, aLockThatCannotBeMadeIsRefusedWithoutACrash)
{
    QFile blocker(dir_.filePath("datei"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SingleInstance copy(dir_.filePath("datei/tippomatix.lock"));
    EXPECT_FALSE(copy.tryAcquire());
}

TEST(SingleInstanceLocation, theLockLiesInTheUsersRuntimeFolder)
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString path = SingleInstance::defaultLockPath();
    EXPECT_TRUE(path.endsWith(QStringLiteral(".lock")));
    if (!runtime.isEmpty()) {
        EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(runtime).absoluteFilePath());
    }
}

} // namespace
} // namespace tpx
