#pragma once

#include "forms/grouprows.h"
#include "forms/loadedparts.h"
#include "records/grouplists.h"
#include "settings/settingschildwindow.h"

#include <QStringList>
#include <array>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace tpx {

// einstKlassen, the group list: nine rows of groups with a scroll bar. A left
// or middle press on a row chooses the group and opens the start page, a
// right press deletes it after a question; a panel creates a new group from
// the template. While the list is open no group is chosen.
class GroupListWindow final : public SettingsChildWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GroupListWindow)

  public:
    GroupListWindow();

    // Controls while loaded, else nullptr.
    QWidget *frmHaupt() const { return ui_ ? ui_->frmHaupt : nullptr; }
    QWidget *frmNeueGruppe() const { return ui_ ? ui_->frmNeueGruppe : nullptr; }
    QLabel *lblGruppe(int i) const { return ui_ ? ui_->gruppen.row(i) : nullptr; }
    QScrollBar *scrGruppe() const { return ui_ ? ui_->scrGruppe : nullptr; }
    QPushButton *cmdNeueGruppe() const { return ui_ ? ui_->cmdNeueGruppe : nullptr; }
    QLineEdit *txtNeueGruppe() const { return ui_ ? ui_->txtNeueGruppe : nullptr; }
    QPushButton *cmdNeueGruppeOk() const { return ui_ ? ui_->cmdNeueGruppeOk : nullptr; }

  protected:
    QWidget *createForm() override;
    void formLoad() override;
    void formActivate() override;
    void formUnload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void gruppenLesenUndFuellen();
    void zeilenFuellen();
    void zeileGedrueckt(int zeile, Qt::MouseButton button);
    // Whether the teacher still chooses the group of another user's folder
    // once told what its owner can do.
    bool fremdeGruppeWaehlen(const Gruppenordner &gruppe);
    void gruppeEntfernenFragen(const QString &gruppe);
    void cmdNeueGruppeClick();
    void cmdNeueGruppeOkClick();
    void listeZeigen();

    std::vector<Gruppenordner> gruppen_;

    struct Controls {
        QWidget *frmHaupt = nullptr;
        QLabel *label23 = nullptr;
        QWidget *shape4 = nullptr;
        GroupRows gruppen;
        QScrollBar *scrGruppe = nullptr;
        QPushButton *cmdNeueGruppe = nullptr;
        QWidget *frmNeueGruppe = nullptr;
        QLineEdit *txtNeueGruppe = nullptr;
        QPushButton *cmdNeueGruppeOk = nullptr;
    };
    LoadedParts<Controls> ui_;
};

} // namespace tpx
