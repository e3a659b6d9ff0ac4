/*
 * Lets the user pick a format and a path, then hands either the rows or the report to the export
 * services in F_Print_Form5. The dialog runs on a services instance of its own: FormCreate puts it
 * in that global and FormDestroy puts the earlier one back. Dialogs of this kind that overlap must
 * therefore be destroyed in the reverse order of their creation.
 */
#include <framework/reports/U_RelatorioExportar.h>

#include <framework/reports/C_Print_Form5.h>

#include <platform/ui/combobox.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/edit.h>
#include <platform/ui/label.h>
#include <platform/ui/speedbutton.h>

#include <QFileInfo>

TF_RelatorioExportar *F_RelatorioExportar = nullptr;

TF_RelatorioExportar::TF_RelatorioExportar(QWidget *owner)
    : TF_Consult_Form5(owner, QStringLiteral("F_RelatorioExportar"))
{
    setCaption(QStringLiteral("Exportar"));
    resize(460, 150);
    B_Localiza->setCaption(QStringLiteral("&Salvar"));
    B_Localiza->setHint(QStringLiteral("Salvar"));
    b_detalhe->setVisible(false);
    b_imprime->setVisible(false);
    Label1 = new ui::Label(this, QStringLiteral("Label1"), QStringLiteral("Formato"));
    Label1->setGeometry(8, 60, 60, 16);
    cxComboFormaExportar = new ui::ComboBox(this, QStringLiteral("cxComboFormaExportar"));
    cxComboFormaExportar->setGeometry(70, 58, 120, 22);
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    Label2 = new ui::Label(this, QStringLiteral("Label2"), QStringLiteral("Caminho"));
    Label2->setGeometry(8, 92, 60, 16);
    caminho = new ui::Edit(this, QStringLiteral("caminho"));
    caminho->setGeometry(70, 90, 340, 21);
    b_arquivo = new ui::SpeedButton(this, QStringLiteral("b_arquivo"), QStringLiteral("..."));
    b_arquivo->setGeometry(414, 90, 24, 21);

    b_arquivo->onClick = [this] { b_arquivoClick(); };
}

TF_RelatorioExportar::~TF_RelatorioExportar()
{
    // Called in this destructor because a virtual call made from a base destructor would no longer
    // reach this class's FormDestroy.
    runDestroy();
    if (F_RelatorioExportar == this)
        F_RelatorioExportar = nullptr;
}

void TF_RelatorioExportar::FormCreate()
{
    TF_Consult_Form5::FormCreate();
    m_anterior = F_Print_Form5;
    m_servicos = ui::createForm<TF_Print_Form5>();
    // The global changes only after the creation has succeeded, so an exception there leaves the
    // earlier instance in place.
    F_Print_Form5 = m_servicos;
}

void TF_RelatorioExportar::FormDestroy()
{
    TF_Consult_Form5::FormDestroy();
    // Null means that no instance was created or that it is already gone; restoring m_anterior
    // then could overwrite a global this dialog does not hold.
    if (!m_servicos)
        return;
    delete m_servicos;
    m_servicos = nullptr;
    F_Print_Form5 = m_anterior;
}

void TF_RelatorioExportar::FormShow()
{
    TF_Consult_Form5::FormShow();
    cxComboFormaExportar->setCurrentIndex(0);
}

void TF_RelatorioExportar::b_arquivoClick()
{
    const QString escolhido = ui::dialogs().saveFileName(
        QStringLiteral("Salvar"), QStringLiteral("Planilha (*.xlsx);;Todos (*)"));
    // An empty name keeps the path already typed. Otherwise "vendas" becomes "vendas.xlsx", while
    // "vendas.xls" stays as it is.
    if (escolhido.isEmpty())
        return;
    // The save dialog's default extension.
    caminho->setText(QFileInfo(escolhido).suffix().isEmpty() ? escolhido + QStringLiteral(".xlsx")
                                                             : escolhido);
}

void TF_RelatorioExportar::B_LocalizaClick()
{
    TF_Consult_Form5::B_LocalizaClick();
    const QString destino = caminho->text();
    if (destino.isEmpty()) {
        ui::showInformation(QStringLiteral(
            "Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"));
        caminho->setFocus();
        return;
    }
    // Compared by item text, so this literal and the entry added in the constructor must change
    // together.
    if (cxComboFormaExportar->currentText() == QLatin1String("PDF"))
        F_Print_Form5->exportar_pdf(ppRelatorio, destino + QStringLiteral(".pdf"));
    else if (Q_Registro)
        F_Print_Form5->exportar_excel2(*Q_Registro, destino);
}
