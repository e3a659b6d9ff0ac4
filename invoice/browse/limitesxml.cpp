/*
 * Limits the size of an imported document by its bytes and by its item count. The byte limit is
 * one SQL expression, which tamanhoMaximoXml evaluates or another statement can embed, and a
 * caller hands the result to confereTamanhoXml with the byte count.
 */
#include "limitesxml.h"

#include <platform/db/database.h>
#include <shell/error.h>

namespace browse {

namespace {

QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1).replace(u'.', u',');
}

} // namespace

// An unset setting yields null and an empty one becomes null through nullif, so both end as 20MB.
const char *const kTamanhoMaximoXmlSql =
    "pg_size_bytes(coalesce(nullif(current_setting('norva.xml_tamanho_maximo', true), ''), "
    "'20MB'))";

qint64 tamanhoMaximoXml(db::Database &database)
{
    return database.value(QStringLiteral("SELECT ") + QString::fromLatin1(kTamanhoMaximoXmlSql))
        .toLongLong();
}

void confereTamanhoXml(qint64 bytes, qint64 limite)
{
    if (bytes > limite)
        throw shell::Error(
            QStringLiteral("O XML tem %1 MB, acima do limite de %2 MB para importação.")
                .arg(megabytes(bytes), megabytes(limite)));
}

qint64 bytesUtf8(QStringView texto)
{
    // "aé€" counts 1 + 2 + 3 = 6 bytes; a surrogate pair counts 4 once, hence the extra step over
    // its second half.
    qint64 n = 0;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        if (c < 0x80)
            n += 1;
        else if (c < 0x800)
            n += 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < texto.size() &&
                 QChar::isLowSurrogate(texto[i + 1].unicode())) {
            n += 4;
            ++i;
        } else
            n += 3;
    }
    return n;
}

void confereItensNFe(qsizetype itens)
{
    // 990 items pass, 991 throw.
    if (itens > kMaximoItensNFe)
        throw shell::Error(QStringLiteral("O XML tem %1 itens, acima dos %2 que o leiaute da "
                                          "NF-e permite.")
                               .arg(itens)
                               .arg(kMaximoItensNFe));
}

} // namespace browse
