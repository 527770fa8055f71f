/*
 * Absolute paths are checked on disk: executable files are refused, and other paths, folders
 * included, become file URLs. Anything else is parsed strictly and kept only as http or https with
 * a host.
 */
#include "platform/documenturl.h"

#include <QFileInfo>

namespace tpx {

std::optional<QUrl> documentUrl(const QString &target)
{
    if (target.startsWith(u'/')) {
        const QFileInfo info(target);
        if (info.isFile() && info.isExecutable())
            return std::nullopt;
        return QUrl::fromLocalFile(target);
    }
    const QUrl url(target, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace tpx
