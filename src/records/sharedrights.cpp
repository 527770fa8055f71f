#include "records/sharedrights.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <tuple>

namespace tpx {

void shareLikeParentFolder(const QString &path)
{
    // A folder given with its trailing "/" still has its parent as the folder.
    const QFileInfo info(QDir::cleanPath(path));
    const QFileInfo folder(info.absolutePath());
    if (!info.exists() || !folder.isDir())
        return;
    using P = QFileDevice;
    const P::Permissions granted = folder.permissions();
    P::Permissions wanted = info.permissions();
    for (const auto &[read, write, exec] : {std::tuple{P::ReadGroup, P::WriteGroup, P::ExeGroup},
                                           std::tuple{P::ReadOther, P::WriteOther, P::ExeOther}}) {
        if (granted & read)
            wanted |= read;
        if (granted & write)
            wanted |= write;
        // A folder needs the search right to be entered; a file gets none.
        if (info.isDir() && (granted & exec))
            wanted |= exec;
    }
    if (wanted != info.permissions())
        QFile::setPermissions(info.filePath(), wanted);
}

} // namespace tpx
