#include "dadosxmlregras.h"

#include <platform/net/middleware.h>
#include <platform/os/replacingfile.h>
#include <platform/xml/document.h>
#include <shell/U_NORVA_Texto.h>
#include <shell/deploymentsettings.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringMatcher>

namespace xmlimport {

std::unique_ptr<net::MiddlewareClient>
clienteMiddleware(const std::function<QString(const char *coluna)> &texto)
{
    net::MiddlewareSettings settings;
    settings.host = texto("xml_host");
    settings.porta = texto("xml_porta");
    settings.grupo = texto("xml_grupo");
    settings.usuario = texto("xml_usuario");
    settings.senha = texto("xml_senha");
    settings.cnpj = texto("cnpj");
    return std::make_unique<net::MiddlewareClient>(
        std::move(settings), net::ClientSettings::read(shell::DeploymentSettings::file()));
}

QString parametroAusente(const std::optional<QVariantMap> &parametros)
{
    static const std::pair<const char *, const char *> ordem[] = {
        {"xml_host", "Atenção! Host não configurado!"},
        {"xml_porta", "Atenção! Porta não configurada!"},
        {"xml_grupo", "Atenção! Grupo não configurado!"},
        {"xml_usuario", "Atenção! Usuario não configurado!"},
        {"xml_senha", "Atenção! Senha não configurada!"},
        {"edoc_delimitador", "Atenção! Delimitador não configurado!"},
    };
    for (const auto &[coluna, mensagem] : ordem) {
        const QVariant valor =
            parametros ? parametros->value(QString::fromLatin1(coluna)) : QVariant();
        if (valor.isNull() || valor.toString().trimmed().isEmpty())
            return QString::fromUtf8(mensagem);
    }
    return {};
}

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

RetornoErro::RetornoErro(const QString &texto, bool naoEncontrada)
    : std::runtime_error(texto.toStdString()), m_texto(texto), m_naoEncontrada(naoEncontrada)
{}

void verificaRetorno(const QString &retorno, const QString &delimitador)
{
    // The upper-cased reply's text, searched without copying a whole document.
    static const QStringMatcher exception(u"EXCEPTION", Qt::CaseInsensitive);
    static const QStringMatcher notFound(u"ESPDMANNFEHANDLENOTFOUNDEXCEPTION", Qt::CaseInsensitive);
    if (exception.indexIn(retorno) < 0)
        return;
    if (notFound.indexIn(retorno) >= 0)
        throw RetornoErro(textoNotaNaoEncontrada(), true);
    // A delimiter that is not there cuts nothing (a "|" delimiter was removed with the rest).
    QString resto = retorno;
    for (int vez = 0; vez < 2; ++vez) {
        const qsizetype at = delimitador.isEmpty() ? -1 : resto.indexOf(delimitador);
        if (at >= 0)
            resto = resto.mid(at + delimitador.size());
    }
    throw RetornoErro(resto, false);
}

QString versaoNFe(const QString &texto)
{
    if (texto.contains(QLatin1String("versao=\"2.00\"")))
        return QStringLiteral("2.00");
    if (texto.contains(QLatin1String("versao=\"4.00\"")))
        return QStringLiteral("4.00");
    if (texto.contains(QLatin1String("versao=\"3.10\"")))
        return QStringLiteral("3.10");
    return {};
}

QString versaoCTe(const QString &texto)
{
    return xml::loadText(texto).root("cteProc").attribute("versao");
}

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
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".xml") : path;
}

QString ultimoArquivoComChave(const QString &folder, const QString &chave)
{
    QString encontrado;
    QDirIterator it(folder, {QStringLiteral("*.xml")},
                    QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        const QString nome = it.fileName();
        if (nome.contains(chave, Qt::CaseSensitive) &&
            QFileInfo(QDir(folder).filePath(nome)).isFile())
            encontrado = nome;
    }
    return encontrado;
}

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
    QString texto = cnpj;
    try {
        return FormataCNPJ(texto);
    } catch (const std::exception &) {
        return cnpj;
    }
}

} // namespace xmlimport
