#pragma once

#include <QObject>

class QLineEdit;

namespace tpx {

// Lets a text box take digits only, and at most `length` of them by typing:
// every other character is swallowed, and so are pasting (keys and the
// middle button), dropping and the context menu, which would pass by the
// keys; a validator refuses any other way in. Editing keys (Backspace, Delete, arrows, Home, End)
// work as usual. A code typed elsewhere only with digit buttons must never get a letter. It belongs
// to the box and installs itself on it.
class DigitFilter final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DigitFilter)

  public:
    DigitFilter(QLineEdit *box, int length);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QLineEdit *box_;
    int length_;
};

} // namespace tpx
