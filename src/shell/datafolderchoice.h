#pragma once

#include "platform/result.h"

#include <QString>

namespace tpx {

// The rules and texts of the data folder dialog, without a widget.

// The folder a typed or chosen path stands for, as it is tested, shown and
// stored: control characters and line breaks go (a pasted path may carry
// them), a relative path is taken from the current folder, and a "/" ends
// it. An empty box gives "/", which no test passes.
QString neuerOrdnerPfad(const QString &eingabe);

// The folder in use as the dialog shows it: the stored "Datenablage" value,
// normalised as the start-up does it; `bisher` stays when nothing can be read.
QString datenablageAusEinstellungen(const QString &bisher);

// Stores `ordner` as "Datenablage" in the settings file; a failure (the
// value did not reach the disk) carries speichernFehlgeschlagenText(), or
// einstellungsdateiAbgelehntText() when the file is refused for a reason
// other than the right to write it (a link, a second name, its size).
Result<void> datenablageSpeichern(const QString &ordner);

QString pfadTitel();            // "Datenablage"
QString standardOrdnerText();   // the first way: this computer
QString netzwerkOrdnerText();   // the second way: a shared folder
QString manuellText();          // typing the path
QString administratorHinweis(); // storing needs the right to write
QString ordnerAbgelehntTitel(); //
QString ordnerAbgelehntText(const QString &ordner);
QString ordnerGespeichertText();        //
QString speichernFehlgeschlagenTitel(); // "Hinweis"
QString speichernFehlgeschlagenText();  //
// The settings file `datei` is refused for `grund` (settingsFileRefusal).
QString einstellungsdateiAbgelehntText(const QString &datei, const QString &grund);

} // namespace tpx
