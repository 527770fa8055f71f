#pragma once

#include "forms/loadedparts.h"
#include "forms/popupwindow.h"

class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace tpx {

// frmPfad, the data folder dialog: shows the folder in use and lets a
// teacher choose a new one (the standard folder, one picked in the folder
// browser, or one typed). A folder that holds the installation data is
// stored as "Datenablage", and the program ends so that the next start uses
// it. The dialog closes when another window of ours becomes active; when no
// other window of ours is open then (the start-up opened it), the program
// ends.
class DataFolderDialog final : public PopupWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DataFolderDialog)

  public:
    DataFolderDialog();
    ~DataFolderDialog() override;

    // Controls while loaded, else nullptr.
    QToolButton *cmdApiPfad() const;
    QToolButton *cmdBrowse() const;
    QToolButton *cmdExplorer() const;
    QToolButton *cmdNeuerPfad() const;
    QLabel *lblPfadAktuell() const;
    QPlainTextEdit *txtPfadNeu() const;

  protected:
    QWidget *createForm() override;
    void formLoad() override;
    void formUnload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void cmdExplorerClick();
    void cmdApiPfadClick();
    void cmdBrowseClick();
    void cmdNeuerPfadClick();
    void ordnerUebernehmen();
    void beenden();

    struct Controls;
    LoadedParts<Controls> ui_;
    // Set once the program's end has been asked for, so it is asked once.
    bool beendet_ = false;
};

} // namespace tpx
