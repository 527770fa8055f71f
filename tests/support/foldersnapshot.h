#pragma once

// Everything below a folder, to show that an action changed nothing (or
// exactly what it should): each entry by its path, links not followed.

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <map>

namespace tpx::test {

// Relative path -> "dir", "link -> target" or "file:" and the bytes.
using FolderSnapshot = std::map<QString, QByteArray>;

inline FolderSnapshot folderSnapshot(const QString &root)
{
    FolderSnapshot snapshot;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        QByteArray content;
        if (info.isSymLink()) {
            content = "link -> " + info.symLinkTarget().toUtf8();
        } else if (info.isDir()) {
            content = "dir";
        } else {
            QFile file(path);
            content = "file:" + (file.open(QIODevice::ReadOnly) ? file.readAll() : "?");
        }
        snapshot[base.relativeFilePath(path)] = content;
    }
    return snapshot;
}

} // namespace tpx::test
