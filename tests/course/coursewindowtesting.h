#pragma once

// A data folder with the real lesson files, the account Lena of 3a as the
// account of the run and the course windows registered; WindowTest records
// the sounds.

#include "course/coursewindows.h"
#include "shell/gruppeneinstellungen.h"
#include "shell/kinderkonto.h"
#include "shell/sharedstate.h"
#include "shell/windowtesting.h"
#include "support/tempdatafolder.h"

#include <QFile>
#include <memory>

namespace tpx::testing {

class CourseWindowTest : public WindowTest {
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
        registerCourseWindows(*registry);
    }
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

    test::TempDataFolder data;
};

} // namespace tpx::testing
