/*
 * Turns the curriculum's character list into a map from lesson number to that lesson's new
 * characters. readNewCharacters loads the file as UTF-8 and passes the text to parseNewCharacters,
 * which stops at the first bad line.
 */
#include "course/newcharacters.h"

#include "records/lektionsplan.h"

#include <QFile>

namespace tpx {

NewCharacters parseNewCharacters(const QString &text)
{
    QMap<int, QString> byLesson;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const qsizetype tab = line.indexOf(u'\t');
        bool ok = false;
        // Without a tab the whole line is the number, and the lesson maps to an empty string.
        const int lesson = line.left(tab < 0 ? line.size() : tab).toInt(&ok);
        // A bad number, one outside 1 to KursLektionen, or a repeated lesson fails the whole list
        // and names the line, counted from 1.
        if (!ok || lesson < 1 || lesson > KursLektionen || byLesson.contains(lesson))
            return NewCharacters::failure(
                QStringLiteral("Zeile %1 der Zeichenliste ist ungültig.").arg(i + 1));
        byLesson.insert(lesson, tab < 0 ? QString() : line.mid(tab + 1));
    }
    return byLesson;
}

NewCharacters readNewCharacters(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return NewCharacters::failure(
            QStringLiteral("Die Zeichenliste '%1' lässt sich nicht lesen.").arg(path));
    return parseNewCharacters(QString::fromUtf8(file.readAll()));
}

} // namespace tpx
