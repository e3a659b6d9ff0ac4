/*
 * Prints the cells of a workbook's sheet as text that a test can compare. xlsxCells takes the
 * shared strings, the styles and the sheet out of the zip with zipEntry, and turns the first two
 * into lists that the cells index by number. A missing entry arrives as empty bytes and yields an
 * empty list or text. No XML error is reported: reading stops there and what was gathered so far
 * is returned.
 */
#include "xlsx.h"

#include <QFile>
#include <QHash>
#include <QStringList>
#include <QXmlStreamReader>

#include <zlib.h>

namespace tests {

namespace {

// Reads through unsigned char because plain char may be signed. The top byte is widened before the
// shift, since 0x80 shifted by 24 does not fit an int.
quint32 le32(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return u[0] | (u[1] << 8) | (u[2] << 16) | (quint32(u[3]) << 24);
}
quint16 le16(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return quint16(u[0] | (u[1] << 8));
}

// Expects the unpacked size from the zip directory and inflates in one call; if the stream does
// not end within it, the result is empty.
QByteArray inflateRaw(const QByteArray &data, qsizetype size)
{
    QByteArray out(size, Qt::Uninitialized);
    z_stream s{};
    // Negative window bits select raw deflate: zip entries carry no zlib header or checksum.
    if (inflateInit2(&s, -MAX_WBITS) != Z_OK)
        return {};
    s.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    s.avail_in = uInt(data.size());
    s.next_out = reinterpret_cast<Bytef *>(out.data());
    s.avail_out = uInt(out.size());
    const int r = inflate(&s, Z_FINISH);
    inflateEnd(&s);
    return r == Z_STREAM_END ? out : QByteArray();
}

// Excel's own number formats, which a styles part names by id only.
QString builtInNumberFormat(int id)
{
    static const QHash<int, QString> formats{
        {1, "0"},
        {2, "0.00"},
        {3, "#,##0"},
        {4, "#,##0.00"},
        {5, "($#,##0_);($#,##0)"},
        {6, "($#,##0_);[Red]($#,##0)"},
        {7, "($#,##0.00_);($#,##0.00)"},
        {8, "($#,##0.00_);[Red]($#,##0.00)"},
        {9, "0%"},
        {10, "0.00%"},
        {11, "0.00E+00"},
        {12, "# ?/?"},
        {13, "# ?\?/?\?"},
        {14, "m/d/yy"},
        {15, "d-mmm-yy"},
        {16, "d-mmm"},
        {17, "mmm-yy"},
        {18, "h:mm AM/PM"},
        {19, "h:mm:ss AM/PM"},
        {20, "h:mm"},
        {21, "h:mm:ss"},
        {22, "m/d/yy h:mm"},
        {37, "(#,##0_);(#,##0)"},
        {38, "(#,##0_);[Red](#,##0)"},
        {39, "(#,##0.00_);(#,##0.00)"},
        {40, "(#,##0.00_);[Red](#,##0.00)"},
        {45, "mm:ss"},
        {46, "[h]:mm:ss"},
        {47, "mm:ss.0"},
        {48, "##0.0E+0"},
        {49, "@"},
    };
    // An id that is not in the table stays recognisable, for example 23 as "#23".
    return formats.value(id, QStringLiteral("#%1").arg(id));
}

// The number format of each cell style, in style order; empty for General.
QStringList cellNumberFormats(const QByteArray &styles)
{
    QHash<int, QString> own;
    QStringList formats;
    // Styles parts also hold xf elements under cellStyleXfs; a cell's style number counts only
    // those in cellXfs.
    bool inCellXfs = false;
    QXmlStreamReader x(styles);
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"numFmt") {
            own.insert(x.attributes().value(QStringLiteral("numFmtId")).toInt(),
                       x.attributes().value(QStringLiteral("formatCode")).toString());
        } else if (x.isStartElement() && x.name() == u"cellXfs") {
            inCellXfs = true;
        } else if (x.isEndElement() && x.name() == u"cellXfs") {
            inCellXfs = false;
        } else if (inCellXfs && x.isStartElement() && x.name() == u"xf") {
            const int id = x.attributes().value(QStringLiteral("numFmtId")).toInt();
            // The numFmt elements precede cellXfs in a styles part, so the file's own formats are
            // known by now, and they win over a built-in of the same id.
            formats << (id == 0 ? QString() : own.value(id, builtInNumberFormat(id)));
        }
    }
    return formats;
}

