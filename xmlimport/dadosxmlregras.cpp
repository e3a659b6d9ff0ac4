/*
 * Gathers the rules for obtaining and filing an XML document: telling a document from an error
 * reply, choosing the mapping layout by version, finding a file by its key and moving it to a
 * backup folder. The functions are independent and keep no changing state between calls. A reply
 * can be tested in two ways: ehDocumento answers yes or no on raw bytes, while verificaRetorno
 * throws a RetornoErro with the text to show.
 */
#include "dadosxmlregras.h"

#include <platform/os/replacingfile.h>
#include <platform/xml/document.h>
#include <shell/U_NORVA_Texto.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringMatcher>

#include <algorithm>
#include <array>
#include <cstring>

namespace xmlimport {

QString textoNotaNaoEncontrada()
{
    return QStringList{
        QStringLiteral("Nota Fiscal não encontrada! "),
        QStringLiteral("Por favor, verifique estes passos:"),
        QString(),
        QStringLiteral("1) Integridade do XML ( Pode estar corrompido)."),
        QStringLiteral("2) Está salvo em formato ANSI."),
        QStringLiteral("Caso afirmativo siga os seguintes passos:"),
        QStringLiteral("1) Descarte o XML enviado pelo fornecedor."),
        QStringLiteral("2) Efetue o download do XML no site da receita federal utilizando a chave "
                       "de acesso da nota e o Certificado Digital."),
        QStringLiteral("3) Salve em formato ANSI."),
        QStringLiteral("4) Importe novamente na pasta do edoc."),
        QStringLiteral("5) Tente novamente."),
    }
        .join(QStringLiteral("\r\n"));
}

// The text is kept twice: as UTF-8 for what(), and as a QString so that it can be shown without
// converting it back.
RetornoErro::RetornoErro(const QString &texto, bool naoEncontrada)
    : std::runtime_error(texto.toStdString()), m_texto(texto), m_naoEncontrada(naoEncontrada)
{}

// A reply counts as a document when the word appears nowhere in it, so an empty one, or one
// shorter than the word's nine letters, passes as well.
bool ehDocumento(QByteArrayView retorno)
{
    // Letters folded to lower case a piece at a time (a byte OR 0x20 is a lower-case ASCII letter
    // only when it was that letter in either case), eight bytes at once, each piece searched.
    static constexpr QByteArrayView procurado("exception");
    constexpr qsizetype pedaco = 16384;
    alignas(8) std::array<char, pedaco + 16> dobrado;
    const char *dados = retorno.data();
    for (qsizetype at = 0; at + procurado.size() <= retorno.size(); at += pedaco) {
        // Each piece reaches eight bytes into the next, so a word across the border is found
        // whole: one starting at byte 16380 ends at 16388, inside the first piece's 16392. The
        // buffer's 16 spare bytes hold this overlap.
        const qsizetype n = std::min(pedaco + procurado.size() - 1, retorno.size() - at);
        for (qsizetype i = 0; i < n; i += 8) {
            quint64 palavra = 0;
            // The last step copies only the bytes that are left, so nothing is read past the
            // reply. The padding folded along with them lies beyond n and is not searched.
            std::memcpy(&palavra, dados + at + i, size_t(std::min<qsizetype>(8, n - i)));
            palavra |= 0x2020202020202020ULL;
            std::memcpy(dobrado.data() + i, &palavra, 8);
        }
        if (xml::busca(QByteArrayView(dobrado.data(), n), procurado) >= 0)
            return false;
    }
    return true;
}

void verificaRetorno(const QString &retorno, const QString &delimitador)
{
    // The upper-cased reply's text, searched without copying a whole document.
    static const QStringMatcher exception(u"EXCEPTION", Qt::CaseInsensitive);
    static const QStringMatcher notFound(u"ESPDMANNFEHANDLENOTFOUNDEXCEPTION", Qt::CaseInsensitive);
    // The usual way out. The longer name searched next contains this word, so the test cannot hide
    // it.
    if (exception.indexIn(retorno) < 0)
        return;
    if (notFound.indexIn(retorno) >= 0)
        throw RetornoErro(textoNotaNaoEncontrada(), true);
    // A delimiter that is not there cuts nothing (a "|" delimiter was removed with the rest).
    QString resto = retorno;
    // Drops the text up to and including the first two delimiters: with "|", both "A|B|falha" and
    // "A|falha" leave "falha". A third delimiter would stay in the message.
    for (int vez = 0; vez < 2; ++vez) {
        const qsizetype at = delimitador.isEmpty() ? -1 : resto.indexOf(delimitador);
        if (at >= 0)
            resto = resto.mid(at + delimitador.size());
    }
    throw RetornoErro(resto, false);
}

// Versions are compared as exact text. An NF-e of an unknown version has no layout, and the caller
// must handle nullopt; any other document type always gets one, with Segunda for whatever is not
// listed.
std::optional<LayoutMapeamento> layoutDaVersao(TipoDocumento tipo, const QString &versao)
{
    if (tipo == TipoDocumento::NFe) {
        if (versao == QLatin1String("2.00"))
            return LayoutMapeamento::Primeira;
        if (versao == QLatin1String("3.10"))
            return LayoutMapeamento::Segunda;
        if (versao == QLatin1String("4.00"))
            return LayoutMapeamento::Atual;
        return std::nullopt;
    }
    if (versao == QLatin1String("1.04"))
        return LayoutMapeamento::Primeira;
    if (versao == QLatin1String("3.00") || versao == QLatin1String("4.00"))
        return LayoutMapeamento::Atual;
    return LayoutMapeamento::Segunda;
}

QString textoLayoutIndisponivel(const QString &versao)
{
    return QStringLiteral("Layout de XML %1 não disponível nesta versão do módulo.").arg(versao);
}

QString comExtensaoXml(const QString &path)
{
    // Adds the extension only where there is none: "nota" becomes "nota.xml", while "nota.txt"
    // stays as it is.
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".xml") : path;
}

