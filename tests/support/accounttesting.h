#pragma once

// A data folder with the real lesson files and one new account, Lena of 3a,
// for the rules that read and write an account; and a value of a record as
// a test prints it.

#include "records/gruppeneinstellungen.h"
#include "records/kinderkonto.h"
#include "records/satzwert.h"
#include "support/tempdatafolder.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <string>

namespace tpx::testing {

// Kind and value, so that a test sees a wrong kind as well as a wrong value.
inline std::string shown(const Satzwert &wert)
{
    return QStringLiteral("kind %1 value %2")
        .arg(int(wert.kind()))
        .arg(wert.toText(QLocale::c()))
        .toStdString();
}

class AccountTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(data.ok()) << data.errors().join('\n').toStdString();
        ASSERT_EQ(gruppeAnlegen(data.folder(), "3a").ausgang, Gruppenanlage::Ausgang::Angelegt);
        ASSERT_EQ(Kinderkonto::anlegen(data.folder(), "3a/", "Lena").ausgang,
                  Kontoanlage::Ausgang::Angelegt);
    }
    QString pfad() const { return data.folder().kinderkonto("3a/", "Lena").path(); }
    Kinderkonto konto() const { return Kinderkonto(pfad()); }
    void setze(Kontosatz satz, const Satzwert &wert) const
    {
        ASSERT_TRUE(konto().schreibe(satz, wert).ok());
    }

    test::TempDataFolder data;
};

} // namespace tpx::testing
