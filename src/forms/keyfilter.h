#pragma once

#include <QObject>
#include <QString>

class QKeyEvent;
class QLineEdit;

namespace tpx {

// Lets a text box take only the characters of `zeichen`, and at most
// `length` of them by typing: every other character is swallowed without a
// sound. Editing keys (Backspace, Delete, arrows, Home, End) work as usual,
// and Enter reaches the box, which enters nothing but reports it. Text that
// passes by the keys (pasting by keys or the middle button, dropping, the
// context menu, an input method) is either refused whole or, where a box
// takes pasted text, let in only when all of it consists of those
// characters; a validator guards any other way in. Text the program sets is
// not checked. The filter belongs to the box and installs itself on it.
class KeyFilter final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeyFilter)

  public:
    // The characters, as the inside of a regular expression's class.
    static inline const QString Ziffern = QStringLiteral("0-9");

    enum class Einfuegen { Gesperrt, Gefiltert };

    KeyFilter(QLineEdit *box, const QString &zeichen, int length,
              Einfuegen einfuegen = Einfuegen::Gesperrt);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    bool swallowsKey(const QKeyEvent &event) const;

    QLineEdit *box_;
    QString zeichen_;
    int length_;
    Einfuegen einfuegen_;
};

} // namespace tpx
