#pragma once

// The one rule for the files attachments carry, on either header: a chosen file is read into the
// row only up to the deployment's limit (the database setting norva.anexo_tamanho_maximo, default
// 20 MB), and a stored file is opened from this process's private folder, under a unique name
// made from the last component of its stored name, by its type: documents at once, programs,
// scripts and desktop entries never, anything else after the user agreed.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace db {
class Database;
}

namespace header::anexos {

/// The largest file an attachment takes, in bytes, as PostgreSQL reads the setting's size.
qint64 tamanhoMaximo(db::Database &database);

/// The bytes of the file at caminho; a file above limite is refused (its message names the
/// limit) and one that cannot be read too, before anything is written. @throw db::Abort
QByteArray leArquivo(const QString &caminho, qint64 limite);

/// How a stored file may be opened.
enum class Abertura {
    Direta,   // a document: PDF, image, text, XML, office file
    Pergunta, // any other type: only after the user agreed
    Recusada, // a program, a script or a desktop entry
};

/// The type of a stored file by the name it was stored under and its first bytes.
Abertura aberturaDe(const QString &nomeArmazenado, const QByteArray &conteudo);

/// The file's name as it will be written: the last component of the stored name (either
/// separator), without leading dots; "anexo" when nothing is left.
QString nomeSeguro(const QString &nomeArmazenado);

/// Writes the stored file to the private folder and hands it to the desktop, by its type: a
/// refused type gets "Este tipo de arquivo não pode ser aberto pelo sistema.", another type is
/// opened only when the user says Yes to the question naming it. @throw db::Abort on a refusal
void abreAnexo(const QString &nomeArmazenado, const QByteArray &conteudo);

} // namespace header::anexos
