#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace tpx {

// What `DokumentOeffnen` may hand to the desktop for `target`: a web address
// with http or https, or a document or folder given by its absolute path (as
// a file URL). Anything else (another scheme such as "javascript:", a
// relative path, a command line, a program file) gives nothing, since the
// desktop would run it rather than show it.
std::optional<QUrl> documentUrl(const QString &target);

} // namespace tpx