// Of several matches the last one visited wins, in the iterator's own order, which is sorted by
// neither name nor date. Returns the bare name without the folder, or a null text when nothing
// matches.
QString ultimoArquivoComChave(const QString &folder, const QString &chave)
{
    QString encontrado;
    QDirIterator it(folder, {QStringLiteral("*.xml")},
                    QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString nome = it.fileName();
        // The filter lets folders through too, so a folder whose name ends in .xml has to be
        // excluded here.
        if (nome.contains(chave, Qt::CaseSensitive) &&
            QFileInfo(QDir(folder).filePath(nome)).isFile())
            encontrado = nome;
    }
    return encontrado;
}

// Writes the bytes the caller passes instead of copying the file. The original is removed only
// after the backup is committed, so a failure before that leaves it in place; if the removal
// itself fails, both exist and the error says so. A missing original is no error and creates
// nothing.
void moveArquivoParaBackup(const QString &pasta, const QString &nome, const QString &pastaBackup,
                           const QByteArray &conteudo)
{
    const QString origem = QDir(pasta).filePath(nome);
    if (!QFileInfo(origem).isFile())
        return;
    if (!QDir().mkpath(pastaBackup))
        throw std::runtime_error(QStringLiteral("Não foi possível criar a pasta de backup %1.")
                                     .arg(pastaBackup)
                                     .toStdString());
    os::ReplacingFile backup(QDir(pastaBackup).filePath(nome));
    if (!backup.open() || backup.device().write(conteudo) != conteudo.size() || !backup.commit())
        throw std::runtime_error(QStringLiteral("Não foi possível gravar o backup %1: %2")
                                     .arg(backup.target(), backup.errorString())
                                     .toStdString());
    if (!QFile::remove(origem))
        throw std::runtime_error(
            QStringLiteral("O backup foi gravado, mas não foi possível excluir o arquivo %1.")
                .arg(origem)
                .toStdString());
}

QString cnpjFormatado(const QString &cnpj)
{
    // The formatter gets a copy, so when it throws, the caller's text goes back unchanged.
    QString texto = cnpj;
    try {
        return FormataCNPJ(texto);
    } catch (const std::exception &) {
        return cnpj;
    }
}

} // namespace xmlimport
