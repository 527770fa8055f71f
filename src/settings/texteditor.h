#pragma once

#include <QPlainTextEdit>

namespace tpx {

// The editor of the own texts: plain text in Courier New 9.75 pt. It takes
// only what the text exercise can type: Enter and Shift+Enter end a
// paragraph, and a character outside code page 1252 is refused, typed,
// pasted or dropped alike (the rest of a pasted text goes in).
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

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};

} // namespace tpx
