#pragma once

#include "toolbarform.h"

class TF_Print_Form5;
namespace db {
class Query;
}
namespace ui {
class ComboBox;
class Edit;
class Label;
} // namespace ui

/// The export dialog of a report: the rows to an XLSX file or the report to a PDF file, at the
/// path the user gives (caption "Exportar"). "&Salvar" exports and the dialog stays open.
class TF_RelatorioExportar : public framework::ToolBarForm
{
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget *owner = nullptr);
    ~TF_RelatorioExportar() override;

    ui::SpeedButton *B_Localiza;
    ui::SpeedButton *b_detalhe;
    ui::SpeedButton *b_imprime;
    ui::SpeedButton *B_Sair;
    ui::Label *Label1;
    ui::ComboBox *cxComboFormaExportar;
    ui::Label *Label2;
    ui::Edit *caminho;
    ui::SpeedButton *b_arquivo;

    // Set by the caller.
    const db::Query *Q_Registro = nullptr;
    QObject *ppRelatorio = nullptr;
    int NumeroTotalColunas = 0;

    void FormCreate();
    void FormShow();
    void FormDestroy();
    void b_arquivoClick();
    void B_LocalizaClick();

private:
    TF_Print_Form5 *m_anterior = nullptr;
};

extern TF_RelatorioExportar *F_RelatorioExportar;
