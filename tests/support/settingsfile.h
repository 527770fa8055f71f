#pragma once

// A settings file of a test's own, named by TIPPOMATIX_CONFIG while it lives.

#include "platform/registry.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tpx::test {

class ScopedSettingsFile final {
  public:
    // `content` is written as the file's raw text; without content the file
    // does not exist. Each instance has a folder of its own: QSettings keeps
    // what it read per path for the whole process.
    explicit ScopedSettingsFile(const QByteArray *content = nullptr)
        : before_(qgetenv(kSettingsPathVariable)),
          wasSet_(qEnvironmentVariableIsSet(kSettingsPathVariable))
    {
        path_ = dir_.filePath(QStringLiteral("Tippomatix.conf"));
        if (content) {
            QFile file(path_);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            EXPECT_EQ(file.write(*content), content->size());
        }
        qputenv(kSettingsPathVariable, path_.toLocal8Bit());
    }
    explicit ScopedSettingsFile(const QByteArray &content) : ScopedSettingsFile(&content) {}

    // Points the settings at a path below a regular file, which nobody (not
    // even root) can create.
    void makeUnwritable()
    {
        QFile blocker(dir_.filePath(QStringLiteral("blocker")));
        EXPECT_TRUE(blocker.open(QIODevice::WriteOnly));
        EXPECT_EQ(blocker.write("x"), 1);
        path_ = dir_.filePath(QStringLiteral("blocker/Tippomatix.conf"));
        qputenv(kSettingsPathVariable, path_.toLocal8Bit());
    }

    ~ScopedSettingsFile()
    {
        if (wasSet_)
            qputenv(kSettingsPathVariable, before_);
        else
            qunsetenv(kSettingsPathVariable);
    }
    ScopedSettingsFile(const ScopedSettingsFile &) = delete;
    ScopedSettingsFile &operator=(const ScopedSettingsFile &) = delete;

    const QString &path() const { return path_; }
    QString dir() const { return dir_.path(); }

  private:
    QTemporaryDir dir_;
    QString path_;
    QByteArray before_;
    bool wasSet_;
};

} // namespace tpx::test
