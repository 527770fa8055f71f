#include "forms/messagedialog.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace tpx {

namespace {
MeldungsAnzeige &anzeige()
{
    static MeldungsAnzeige current;
    return current;
}

FrageAnzeige &frageAnzeige()
{
    static FrageAnzeige current;
    return current;
}

// A box without a title of its own shows the program's name.
QString boxTitle(const QString &titel)
{
    return titel.isEmpty() ? QStringLiteral("Tippomatix") : titel;
}
} // namespace

void meldungZeigen(QWidget *parent, Meldungssymbol symbol, const QString &titel,
                   const QString &text)
{
    if (anzeige()) {
        anzeige()(Meldung{symbol, titel, text});
        return;
    }
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    if (symbol == Meldungssymbol::Information)
        icon = QMessageBox::Information;
    else if (symbol == Meldungssymbol::Kritisch)
        icon = QMessageBox::Critical;
    QMessageBox box(icon, boxTitle(titel), text, QMessageBox::Ok, parent);
    box.exec();
}

Antwort frageZeigen(QWidget *parent, const QString &titel, const QString &text)
{
    if (frageAnzeige())
        return frageAnzeige()(Meldung{Meldungssymbol::Keines, titel, text});
    QMessageBox box(QMessageBox::NoIcon, boxTitle(titel), text,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("&Ja"));
    box.button(QMessageBox::No)->setText(QStringLiteral("&Nein"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("Abbrechen"));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Antwort::Ja;
    case QMessageBox::No:
        return Antwort::Nein;
    default:
        return Antwort::Abbrechen;
    }
}

ScopedMeldungsAnzeige::ScopedMeldungsAnzeige(MeldungsAnzeige neu)
    : previous_(std::exchange(anzeige(), std::move(neu)))
{
}

ScopedMeldungsAnzeige::~ScopedMeldungsAnzeige()
{
    anzeige() = std::move(previous_);
}

ScopedFrageAnzeige::ScopedFrageAnzeige(FrageAnzeige neu)
    : previous_(std::exchange(frageAnzeige(), std::move(neu)))
{
}

ScopedFrageAnzeige::~ScopedFrageAnzeige()
{
    frageAnzeige() = std::move(previous_);
}

} // namespace tpx
