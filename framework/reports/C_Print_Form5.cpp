/*
 * Extends the report parameter dialog with hidden export and mail buttons, captions and hints in
 * three languages, and the export routines. The spreadsheet and PDF routines share a pattern:
 * settle any overwrite question, write the file, then tell the user the outcome. They differ in
 * who handles a failure, since one catches it and shows a message while the others let it pass to
 * the caller. The export dialog is created for one use and receives the rows and the report before
 * it is shown.
 */
#include <framework/reports/C_Print_Form5.h>

#include <framework/forms/enterkey.h>
#include <framework/reports/U_RelatorioExportar.h>
#include <framework/reports/reportframe.h>
#include <framework/reports/spreadsheetwriter.h>

#include <platform/os/desktopfiles.h>
#include <platform/report/report.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/lang.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/toolbar.h>
#include <platform/ui/toolbutton.h>
#include <platform/ui/waitcursor.h>
#include <shell/error.h>

#include <QFileInfo>

#include <memory>

TF_Print_Form5 *F_Print_Form5 = nullptr;

TF_Print_Form5::TF_Print_Form5(QWidget *owner, const QString &name)
    : framework::ReportParameterForm(owner, name,
                                     {QStringLiteral("Exibir o relatório em vídeo"),
                                      QStringLiteral("Imprimir o relatório"),
                                      QStringLiteral("Fechar a janela")})
{
    B_Exportar = addButton(QStringLiteral("B_Exportar"), QStringLiteral("E&xportar"),
                           QStringLiteral("Exportar"));
    B_Exportar->setTag(3);
    // Export and mail start hidden, so a form that offers either of them has to make its button
    // visible.
    B_Exportar->setVisible(false);
    B_Envia = addButton(QStringLiteral("B_Envia"), QStringLiteral("&Envia"),
                        QStringLiteral("Enviar E-mail"));
    B_Envia->setTag(4);
    B_Envia->setVisible(false);
    addDivider(QStringLiteral("ToolButton7"))->setTag(8);
    addDivider(QStringLiteral("ToolButton1"))->setTag(10);
    // Tags 3, 4, 8 and 10 must all be set by now, since they place the two buttons before the two
    // dividers.
    ToolBar1->arrangeByTag();

    siLang_F_Print_Form5 = new ui::Lang(this, QStringLiteral("siLang_F_Print_Form5"));
    // Each list holds its texts in the order Portuguese, Spanish, English. A new entry must keep
    // that order and give all three, or a component would show a text of the wrong language.
    const struct
    {
        const char *component;
        QStringList caption;
        QStringList hint;
    } textos[] = {
        {"B_Visualiza",
         {"&Visualiza", "&Visualizar", "&Preview"},
         {"Exibir o relatório em vídeo", "Mostrar el informe en pantalla",
          "Show the report on screen"}},
        {"B_Imprime",
         {"&Imprime", "&Imprimir", "&Print"},
         {"Imprimir o relatório", "Imprimir el informe", "Print the report"}},
        {"B_Exportar", {"E&xportar", "E&xportar", "E&xport"}, {"Exportar", "Exportar", "Export"}},
        {"B_Envia",
         {"&Envia", "&Enviar", "&Send"},
         {"Enviar E-mail", "Enviar E-mail", "Send E-mail"}},
        {"B_Sair",
         {"&Sair", "&Salir", "&Exit"},
         {"Fechar a janela", "Cerrar la ventana", "Close the window"}},
    };
    for (const auto &t : textos) {
        siLang_F_Print_Form5->addProperty(QString::fromLatin1(t.component),
                                          QStringLiteral("Caption"), t.caption);
        siLang_F_Print_Form5->addProperty(QString::fromLatin1(t.component), QStringLiteral("Hint"),
                                          t.hint);
    }

    onKeyPress = [this](QObject *, QChar &key) { FormKeyPress(key); };
}

void TF_Print_Form5::FormKeyPress(QChar &key)
{
    framework::handleEnterKey(this, key, framework::EnterKeyRule::MemoKeeps);
}

