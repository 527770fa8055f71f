#pragma once

// A data folder with the real lesson files and the account Lena of 3a as the
// account of the run; a folder's fixture registers the windows it tests.
// WindowTest records the sounds.

#include "records/gruppeneinstellungen.h"
#include "records/kinderkonto.h"
#include "records/satzspeicher.h"
#include "records/sharedstate.h"
#include "support/windowtesting.h"
#include "support/tempdatafolder.h"

#include <QFile>
#include <memory>

namespace tpx::testing {

class AccountWindowTest : public WindowTest {
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(data.ok()) << data.errors().join('\n').toStdString();
        ASSERT_EQ(gruppeAnlegen(data.folder(), "3a").ausgang, Gruppenanlage::Ausgang::Angelegt);
        ASSERT_EQ(Kinderkonto::anlegen(data.folder(), "3a/", "Lena").ausgang,
                  Kontoanlage::Ausgang::Angelegt);
        lauf() = SharedState{};
        lauf().Datenablage = data.root();
        lauf().AktuelleGruppe = QStringLiteral("3a/");
        lauf().AktuellesKonto = QStringLiteral("Lena._");
        registerWindows();
    }
    virtual void registerWindows() {}
    void TearDown() override
    {
        WindowTest::TearDown();
        lauf() = SharedState{};
    }

    QString kontoPfad() const { return data.folder().kinderkonto("3a/", "Lena").path(); }
    Kinderkonto konto() const { return Kinderkonto(kontoPfad()); }
    void stelle(int lektion, int stufe) const
    {
        ASSERT_TRUE(
            konto()
                .schreibe({{Kontosatz::KontoLektion, Satzwert::fromInteger(qint16(lektion))},
                           {Kontosatz::KontoStufe, Satzwert::fromInteger(qint16(stufe))}})
                .ok());
    }
    QByteArray kontoBytes() const
    {
        QFile f(kontoPfad());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A record as the file holds it, read past the file layer and its
    // seams: what a share that is away (a fault set) would give back later.
    Satzwert imKonto(Kontosatz satz) const
    {
        return VariantSatz::decode(
            QByteArrayView(kontoBytes()).sliced(qsizetype(int(satz) - 1) * Satzlaenge, Satzlaenge));
    }

    test::TempDataFolder data;
};

} // namespace tpx::testing
