#include "platform/qttranslation.h"

#include <QLibraryInfo>
#include <QTranslator>

namespace tpx {

std::unique_ptr<QTranslator> qtGermanTranslation()
{
    return qtGermanTranslation(QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

std::unique_ptr<QTranslator> qtGermanTranslation(const QString &folder)
{
    auto translator = std::make_unique<QTranslator>();
    // qtbase holds the texts of the widgets' dialogs and of the platform's
    // standard buttons; its German file pulls in nothing else.
    if (!translator->load(QStringLiteral("qtbase_de"), folder))
        return nullptr;
    return translator;
}

} // namespace tpx
