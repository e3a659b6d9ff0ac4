#pragma once

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QXmlStreamReader>

namespace tests {

/// The first sheet of an XLSX file as unzip gives it.
inline QByteArray xlsxPart(const QString &file,
                           const QString &part = QStringLiteral("xl/worksheets/sheet1.xml"))
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, part});
    unzip.waitForFinished();
    return unzip.readAllStandardOutput();
}

/// The cells of a sheet, one line per row: "A1=s:Código B1=n:1001 C1=d2:46372" where s is a
/// string, n a number, b a boolean and dN a number in the style N (dates carry a style).
inline QStringList xlsxRows(const QByteArray &sheetXml)
{
    QStringList rows;
    QStringList cells;
    QXmlStreamReader x(sheetXml);
    QString ref, type, style, text;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == QLatin1String("row")) {
            cells.clear();
        } else if (x.isStartElement() && x.name() == QLatin1String("c")) {
            ref = x.attributes().value(QLatin1String("r")).toString();
            type = x.attributes().value(QLatin1String("t")).toString();
            style = x.attributes().value(QLatin1String("s")).toString();
            text.clear();
        } else if (x.isStartElement() &&
                   (x.name() == QLatin1String("v") || x.name() == QLatin1String("t"))) {
            text += x.readElementText();
        } else if (x.isEndElement() && x.name() == QLatin1String("c")) {
            QString kind = type == QLatin1String("inlineStr") || type == QLatin1String("s") ||
                                   type == QLatin1String("str")
                               ? QStringLiteral("s")
                           : type == QLatin1String("b") ? QStringLiteral("b")
                           : style.isEmpty() || style == QLatin1String("0")
                               ? QStringLiteral("n")
                               : QStringLiteral("d") + style;
            cells << ref + QLatin1Char('=') + kind + QLatin1Char(':') + text;
        } else if (x.isEndElement() && x.name() == QLatin1String("row")) {
            rows << cells.join(QLatin1Char(' '));
        }
    }
    return rows;
}

} // namespace tests
