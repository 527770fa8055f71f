/*
 * Gives the program's folder with a trailing slash, so file names can be appended directly.
 */
#include "platform/programfolder.h"

#include <QCoreApplication>

namespace tpx {

QString programFolder()
{
    QString folder = QCoreApplication::applicationDirPath();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

} // namespace tpx
