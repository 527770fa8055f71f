#pragma once

#include "forms/formwindow.h"
#include "forms/loadedparts.h"

#include <QString>

class QLabel;
class QPlainTextEdit;

namespace tpx {

// HilfeFehlerbericht, the evaluation sheet of a finished text: a small
// window of its own that shows `AuswertungsText` on a ruled sheet. It is no
// pop-up: it stays open and above all windows while the child types on,
// until its close box or the exercise's end button unloads it. Each
// activation puts the latest evaluation in.
class EvaluationSheetWindow final : public FormWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EvaluationSheetWindow)

  public:
    static inline const QString Name = QStringLiteral("HilfeFehlerbericht");
    // The client area: the sheet of 372 x 442 pixels with a margin of 7.
    static constexpr int Breite = 386;
    static constexpr int Hoehe = 456;

    EvaluationSheetWindow();

    ~EvaluationSheetWindow() override;

    // The text box while loaded, else nullptr.
    QPlainTextEdit *lbl() const;

  protected:
    QWidget *createForm() override;
    void formActivate() override;
    void formUnload() override;

  private:
    struct Controls;
    LoadedParts<Controls> ui_;
};

} // namespace tpx
