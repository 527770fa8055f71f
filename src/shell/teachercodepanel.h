#pragma once

#include <QWidget>
#include <array>

class QLineEdit;
class QPushButton;

namespace tpx {

class PictureButtonWidget;

// frmPin, the teacher-code panel of the title page: the code box `Text1`
// with its keypad and the button that closes the panel. It fills the frame
// it is given (the frame keeps its own title). The check itself is the
// page's: the panel only says when one is asked for.
class TeacherCodePanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TeacherCodePanel)

  public:
    explicit TeacherCodePanel(QWidget *frame);

    QLineEdit *text1() const { return text1_; }
    // i from 0 to 9
    QPushButton *cmdPinZahl(int i) const { return cmdPinZahl_[static_cast<std::size_t>(i)]; }
    QPushButton *cmdPiZurueck() const { return cmdPiZurueck_; }
    QPushButton *cmdPinOk() const { return cmdPinOk_; }
    PictureButtonWidget *command1() const { return command1_; }

    // Empties the box and gives it the focus.
    void leeren();

  signals:
    // The OK button (perOk) or Enter in the box asks for the check.
    void pruefenVerlangt(bool perOk);
    void schliessenGeklickt();

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void zifferGeklickt(int i);
    void fokusAnsEnde();

    QLineEdit *text1_ = nullptr;
    std::array<QPushButton *, 10> cmdPinZahl_{};
    QPushButton *cmdPiZurueck_ = nullptr;
    QPushButton *cmdPinOk_ = nullptr;
    PictureButtonWidget *command1_ = nullptr;
};

} // namespace tpx
