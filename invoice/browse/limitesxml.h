#pragma once

// How large a document an import reads: the bytes of its XML (the database setting
// norva.xml_tamanho_maximo, default 20 MB, far above any authorised NF-e) and its items (the
// NF-e layout numbers them 1 to 990). Both are checked before anything is written.

#include <QString>
#include <QtGlobal>

namespace db {
class Database;
}

namespace browse {

/// The setting's value in bytes, as PostgreSQL reads a size ("20MB", "512kB").
/// @throw db::Error when the setting is no size.
qint64 tamanhoMaximoXml(db::Database &database);

/// An SQL expression of the same value, for a statement that should not fetch a larger XML.
extern const char *const kTamanhoMaximoXmlSql;

/// Refuses an XML of `bytes` bytes over `limite`. @throw shell::Error
void confereTamanhoXml(qint64 bytes, qint64 limite);

/// The bytes the text takes in UTF-8, as it is stored and parsed.
qint64 bytesUtf8(QStringView texto);

/// The most items an NF-e may have.
inline constexpr int kMaximoItensNFe = 990;

/// Refuses an NF-e of more items than its layout allows. @throw shell::Error
void confereItensNFe(qsizetype itens);

} // namespace browse
