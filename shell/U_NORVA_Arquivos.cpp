// File routines of U_NORVA: grid export, PDF merging, opening and printing files, libraries.
#include "U_NORVA.h"

#include "error.h"

#include <platform/db/error.h>
#include <platform/os/desktopfiles.h>
#include <platform/os/replacingfile.h>
#include <platform/os/sharedlibrary.h>
#include <platform/os/temporaryfiles.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/waitcursor.h>
#include <platform/uidata/gridexport.h>
#include <platform/uidata/gridtableview.h>

#include <QFile>
#include <QFileInfo>

// qpdf's own pointers only; its transitional smart pointer stays out.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdio>
#include <exception>

namespace shell {

QString WindowsOnlyServices::notApplicable() const
{
    return QStringLiteral(
        "Não se aplica a esta plataforma: o registro de componentes COM e a execução "
        "como administrador existem apenas no Windows.");
}

bool WindowsOnlyServices::runElevated(const QString &, const QString &)
{
    return false;
}

WindowsOnlyServices &windowsOnlyServices()
{
    static WindowsOnlyServices services;
    return services;
}

} // namespace shell

void ExportaGridExcel(ui::GridTableView *grid)
{
    const QString arquivo = ui::dialogs().saveFileName(
        QStringLiteral("Exportar dados do grid"),
        QStringLiteral("Excel XLSX (*.xlsx *.XLSX);;Excel XLS (*.xls *.XLS)"));
    if (arquivo.isEmpty())
        return;
    if (QFileInfo::exists(arquivo) &&
        ui::ask(QStringLiteral("Arquivo já existe. Deseja substituí-lo?"), ui::Buttons::YesNo) !=
            ui::ModalResult::Yes)
        return;
    // Only XLSX is written here: the older XLS format is refused like any other extension.
    if (QFileInfo(arquivo).suffix().toUpper() != QLatin1String("XLSX"))
        throw shell::Error(QStringLiteral("Extensão de arquivo não suportada!"));
    {
        ui::WaitCursor wait;
        ui::exportGridToXlsx(*grid, arquivo);
    }
    ui::showInformation(QStringLiteral("Exportação do grid concluída."));
}

QString JuntaPDFs(const QStringList &arquivos, const QString &nome)
{
    // The name is a file in the temporary folder, never a path that leads out of it.
    const QString destino = os::temporaryFilePath(nome);
    if (destino.isEmpty())
        throw shell::Error(QStringLiteral("Nome de arquivo inválido para o PDF: \"%1\"").arg(nome));
    os::ReplacingFile arquivo(destino);
    if (!arquivo.open())
        throw shell::Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                               .arg(destino, arquivo.errorString()));
    arquivo.device().close();
    try {
        QPDF junto;
        junto.emptyPDF();
        QPDFPageDocumentHelper paginas(junto);
        // The sources must live until the merged file is written.
        std::vector<std::unique_ptr<QPDF>> origens;
        for (const QString &arquivo : arquivos) {
            auto origem = std::make_unique<QPDF>();
            origem->processFile(QFile::encodeName(arquivo).constData());
            for (QPDFPageObjectHelper &pagina : QPDFPageDocumentHelper(*origem).getAllPages())
                paginas.addPage(pagina, false);
            origens.push_back(std::move(origem));
        }
        QPDFWriter escritor(junto, QFile::encodeName(arquivo.path()).constData());
        escritor.write();
    } catch (const std::exception &e) {
        throw shell::Error(QStringLiteral("Não foi possível juntar os arquivos PDF: %1")
                               .arg(QString::fromUtf8(e.what())));
    }
    if (!arquivo.commit())
        throw shell::Error(QStringLiteral("Não foi possível gravar o arquivo %1").arg(destino));
    return destino;
}

bool AbreArquivo(const QString &caminho)
{
    return QFileInfo::exists(caminho) && os::desktopFiles().open(caminho);
}

bool ImprimeArquivo(const QString &caminho)
{
    return QFileInfo::exists(caminho) && os::desktopFiles().print(caminho);
}

void InstalaPDFSplitMerge(bool mostra)
{
    // PDFs are merged by the library linked in; there is no server to copy or register.
    if (mostra)
        ui::showInformation(shell::windowsOnlyServices().notApplicable());
}

void RegistraDLL(const QString &, const QString &dll, bool, bool mostra)
{
    if (mostra)
        ui::showInformation(shell::windowsOnlyServices().notApplicable() + QStringLiteral("\r") +
                            dll);
}

bool ExecutaComoAdministrador(const QString &programa, const QString &parametros)
{
    return shell::windowsOnlyServices().runElevated(programa, parametros);
}

bool DLLDisponivel(const QString &nome)
{
    return os::SharedLibrary(nome).isLoaded();
}
