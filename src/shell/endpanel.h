#pragma once

#include <QWidget>

namespace tpx {

class PictureButtonWidget;

// frmEnde, the end question of the title page: yes ends the program, no goes
// back to the group choice. It fills the frame it is given, whose title asks
// the question.
class EndPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EndPanel)

  public:
    explicit EndPanel(QWidget *frame);

    PictureButtonWidget *cmdJa() const { return cmdJa_; }
    PictureButtonWidget *cmdNein() const { return cmdNein_; }

  signals:
    void jaGeklickt();
    void neinGeklickt();

  private:
    PictureButtonWidget *cmdJa_ = nullptr;
    PictureButtonWidget *cmdNein_ = nullptr;
};

} // namespace tpx
