#include "forms/messagedialog.h"

#include <QMessageBox>

namespace tpx {

namespace {
MeldungsAnzeige &anzeige()
{
    static MeldungsAnzeige current;
    return current;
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
    QMessageBox box(icon, titel.isEmpty() ? QStringLiteral("Tippomatix") : titel, text,
                    QMessageBox::Ok, parent);
    box.exec();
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
