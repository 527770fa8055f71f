#pragma once

#include <QString>

namespace tpx {

// The variables the windows of one run share; they are the only channel
// between windows besides the data folder and the settings file. Folder
// values end in "/" once set, as the paths below them are built by appending.
struct SharedState {
    QString Programmordner;
    QString Datenablage;
    QString AktuelleGruppe;
    QString AktuellesKonto;
    QString UebungsTitel;
    QString AuswertungsText;
    int UebungsNummer = 0;
    int GruppeGewaehlt = 0;
};

// The one state of the run.
SharedState &lauf();

} // namespace tpx
