#pragma once

#include <framework/forms/C_Consult_Form5.h>

class TF_Print_Form5;
namespace db {
class Query;
}
namespace report {
class Report;
}
namespace ui {
class ComboBox;
class Edit;
class Label;
} // namespace ui

/// The export dialog of a report: the rows to an XLSX file or the report to a PDF file, at the
/// path the user gives (caption "Exportar"). "&Salvar" exports and the dialog stays open.
class TF_RelatorioExportar : public TF_Consult_Form5
{
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget *owner = nullptr);
    ~TF_RelatorioExportar() override;

    ui::Label *Label1;
    ui::ComboBox *cxComboFormaExportar;
    ui::Label *Label2;
    ui::Edit *caminho;
    ui::SpeedButton *b_arquivo;

    // Set by the caller.
    const db::Query *Q_Registro = nullptr;
    report::Report *ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;

    void FormCreate() override;
    void FormShow() override;
    void FormDestroy() override;
    void b_arquivoClick();
    /// "&Salvar".
    void B_LocalizaClick() override;

private:
    /// The export services this dialog created, and the instance they stand in for meanwhile.
    TF_Print_Form5 *m_servicos = nullptr;
    TF_Print_Form5 *m_anterior = nullptr;
};

extern TF_RelatorioExportar *F_RelatorioExportar;
