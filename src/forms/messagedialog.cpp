#include "forms/messagedialog.h"

#include "records/satzspeicher.h"

#include <QMessageBox>
#include <QPushButton>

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

QMessageBox::Icon iconOf(Meldungssymbol symbol)
{
    switch (symbol) {
    case Meldungssymbol::Information:
        return QMessageBox::Information;
    case Meldungssymbol::Kritisch:
        return QMessageBox::Critical;
    case Meldungssymbol::Keines:
        break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

void meldungZeigen(QWidget *parent, Meldungssymbol symbol, const QString &titel,
                   const QString &text)
{
    if (anzeige()) {
        anzeige()(Meldung{symbol, titel, text});
        return;
    }
    QMessageBox box(iconOf(symbol), titel.isEmpty() ? QStringLiteral("Tippomatix") : titel, text,
                    QMessageBox::Ok, parent);
    box.exec();
}

void ausfallMelden(QWidget *parent, const QString &text)
{
    if (ausfallZuMelden())
        meldungZeigen(parent, Meldungssymbol::Kritisch, QStringLiteral("Tippomatix"), text);
}

bool frageZeigen(QWidget *parent, Meldungssymbol symbol, const QString &titel, const QString &text,
                 const QString &ja, const QString &nein)
{
    if (frageAnzeige())
        return frageAnzeige()(Meldung{symbol, titel, text});
    QMessageBox box(iconOf(symbol), titel.isEmpty() ? QStringLiteral("Tippomatix") : titel, text,
                    QMessageBox::NoButton, parent);
    QPushButton *jaKnopf = box.addButton(ja, QMessageBox::AcceptRole);
    QPushButton *neinKnopf = box.addButton(nein, QMessageBox::RejectRole);
    box.setDefaultButton(jaKnopf);
    box.setEscapeButton(neinKnopf);
    box.exec();
    return box.clickedButton() == jaKnopf;
}

ScopedFrageAnzeige::ScopedFrageAnzeige(FrageAnzeige neu)
    : previous_(std::exchange(frageAnzeige(), std::move(neu)))
{
}

ScopedFrageAnzeige::~ScopedFrageAnzeige()
{
    frageAnzeige() = std::move(previous_);
}

ScopedMeldungsAnzeige::ScopedMeldungsAnzeige(MeldungsAnzeige neu)
    : previous_(std::exchange(anzeige(), std::move(neu)))
{
}

ScopedMeldungsAnzeige::~ScopedMeldungsAnzeige()
{
    anzeige() = std::move(previous_);
}

} // namespace tpx
