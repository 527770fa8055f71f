#pragma once

#include <QWidget>

class QLabel;

namespace tpx {

class PictureButtonWidget;

// frmInfo, the information panel of the title page: the logo, the maker's
// web address as a link, the program's name, version and release date, and
// the button that closes the panel. It fills the frame it is given.
class InfoPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InfoPanel)

  public:
    explicit InfoPanel(QWidget *frame);

    QLabel *link() const { return link_; }
    QLabel *programmName() const { return programmName_; }
    QLabel *version() const { return version_; }
    QLabel *datum() const { return datum_; }
    PictureButtonWidget *cmdInfoOk() const { return cmdInfoOk_; }

  signals:
    void linkGeklickt();
    void okGeklickt();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QLabel *link_ = nullptr;
    QLabel *programmName_ = nullptr;
    QLabel *version_ = nullptr;
    QLabel *datum_ = nullptr;
    PictureButtonWidget *cmdInfoOk_ = nullptr;
    bool linkGedrueckt_ = false;
};

} // namespace tpx
