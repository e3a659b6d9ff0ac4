/*
 * Takes attachment files from disk to the row and from the row to the desktop. On the way in,
 * tamanhoMaximo supplies the limit that leArquivo enforces before it returns the bytes. On the way
 * out, abreAnexo shortens the stored name, has aberturaDe judge name and content, and only then
 * writes a copy and opens it. Failures leave through ui::refuse, which throws, so the lines after
 * a refusal count on its test having passed.
 */
#include "arquivoanexo.h"

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/os/desktopfiles.h>
#include <platform/os/privatefiles.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/refusal.h>

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace header::anexos {

namespace {

// Megabytes of 1024 * 1024 bytes with one decimal and a comma: 21495808 gives "20,5".
QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1)
        .replace(QLatin1Char('.'), QLatin1Char(','));
}

// Lower-cased so that lookups ignore case: "Nota.PDF" gives "pdf". A name without a dot, or ending
// in one, gives an empty text.
QString extensao(const QString &nome)
{
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    return ponto < 0 ? QString() : nome.mid(ponto + 1).toLower();
}

} // namespace

qint64 tamanhoMaximo(db::Database &database)
{
    // A missing setting yields NULL because of the true argument, and nullif turns an empty one
    // into NULL as well; both then become 20MB, that is 20971520 bytes.
    return database
        .value(QStringLiteral("SELECT pg_size_bytes(coalesce(nullif(current_setting("
                              "'norva.anexo_tamanho_maximo', true), ''), '20MB'))"))
        .toLongLong();
}

QByteArray leArquivo(const QString &caminho, qint64 limite)
{
    const QFileInfo info(caminho);
    // Measured before opening, so an oversized file is refused without being read.
    if (info.size() > limite)
        ui::refuse(ui::MessageKind::Error,
                   QStringLiteral("O arquivo %1 tem %2 MB, acima do limite de %3 MB para anexos.")
                       .arg(info.fileName(), megabytes(info.size()), megabytes(limite)));
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        ui::refuse(ui::MessageKind::Error,
                   QStringLiteral("Não foi possível ler o arquivo %1.").arg(info.fileName()));
    // One byte beyond the limit is enough to prove an excess: with a limit of 10, a file grown to
    // 15 yields 11 bytes and is refused below.
    QByteArray conteudo = arquivo.read(limite + 1);
    // grown since it was measured
    if (conteudo.size() > limite)
        ui::refuse(ui::MessageKind::Error,
                   QStringLiteral("O arquivo %1 tem %2 MB, acima do limite de %3 MB para anexos.")
                       .arg(info.fileName(), megabytes(conteudo.size()), megabytes(limite)));
    return conteudo;
}

QString nomeSeguro(const QString &nomeArmazenado)
{
    // Both separators are cut whatever the platform, as the name may come from another system:
    // "C:\docs\a.pdf" becomes "a.pdf".
    QString nome = nomeArmazenado.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    while (nome.startsWith(QLatin1Char('.')))
        nome.remove(0, 1);
    nome = nome.trimmed();
    return nome.isEmpty() ? QStringLiteral("anexo") : nome;
}

