#pragma once

#include <QString>
#include <memory>

class QTranslator;

namespace tpx {

// Qt's own texts (the folder browser, the standard buttons of its dialogs)
// in German as the rest of the program, whatever the user's locale: Qt's
// German translation from Qt's translations folder (Debian's
// qt6-translations-l10n), or from `folder`. nullptr when it is not there or
// can't be read; Qt's texts then stay English. The caller installs it with
// QCoreApplication::installTranslator and keeps it for the run.
std::unique_ptr<QTranslator> qtGermanTranslation();
std::unique_ptr<QTranslator> qtGermanTranslation(const QString &folder);

} // namespace tpx
