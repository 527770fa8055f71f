#pragma once

#include "records/filelimits.h"

#include <QPlainTextEdit>

namespace tpx {

// The editor of the own texts: plain text in Courier New 9.75 pt. It takes
// only what the text exercise can type: Enter and Shift+Enter end a
// paragraph, and a character outside code page 1252 is refused, typed,
// pasted or dropped alike (the rest of a pasted text goes in). Nothing goes
// in that would make the text's file larger than a text file may be.
class TextEditor final : public QPlainTextEdit {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextEditor)

  public:
    explicit TextEditor(QWidget *parent = nullptr);

    // Replaces the whole text without a change signal, the caret at its end.
    void setTextQuietly(const QString &text);
    // The text as typed, paragraphs ended by "\n". Unlike toPlainText() it
    // keeps a non-breaking space, which code page 1252 and the text files
    // hold, instead of turning it into a plain one.
    QString typedText() const;

    // The largest document the text may make; a text file's limit unless a
    // test sets a smaller one.
    qint64 dateiGrenze() const { return dateiGrenze_; }
    void setDateiGrenze(qint64 bytes) { dateiGrenze_ = bytes; }

  signals:
    // Something typed or pasted was refused: the text would grow too long.
    void zuLang();
    // A paste or drop went in without `fehlend`, characters outside the code
    // page (typed ones are merely refused, as a key that does nothing).
    void zeichenWeggelassen(const QString &fehlend);

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

  private:
    // Whether `einfuegung` in place of the selection keeps the text within
    // the size of a text file; zuLang() when it doesn't.
    bool nimmtAuf(const QString &einfuegung);

    qint64 dateiGrenze_ = kTextFileLimit;
};

} // namespace tpx
