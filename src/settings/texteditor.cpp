/*
 * Routes every way text enters the own-text editor (keys, input method commits, pastes and drops)
 * through one size check. nimmtAuf() builds the text as it would be after the insertion and asks
 * passtInTextdatei() whether it fits dateiGrenze_. Input first passes through editorEingabe().
 * Typed text that it would change is refused whole, while a paste goes in with what it keeps and
 * reports the rest.
 */
#include "settings/texteditor.h"

#include "forms/fonts.h"
#include "settings/owntexts.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTextDocument>
#include <algorithm>

namespace tpx {

TextEditor::TextEditor(QWidget *parent) : QPlainTextEdit(parent)
{
    setFont(courierNew(9.75));
}

QString TextEditor::typedText() const
{
    // Raw text still holds the document's own separator characters. Each one is mapped to "\n", so
    // two paragraphs "a" and "b" read as "a\nb".
    QString text = document()->toRawText();
    for (QChar &c : text) {
        switch (c.unicode()) {
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case 0xfdd0: // the document's frame marks
        case 0xfdd1:
            c = u'\n';
            break;
        default:
            break;
        }
    }
    return text;
}

void TextEditor::setTextQuietly(const QString &text)
{
    // Loading or emptying the editor is no edit: it must not be saved into
    // the file that was shown before.
    const QSignalBlocker blocker(this);
    // The blocker lives until the function ends, so the cursor move also emits no signals.
    setPlainText(text);
    moveCursor(QTextCursor::End);
}

bool TextEditor::nimmtAuf(const QString &einfuegung)
{
    const QTextCursor cursor = textCursor();
    QString danach = typedText();
    // Positions in typedText() match the cursor's because each separator is replaced one-for-one.
    // For example, "ab" with "b" selected and "x" typed is tested as "ax".
    danach.replace(cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart(),
                   einfuegung);
    if (passtInTextdatei(danach, dateiGrenze_))
        return true;
    emit zuLang();
    return false;
}

void TextEditor::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Shift+Enter would make a line break inside the paragraph, which
        // the document does not keep apart from a paragraph end.
        if (!isReadOnly() && nimmtAuf(QStringLiteral("\n"))) {
            // A new block is a paragraph end, which typedText() reads as the "\n" just checked.
            textCursor().insertBlock();
            ensureCursorVisible();
        }
        // Accepted even when refused or read-only, so Enter never reaches the base class.
        event->accept();
        return;
    }
    const QString text = event->text();
    // Keys that type nothing (Ctrl+C, arrows) pass as they are.
    const bool tippt = std::any_of(text.begin(), text.end(), [](QChar c) {
        // Typing means at least one character at or above space that is not DEL.
        return c.unicode() >= 0x20 && c.unicode() != 0x7F;
    });
    // A key whose text editorEingabe() would change is swallowed; one that would make the text too
    // long is swallowed after zuLang().
    if (tippt && (editorEingabe(text) != text || !nimmtAuf(text))) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextEditor::inputMethodEvent(QInputMethodEvent *event)
{
    // Preedit-only updates insert nothing and pass through unchecked.
    if (event->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    const QString eingabe = editorEingabe(event->commitString());
    const QString genommen = nimmtAuf(eingabe) ? eingabe : QString();
    // An unchanged commit passes as is. Otherwise the event is rebuilt with the filtered text, or
    // with an empty commit when it is too long, keeping the preedit and replacement range.
    if (genommen == event->commitString()) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent gefiltert(event->preeditString(), event->attributes());
    gefiltert.setCommitString(genommen, event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&gefiltert);
}

bool TextEditor::canInsertFromMimeData(const QMimeData *source) const
{
    // Only data carrying text is accepted for pastes and drops.
    return source->hasText();
}

void TextEditor::insertFromMimeData(const QMimeData *source)
{
    if (!source->hasText())
        return;
    const QString eingabe = editorEingabe(source->text());
    if (!nimmtAuf(eingabe))
        return;
    insertPlainText(eingabe);
    // The original text is compared, so what editorEingabe() left out is reported after the rest
    // went in.
    if (const QString fehlend = fehlendeZeichen(source->text()); !fehlend.isEmpty())
        emit zeichenWeggelassen(fehlend);
}

} // namespace tpx