void TF_Print_Form5::Preview(QObject *, report::Report *Report)
{
    framework::showPreview(Report);
}

// A path where nothing exists yet gives true without a question. For an existing file only an
// explicit Yes gives true; any other way out of the dialog counts as a refusal, and the callers
// then return without writing or reporting.
bool confirmaSobrescrever(const QString &caminho)
{
    if (!QFileInfo::exists(caminho))
        return true;
    return ui::dialogs().message(ui::MessageKind::Warning,
                                 QStringLiteral("O Arquivo informado já existe. \n"
                                                "Deseja sobrescrever o arquivo existente?"),
                                 ui::Buttons::YesNo) == ui::ModalResult::Yes;
}

void TF_Print_Form5::exportar_excel(const db::Query &Q_Registro, const QString &caminho,
                                    int NumeroTotalColunas)
{
    if (!confirmaSobrescrever(caminho))
        return;
    {
        // The inner block ends the wait cursor's life before the success message appears. An
        // exception from the writer also leaves through it, so the cursor object is destroyed and
        // no success is reported.
        ui::WaitCursor wait;
        framework::writeAutomationLayout(Q_Registro, caminho, NumeroTotalColunas);
    }
    ui::showInformation(QStringLiteral("Relatório exportado com sucesso"));
}

void TF_Print_Form5::exportar_excel2(const db::Query &Q_Registro, const QString &caminho)
{
    // Only the writing is guarded. Whatever standard exception it raises, the user sees the same
    // text and the return skips the offer to open the file. Errors raised later, while asking or
    // opening, are not caught here.
    try {
        framework::writeWorkbookLayout(Q_Registro, caminho);
    } catch (const std::exception &) {
        ui::showInformation(QStringLiteral("Erro ao Gerar Arquivo! Por favor verifique se esta "
                                           "instalado o programa: Office ou OpenOffice."));
        return;
    }
    if (ui::ask(QStringLiteral("Exportação concluída! \nDeseja visualizar a planilha?"),
                ui::Buttons::YesNo,
                QStringLiteral(".:: Processo Concluído ::.")) == ui::ModalResult::Yes)
        AbrePlanilha(caminho);
}

void TF_Print_Form5::AbrePlanilha(const QString &caminho)
{
    // A false result from the desktop service becomes a warning, not an exception, so the export
    // itself still counts as done.
    if (!os::desktopFiles().open(caminho))
        ui::showWarning(
            QStringLiteral("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\n"
                           "Verifique se algum destes softwares estão instalado!"),
            QStringLiteral(".:: Advertência ::."));
}

void TF_Print_Form5::exportar_pdf(report::Report *ppRelatorio, const QString &caminho)
{
    // The missing report is rejected first, so the user is never asked to overwrite a file for an
    // export that cannot happen.
    if (!ppRelatorio)
        throw shell::Error(QStringLiteral("Não foi informado o relatório a exportar."));
    if (!confirmaSobrescrever(caminho))
        return;
    {
        ui::WaitCursor wait;
        ppRelatorio->exportPdf(caminho);
    }
    ui::showInformation(QStringLiteral("Relatório exportado com sucesso"));
}

void TF_Print_Form5::exportar_relatorio(const db::Query *Q_Registro, report::Report *ppRelatorio,
                                        int NumeroTotalColunas)
{
    F_RelatorioExportar = ui::createForm<TF_RelatorioExportar>();
    // The smart pointer owns the dialog and destroys it when this function ends, also when an
    // exception leaves showModal.
    std::unique_ptr<TF_RelatorioExportar> dialogo(F_RelatorioExportar);
    // The dialog gets plain pointers and does not get ownership from here. The query and the
    // report must stay alive until the modal call returns.
    dialogo->Q_Registro = Q_Registro;
    dialogo->ppRelatorio = ppRelatorio;
    dialogo->NumeroTotalColunas = NumeroTotalColunas;
    dialogo->showModal();
}
