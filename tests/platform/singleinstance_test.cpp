#include "platform/singleinstance.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// The environment of a test's own: a temporary folder as home and as the
// shared temporary folder, and the runtime folder as each case sets it.
class SingleInstanceLocation : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0755), 0);
        for (const char *name : {"HOME", "TMPDIR", "XDG_RUNTIME_DIR"})
            saved_.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        ASSERT_TRUE(QDir(dir_.path()).mkdir("home"));
        ASSERT_TRUE(QDir(dir_.path()).mkdir("tmp"));
        ASSERT_EQ(::chmod(QFile::encodeName(path("tmp")).constData(), 01777), 0);
        qputenv("HOME", QFile::encodeName(path("home")));
        qputenv("TMPDIR", QFile::encodeName(path("tmp")));
        qunsetenv("XDG_RUNTIME_DIR");
    }
    void TearDown() override
    {
        for (const Saved &s : saved_) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }
    QString path(const QString &relative) const { return dir_.filePath(relative); }

    // A lock file that a copy of the program running just now would hold:
    // this process's number, name and host.
    static QByteArray liveLockContent(const QString &scratch)
    {
        QLockFile real(scratch);
        EXPECT_TRUE(real.tryLock(0));
        QFile file(scratch);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    QTemporaryDir dir_;
    struct Saved {
        const char *name;
        QByteArray value;
        bool set;
    };
    std::vector<Saved> saved_;
};

TEST_F(SingleInstanceLocation, theLockLiesInTheHomeWhateverTheRuntimeFolder)
{
    const QString runtime = path("run");
    ASSERT_TRUE(QDir().mkdir(runtime));
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    const QString withRuntime = SingleInstance::defaultLockPath();
    qunsetenv("XDG_RUNTIME_DIR");
    const QString without = SingleInstance::defaultLockPath();
    EXPECT_EQ(withRuntime, without);
    EXPECT_EQ(QFileInfo(without).path(), path("home/.cache/tippomatix"));
    EXPECT_TRUE(QFileInfo(without).fileName().startsWith("tippomatix"));
    EXPECT_TRUE(QFileInfo(without).fileName().endsWith(".lock"));
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(QFileInfo(without).path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700);
    SingleInstance copy;
    EXPECT_TRUE(copy.tryAcquire());
}

// The same user may start the program from the desktop (with a runtime
// folder), from a console or through su (without one), or from a second
// session (another runtime folder): whichever copy comes second is refused.
TEST_F(SingleInstanceLocation, aSecondCopyIsRefusedWhateverTheEnvironmentOfEither)
{
    for (const char *folder : {"run1", "run2"}) {
        ASSERT_TRUE(QDir().mkdir(path(folder)));
        ASSERT_EQ(::chmod(QFile::encodeName(path(folder)).constData(), 0700), 0);
    }
    const char *const environments[] = {"run1", nullptr, "run2"};
    const auto enter = [&](const char *runtime) {
        if (runtime)
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path(QString::fromLatin1(runtime))));
        else
            qunsetenv("XDG_RUNTIME_DIR");
    };
    for (const char *first : environments) {
        for (const char *second : environments) {
            SCOPED_TRACE(std::string("first ") + (first ? first : "without") + ", second " +
                         (second ? second : "without"));
            enter(first);
            SingleInstance running;
            ASSERT_TRUE(running.tryAcquire());
            enter(second);
            SingleInstance another;
            EXPECT_FALSE(another.tryAcquire());
        }
    }
}

// A home whose cache can't be made (a kiosk's read-only home) leaves the
// user's own runtime folder.
TEST_F(SingleInstanceLocation, aHomeThatCannotBeWrittenLeavesTheRuntimeFolder)
{
    QFile notAFolder(path("home/.cache"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    const QString runtime = path("run");
    ASSERT_TRUE(QDir().mkdir(runtime));
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    const QString lock = SingleInstance::defaultLockPath();
    EXPECT_EQ(QFileInfo(lock).path(), runtime);
    SingleInstance copy;
    EXPECT_TRUE(copy.tryAcquire());
    SingleInstance second;
    EXPECT_FALSE(second.tryAcquire());
}

// Without a private runtime folder, a pupil could make the teacher's
// runtime folder in the shared /tmp first, or the lock file itself, and put
// a lock of a running copy there. Neither stops the teacher's start, and a
// lock file of another user in the user's own folder is no running copy.
TEST_F(SingleInstanceLocation, aFolderOrLockFileOfAnotherUserNeverStopsAStart)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make files of another user";
    constexpr uid_t pupil = 65534;
    const QByteArray live = liveLockContent(path("scratch.lock"));
    const auto plantLock = [&](const QString &file) {
        QFile lock(file);
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
        ASSERT_EQ(lock.write(live), live.size());
        lock.close();
        ASSERT_EQ(::lchown(QFile::encodeName(file).constData(), pupil, pupil), 0);
    };
    const auto plantFolder = [&](const QString &folder, mode_t mode, uid_t owner) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), mode), 0);
        ASSERT_EQ(::lchown(QFile::encodeName(folder).constData(), owner, owner), 0);
        plantLock(folder + "/tippomatix.lock");
    };
    const QString user = QStringLiteral("root"); // as the test runs
    struct Case {
        const char *what;
        std::function<void()> plant;
        const char *runtime; // XDG_RUNTIME_DIR below the test's folder, or none
    };
    const Case cases[] = {
        {"the pupil's runtime folder named as the user's",
         [&] { plantFolder(path("tmp/runtime-") + user, 0700, pupil); }, nullptr},
        {"a lock in the shared temporary folder",
         [&] { plantLock(path("tmp/tippomatix-%1.lock").arg(::getuid())); }, nullptr},
        {"a runtime folder of the pupil's", [&] { plantFolder(path("run1"), 0700, pupil); }, "run1"},
        {"a runtime folder others may write", [&] { plantFolder(path("run2"), 0777, 0); }, "run2"},
        {"the pupil's lock in the user's own runtime folder",
         [&] { plantFolder(path("run3"), 0700, 0); }, "run3"},
        {"the pupil's lock in the user's home folder",
         [&] {
             plantFolder(path("home/.cache/tippomatix"), 0700, 0);
             plantLock(SingleInstance::defaultLockPath());
         },
         nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.runtime)
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path(QString::fromLatin1(c.runtime))));
        else
            qunsetenv("XDG_RUNTIME_DIR");
        c.plant();
        SingleInstance copy;
        EXPECT_TRUE(copy.tryAcquire());
        SingleInstance second;
        EXPECT_FALSE(second.tryAcquire()) << "the lock taken is a real one";
    }
}

} // namespace
} // namespace tpx
