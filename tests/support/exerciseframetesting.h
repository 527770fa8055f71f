#pragma once

// An exercise frame with stub set-ups, opened as "Tetris" over stub title
// and course home pages, for the tests of the frame and of what it opens.

#include "forms/exerciseframewindow.h"
#include "records/sharedstate.h"
#include "support/windowtesting.h"

#include <QLabel>
#include <memory>

namespace tpx::testing {

class StubExercise final : public Uebungsrahmen {
  public:
    StubExercise(QString name, QString titel, DritterKnopf knopf)
        : Uebungsrahmen(std::move(name), std::move(titel), knopf)
    {
    }
    int eigeneEinrichtungen = 0;
    int startaufstellungen = 0;
    QString nameBeimEinrichten;

  protected:
    void eigeneEinrichtung() override
    {
        ++eigeneEinrichtungen;
        nameBeimEinrichten = lblName()->text();
    }
    void startaufstellung() override { ++startaufstellungen; }
};

class ExerciseFrame : public WindowTest {
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        registerWindows();
        lauf() = SharedState{};
        lauf().AktuellesKonto = QStringLiteral("Lena._");
        lauf().AktuelleGruppe = QStringLiteral("3a/");
        lauf().UebungsTitel = QStringLiteral("Tippomatix - Der Kurs");
        titlePage = stub(QStringLiteral("Lern1"));
        courseHome = stub(QStringLiteral("Tastatur0"));
    }
    // The windows the frame opens by name besides the stubs.
    virtual void registerWindows() {}
    void TearDown() override
    {
        WindowTest::TearDown();
        lauf() = SharedState{};
    }

    StubExercise *exercise(const QString &titel, Uebungsrahmen::DritterKnopf knopf)
    {
        registry->registerWindow(QStringLiteral("Tetris"), [titel, knopf] {
            return std::make_unique<StubExercise>(QStringLiteral("Tetris"), titel, knopf);
        });
        auto *window = registry->window<StubExercise>(QStringLiteral("Tetris"));
        window->show();
        return window;
    }

    StubMainWindow *titlePage = nullptr;
    StubMainWindow *courseHome = nullptr;
};

} // namespace tpx::testing