// One entry for each si element, with its text runs joined. An empty si still adds an entry, or
// the later indexes would shift.
QStringList sharedStrings(const QByteArray &part)
{
    QStringList shared;
    QString current;
    bool inSi = false;
    QXmlStreamReader x(part);
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"si") {
            inSi = true;
            current.clear();
        } else if (x.isStartElement() && x.name() == u"t" && inSi) {
            current += x.readElementText();
        } else if (x.isEndElement() && x.name() == u"si") {
            inSi = false;
            shared << current;
        }
    }
    return shared;
}

} // namespace

// Walks the central directory rather than the local headers, whose size fields may be zero when a
// data descriptor follows the data.
QByteArray zipEntry(const QString &zipPath, const QString &entryName)
{
    QFile f(zipPath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray zip = f.readAll();
    // Searched from the back, as an archive comment of variable length may follow this end record.
    const qsizetype end = zip.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (end < 0)
        return {};
    const char *d = zip.constData();
    qsizetype p = le32(d + end + 16);
    const int entries = le16(d + end + 10);
    // 46 is the fixed part of a directory header; the bound stops the walk at a cut-off directory.
    for (int i = 0; i < entries && p + 46 <= zip.size(); ++i) {
        const quint16 method = le16(d + p + 10);
        const quint32 compressed = le32(d + p + 20), size = le32(d + p + 24);
        const quint16 nameLen = le16(d + p + 28), extraLen = le16(d + p + 30),
                      commentLen = le16(d + p + 32);
        const quint32 local = le32(d + p + 42);
        const QByteArray name(d + p + 46, nameLen);
        if (QString::fromUtf8(name) == entryName) {
            // The local header repeats the name and extra lengths, and its extra field can differ
            // from the directory's. With a 24-byte name and no extra field, the data starts 54
            // bytes after the header.
            const qsizetype data = local + 30 + le16(d + local + 26) + le16(d + local + 28);
            const QByteArray raw = zip.mid(data, compressed);
            return method == 0 ? raw : inflateRaw(raw, size);
        }
        p += 46 + nameLen + extraLen + commentLen;
    }
    return {};
}

QString xlsxCells(const QString &path, int sheet)
{
    const QStringList shared =
        sharedStrings(zipEntry(path, QStringLiteral("xl/sharedStrings.xml")));
    const QStringList numberFormats =
        cellNumberFormats(zipEntry(path, QStringLiteral("xl/styles.xml")));
    QStringList rows;
    QStringList cells;
    QString ref, type, style, value;
    QXmlStreamReader x(zipEntry(path, QStringLiteral("xl/worksheets/sheet%1.xml").arg(sheet)));
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"row") {
            cells.clear();
        } else if (x.isEndElement() && x.name() == u"row") {
            // A row element without cells gives an empty line; a row absent from the sheet gives
            // none.
            rows << cells.join(QLatin1Char('|'));
        } else if (x.isStartElement() && x.name() == u"c") {
            ref = x.attributes().value(QStringLiteral("r")).toString();
            type = x.attributes().value(QStringLiteral("t")).toString();
            style = x.attributes().value(QStringLiteral("s")).toString();
            value.clear();
        } else if (x.isStartElement() && (x.name() == u"v" || x.name() == u"t")) {
            value += x.readElementText(); // an inline string's runs add up
        } else if (x.isEndElement() && x.name() == u"c") {
            QString kind;
            if (type == u"s") {
                kind = QStringLiteral("s");
                // A shared cell holds an index, so "3" becomes the fourth string; an index out of
                // range gives an empty text.
                value = shared.value(value.toInt());
            } else if (type == u"inlineStr" || type == u"str") {
                kind = QStringLiteral("s");
            } else if (type == u"b") {
                kind = QStringLiteral("b");
            } else {
                kind = QStringLiteral("n");
                // A cell without a style attribute converts to 0 and so uses the first style.
                const QString format = numberFormats.value(style.toInt());
                if (!format.isEmpty())
                    kind += QLatin1Char('[') + format + QLatin1Char(']');
            }
            cells << ref + QLatin1Char('=') + kind + QLatin1Char(':') + value;
        }
    }
    return rows.join(QLatin1Char('\n'));
}

} // namespace tests