Abertura aberturaDe(const QString &nomeArmazenado, const QByteArray &conteudo)
{
    // What a program, a script or a desktop entry looks like whatever its name says.
    if (conteudo.startsWith("#!") ||
        conteudo.startsWith("\x7f"
                            "ELF") ||
        conteudo.startsWith("MZ") || conteudo.trimmed().startsWith("[Desktop Entry]"))
        return Abertura::Recusada;
    static const QSet<QString> documentos{
        QStringLiteral("pdf"),  QStringLiteral("png"),  QStringLiteral("jpg"),
        QStringLiteral("jpeg"), QStringLiteral("gif"),  QStringLiteral("bmp"),
        QStringLiteral("tif"),  QStringLiteral("tiff"), QStringLiteral("webp"),
        QStringLiteral("txt"),  QStringLiteral("csv"),  QStringLiteral("xml"),
        QStringLiteral("doc"),  QStringLiteral("docx"), QStringLiteral("xls"),
        QStringLiteral("xlsx"), QStringLiteral("ppt"),  QStringLiteral("pptx"),
        QStringLiteral("odt"),  QStringLiteral("ods"),  QStringLiteral("odp"),
        QStringLiteral("rtf")};
    static const QSet<QString> executaveis{
        QStringLiteral("exe"),     QStringLiteral("com"),  QStringLiteral("bat"),
        QStringLiteral("cmd"),     QStringLiteral("msi"),  QStringLiteral("scr"),
        QStringLiteral("pif"),     QStringLiteral("cpl"),  QStringLiteral("lnk"),
        QStringLiteral("vbs"),     QStringLiteral("vbe"),  QStringLiteral("js"),
        QStringLiteral("jse"),     QStringLiteral("wsf"),  QStringLiteral("wsh"),
        QStringLiteral("hta"),     QStringLiteral("ps1"),  QStringLiteral("jar"),
        QStringLiteral("sh"),      QStringLiteral("bash"), QStringLiteral("zsh"),
        QStringLiteral("csh"),     QStringLiteral("ksh"),  QStringLiteral("py"),
        QStringLiteral("pl"),      QStringLiteral("rb"),   QStringLiteral("php"),
        QStringLiteral("run"),     QStringLiteral("bin"),  QStringLiteral("appimage"),
        QStringLiteral("desktop"), QStringLiteral("deb"),  QStringLiteral("rpm"),
        QStringLiteral("apk"),     QStringLiteral("so"),   QStringLiteral("dll")};
    // Uses the shortened name, the same one the file is written under, so the type judged is the
    // type opened.
    const QString tipo = extensao(nomeSeguro(nomeArmazenado));
    // Only the last extension counts: "nota.pdf.exe" is judged as "exe" and refused.
    if (executaveis.contains(tipo))
        return Abertura::Recusada;
    // A name without an extension is in neither set and so leads to the question.
    return documentos.contains(tipo) ? Abertura::Direta : Abertura::Pergunta;
}

void abreAnexo(const QString &nomeArmazenado, const QByteArray &conteudo)
{
    const QString nome = nomeSeguro(nomeArmazenado);
    switch (aberturaDe(nomeArmazenado, conteudo)) {
    case Abertura::Recusada:
        // Throws, so control does not run on into the next case.
        ui::refuse(ui::MessageKind::Warning,
                   QStringLiteral("Este tipo de arquivo não pode ser aberto pelo sistema."));
    case Abertura::Pergunta:
        // Any answer but Yes aborts here, before a file is written.
        if (ui::dialogs().message(ui::MessageKind::Confirmation,
                                  QStringLiteral("O arquivo \"%1\" não é de um tipo de documento "
                                                 "conhecido. Deseja abri-lo mesmo assim?")
                                      .arg(nome),
                                  ui::Buttons::YesNo) != ui::ModalResult::Yes)
            throw db::Abort();
        break;
    case Abertura::Direta:
        break;
    }
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    // The name is split at its last dot so that the unique part falls before the extension, which
    // the desktop needs to pick a program. "nota.tar.gz" gives "nota.tar-" and ".gz"; "anexo"
    // gives "anexo-" and no suffix.
    const QString prefixo = (ponto > 0 ? nome.left(ponto) : nome) + QLatin1Char('-');
    const QString sufixo = ponto > 0 ? nome.mid(ponto) : QString();
    QString erro;
    const QString caminho = os::writePrivateFile(prefixo, sufixo, conteudo, &erro);
    // An empty path signals that writing failed; erro then carries the reason shown to the user.
    if (caminho.isEmpty())
        ui::refuse(ui::MessageKind::Error,
                   QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(nome, erro));
    if (!os::desktopFiles().open(caminho))
        ui::refuse(ui::MessageKind::Error,
                   QStringLiteral("Não foi possível abrir o arquivo %1.").arg(nome));
}

} // namespace header::anexos
