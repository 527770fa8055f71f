#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The texts of the text exercise are Rich Text Format documents in code page
// 1252, written by the own-texts editor or by any word processor. Only their
// plain text matters; fonts and other formatting are dropped on reading.
namespace tpx::rtf {

// The plain text of a document, each paragraph end as CR LF. The paragraph
// end that closes the document gives no CR LF, so a text ends with CR LF only
// where its author typed a line break at its end. Bytes that do not start
// with "{\rtf" are a plain text file: UTF-8 where they are valid UTF-8 (a
// leading byte order mark dropped), else code page 1252, any line end turned
// into CR LF. A \uN character outside the code page is read as the fallback
// text that follows it, and such a character of a plain file as "?", so the
// text holds only characters a key can type; `replaced`, when given, receives
// those characters in their order (one beyond 16 bits as its two halves,
// which stand side by side). Damaged input never fails: it gives the text
// that can be read.
QString readPlainText(QByteArrayView document, QString *replaced = nullptr);

// One Courier New 10 pt document in code page 1252 holding the text, in
// ASCII bytes. Each CR LF (also a lone CR or LF) becomes a paragraph end;
// other control characters but the tab are left out. readPlainText gives
// the text back exactly.
QByteArray writeDocument(QStringView text);

} // namespace tpx::rtf
