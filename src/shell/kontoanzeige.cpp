#include "shell/kontoanzeige.h"

#include "records/kinderkonto.h"
#include "records/safefiles.h"

#include <QLocale>
#include <cerrno>
#include <cmath>

namespace tpx {

namespace {

// Record 36's default, where the level windows start.
constexpr double kStartGenauigkeit = 100.0;

QLocale deutsch()
{
    QLocale locale(QLocale::German);
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

QString gruppeFehltText(const QString &gruppe)
{
    QString name = gruppe;
    if (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    return QStringLiteral("Die Gruppe \"%1\" gibt es nicht mehr. Vielleicht wurde sie an einem "
                          "anderen Computer gelöscht oder umbenannt. Der Kontostand kann deshalb "
                          "nicht angezeigt werden.")
        .arg(name);
}

} // namespace

QString genauigkeitText(const Satzwert &genau)
{
    // A stored text that spells no number shows as it stands, as the
    // original's Format did. NaN or infinity, which no judged key gives, is
    // shown as the level windows read it: as the starting accuracy, also
    // when a Text spells it ("NaN", "inf").
    std::optional<double> zahl = genau.number();
    if (zahl && !std::isfinite(*zahl))
        zahl = kStartGenauigkeit;
    const QString text = zahl ? deutsch().toString(*zahl, 'f', 2) : genau.toText(deutsch());
    return text + QStringLiteral(" %");
}

Kontoanzeige kontoanzeigeLesen(const DataFolder &ordner, const QString &gruppe,
                               const QString &konto)
{
    const PathResult gruppenordner = ordner.gruppenordner(gruppe);
    if (!gruppenordner)
        return Kontoanzeige::failure(gruppenordner.message(), WriteError::CannotWrite);
    const auto anchored = anchoredPath(gruppenordner.path(), gruppenordner.root());
    const Opened offen = anchored ? openFolder(*anchored) : Opened{FileHandle(), ENOENT, false};
    // A folder that can't be reached just now is no group that is gone.
    if (!offen.ok() && failureOf(offen.error) == FileFailure::Unreachable &&
        offen.error != EACCES && offen.error != EPERM)
        return Kontoanzeige::failure(ablageNichtErreichbarLesenText(), WriteError::Unreachable);
    if (!offen.ok())
        return Kontoanzeige::failure(gruppeFehltText(gruppe), WriteError::FileMissing);
    const PathResult datei = ordner.kinderkonto(gruppe, konto);
    if (!datei)
        return Kontoanzeige::failure(datei.message(), WriteError::CannotWrite);

    // Reading never creates the file: a missing account reads as empty records.
    // A file that is no account, or has a second name, has no figures of the
    // child's to show: the defaults would pass for them; nor has one that
    // can't be read just now.
    const Result<Kontostand, WriteError> gelesen = Kinderkonto(datei).liesStandBeimOeffnen();
    if (!gelesen)
        return Kontoanzeige::failure(gelesen.message(), gelesen.error());
    const Kontostand &stand = gelesen.value();
    const QLocale locale = deutsch();
    return Kontozahlen{
        stand.lektion.toText(locale),         stand.stufe.toText(locale),
        genauigkeitText(stand.genau),         anzahlText(stand.highWolken, locale),
        anzahlText(stand.highSteine, locale), anzahlText(stand.highFliessband, locale),
        anzahlText(stand.texte, locale),      anzahlText(stand.anschlaege, locale),
    };
}

} // namespace tpx
