#pragma once

// The settings frame with its windows on a data folder with the group
// "Klasse 1" (Anna and Ben), a stub title page and data folder dialog, and
// recorders for the message and question boxes.

#include "forms/messagedialog.h"
#include "forms/popupwindow.h"
#include "records/sharedstate.h"
#include "settings/grouplistwindow.h"
#include "settings/settingsframewindow.h"
#include "settings/settingswindows.h"
#include "support/tempdatafolder.h"
#include "support/windowtesting.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <deque>

namespace tpx::testing {

// A pop-up with nothing in it: the data folder dialog of these tests.
class StubDialog final : public PopupWindow {
  public:
    explicit StubDialog(QString name) : PopupWindow(std::move(name)) {}

  protected:
    QWidget *createForm() override
    {
        auto *form = new QWidget(nullptr, Qt::Window);
        form->setObjectName(name());
        form->resize(300, 200);
        return form;
    }
};

class SettingsWindowTest : public WindowTest {
  protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(data.ok()) << data.errors().join('\n').toStdString();
        lauf() = SharedState{};
        lauf().Datenablage = data.root();
        titlePage = stub(QStringLiteral("Lern1"));
        registry->registerWindow(QStringLiteral("frmPfad"), [] {
            return std::make_unique<StubDialog>(QStringLiteral("frmPfad"));
        });
        registerSettingsWindows(*registry);
        frame = registry->window<SettingsFrameWindow>(einst::Rahmen);
    }
    void TearDown() override
    {
        WindowTest::TearDown();
        lauf() = SharedState{};
    }

    void openFrame()
    {
        frame->show();
        settle();
        ASSERT_TRUE(frame->isLoaded());
    }
    // Chooses `gruppe` in the open group list with a left press.
    void chooseGroup(const QString &gruppe)
    {
        auto *list = window<GroupListWindow>(einst::Klassen);
        ASSERT_TRUE(list->isLoaded());
        for (int i = 0; i < Gruppenzeilen; ++i) {
            if (list->lblGruppe(i)->isVisibleTo(list->form()) &&
                list->lblGruppe(i)->text() == gruppe) {
                press(list->lblGruppe(i));
                return;
            }
        }
        FAIL() << "no row " << gruppe.toStdString();
    }

    template <class T> T *window(const QString &name) { return registry->window<T>(name); }
    bool loaded(const QString &name) const { return registry->loadedWindow(name) != nullptr; }
    // The child windows shown in the frame's area, by their names.
    QStringList children() const
    {
        QStringList names;
        for (QMdiSubWindow *sub : frame->mdiArea()->subWindowList()) {
            if (sub->isVisible() && sub->widget())
                names << sub->widget()->objectName();
        }
        return names;
    }
    static void press(QWidget *w, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(w, button, {}, w->rect().center());
        settle();
    }
    static void click(QWidget *w)
    {
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        settle();
    }

    test::TempDataFolder data{{.example = true, .picturesDir = {}}};
    StubMainWindow *titlePage = nullptr;
    SettingsFrameWindow *frame = nullptr;

    // Every message shown, and the answers the question boxes give in turn
    // (Cancel when none is left).
    std::vector<Meldung> meldungen;
    std::vector<Meldung> fragen;
    std::deque<Antwort> antworten;
    ScopedMeldungsAnzeige meldungsRecorder{[this](const Meldung &m) { meldungen.push_back(m); }};
    ScopedFrageAnzeige frageRecorder{[this](const Meldung &m) {
        fragen.push_back(m);
        if (antworten.empty())
            return Antwort::Abbrechen;
        const Antwort a = antworten.front();
        antworten.pop_front();
        return a;
    }};
};

} // namespace tpx::testing
