#pragma once

// The import dialog's rules apart from its widgets: the middleware settings it requires, the
// reply check, the layout version of a document and the form of each version, the folder scan
// and the move of a CT-e file into the backup folder.

#include "mappingform.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace xmlimport {

/// The lines of the not-found message (CR LF between them).
QString textoNotaNaoEncontrada();

/// A reply of the middleware that is an error, with the text the user reads.
class RetornoErro : public std::runtime_error
{
public:
    RetornoErro(const QString &texto, bool naoEncontrada);
    QString texto() const { return m_texto; }
    bool naoEncontrada() const { return m_naoEncontrada; }

private:
    QString m_texto;
    bool m_naoEncontrada;
};

/// Whether a reply whose "|" were removed is a document: no "EXCEPTION" in it, in any letter
/// case. Read on its bytes (UTF-8 or ISO-8859-1: no other character's case is one of those
/// letters), so a document is not searched as text.
bool ehDocumento(QByteArrayView retorno);

/// `verificaRetorno` on a reply whose "|" were removed: nothing for a document.
/// @throw RetornoErro for "EXCEPTION" in any case: the not-found text, or what is left after
/// the text up to the first delimiter is cut off twice.
void verificaRetorno(const QString &retorno, const QString &delimitador);

/// The form of a version; nothing for an NF-e version no layout reads.
std::optional<LayoutMapeamento> layoutDaVersao(TipoDocumento tipo, const QString &versao);

/// "Layout de XML <versão> não disponível nesta versão do módulo."
QString textoLayoutIndisponivel(const QString &versao);

/// `path` with ".xml" appended when its name has no extension.
QString comExtensaoXml(const QString &path);

/// The name of the last entry of `folder` matching "*.xml" (in any letter case) whose name holds
/// `chave` (letter case as typed) and is a file, in the order the file system lists them;
/// empty when none.
QString ultimoArquivoComChave(const QString &folder, const QString &chave);

/// Writes `conteudo` into `pastaBackup` under `nome` (beside it first, then moved over) and only
/// then deletes `pasta`/`nome`. Nothing when the source file no longer exists.
/// @throw std::runtime_error when the backup cannot be written or the source deleted; the source
/// then stays.
void moveArquivoParaBackup(const QString &pasta, const QString &nome, const QString &pastaBackup,
                           const QByteArray &conteudo);

/// FormataCNPJ, or the text as it is when it has no CNPJ to format (an empty payer).
QString cnpjFormatado(const QString &cnpj);

} // namespace xmlimport
