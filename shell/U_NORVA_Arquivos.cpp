// File routines of U_NORVA: grid export, PDF merging, opening and printing files, libraries.
#include "U_NORVA.h"

#include "error.h"

#include <platform/db/error.h>
#include <platform/os/replacingfile.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/gridexport.h>
#include <platform/ui/gridtableview.h>
#include <platform/ui/waitcursor.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

// qpdf's own pointers only; its transitional smart pointer stays out.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <dlfcn.h>

#include <cstdio>
#include <exception>

namespace shell {

namespace {
std::shared_ptr<DesktopFiles> &installedDesktopFiles()
{
    static std::shared_ptr<DesktopFiles> files;
    return files;
}
} // namespace

bool DesktopFiles::open(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool DesktopFiles::print(const QString &path)
{
    // The absolute path never reads as an option of lp.
    return QProcess::execute(QStringLiteral("lp"), {QStringLiteral("--"), QFileInfo(path).absoluteFilePath()}) == 0;
}

DesktopFiles &desktopFiles()
{
    static DesktopFiles desktop;
    const auto &installed = installedDesktopFiles();
    return installed ? *installed : desktop;
}

void setDesktopFiles(std::shared_ptr<DesktopFiles> files)
{
    installedDesktopFiles() = std::move(files);
}

QString WindowsOnlyServices::notApplicable() const
{
    return QStringLiteral("Não se aplica a esta plataforma: o registro de componentes COM e a execução "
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
    const QString arquivo = ui::dialogs().saveFileName(QStringLiteral("Exportar dados do grid"),
                                                       QStringLiteral("Excel XLSX (*.xlsx *.XLSX);;Excel XLS (*.xls *.XLS)"));
    if (arquivo.isEmpty())
        return;
    if (QFileInfo::exists(arquivo)
        && ui::ask(QStringLiteral("Arquivo já existe. Deseja substituí-lo?"), ui::Buttons::YesNo) != ui::ModalResult::Yes)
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
    if (nome.isEmpty() || QFileInfo(nome).fileName() != nome || nome == QLatin1String("..")
        || nome.contains(QLatin1Char('\\')))
        throw shell::Error(QStringLiteral("Nome de arquivo inválido para o PDF: \"%1\"").arg(nome));
    const QString destino = QDir(QDir::tempPath()).filePath(nome);
    os::ReplacingFile arquivo(destino);
    if (!arquivo.open())
        throw shell::Error(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(destino, arquivo.errorString()));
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
        throw shell::Error(QStringLiteral("Não foi possível juntar os arquivos PDF: %1").arg(QString::fromUtf8(e.what())));
    }
    if (!arquivo.commit())
        throw shell::Error(QStringLiteral("Não foi possível gravar o arquivo %1").arg(destino));
    return destino;
}

bool AbreArquivo(const QString &caminho)
{
    return QFileInfo::exists(caminho) && shell::desktopFiles().open(caminho);
}

bool ImprimeArquivo(const QString &caminho)
{
    return QFileInfo::exists(caminho) && shell::desktopFiles().print(caminho);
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
        ui::showInformation(shell::windowsOnlyServices().notApplicable() + QStringLiteral("\r") + dll);
}

bool ExecutaComoAdministrador(const QString &programa, const QString &parametros)
{
    return shell::windowsOnlyServices().runElevated(programa, parametros);
}

bool DLLDisponivel(const QString &nome)
{
    void *biblioteca = dlopen(QFile::encodeName(nome).constData(), RTLD_LAZY | RTLD_LOCAL);
    if (!biblioteca)
        return false;
    dlclose(biblioteca);
    return true;
}
