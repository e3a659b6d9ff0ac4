#pragma once

// The classic incoming-invoice browse: the list with company, entry-date and situation filters,
// and the record commands through the classic header editor.

#include "browseparameters.h"
#include "headereditor.h"
#include "notaentradadataset.h"

#include <framework/forms/C_EntryGrid2.h>
#include <invoice/printing/printowner.h>

namespace db {
class DataSource;
class Query;
class UpdateSql;
} // namespace db
namespace ui {
class CheckBox;
class DBGrid;
class DBLookupComboBox;
class GridColumn;
class DateEdit;
class Label;
class Panel;
} // namespace ui

class TF_Nota_Entrada : public TF_EntryGrid2, public printing::DataSetPrintOwner
{
    Q_OBJECT

public:
    explicit TF_Nota_Entrada(QWidget *owner = nullptr);
    ~TF_Nota_Entrada() override;

    db::Query *Q_Nota_Entrada;
    db::UpdateSql *Upd_Nota_Entrada;
    db::DataSource *DS_Nota_Entrada;
    db::Query *Q_Empresa;
    db::DataSource *DSEmpresa;
    ui::Panel *Panel1;
    ui::DBLookupComboBox *Combo_Empresa;
    ui::CheckBox *CheckBox6;
    ui::DateEdit *DataInicialEd;
    ui::DateEdit *DataFinalEd;
    ui::CheckBox *CkbAbertas;
    ui::CheckBox *CkbAdvertencia;
    ui::CheckBox *CkbDivergentes;
    ui::CheckBox *CkbCanceladas;
    ui::CheckBox *CkbDenegadas;
    ui::CheckBox *CkbFechadas;
    ui::SpeedButton *b_executa;
    ui::Label *Label5;
    ui::MenuItem *ExecutaConsulta1;
    ui::DBGrid *DBGrid1;

    QString vFluxoEntrada;
    bool v_AprovacaoTituloPagar = false;
    int utiliza_nfe = 0;
    int tipo_ambiente = 0;
    int tipo_emissor = 0;
    QString vCalculoFaturamento;
    bool telaChamadaNotaEntrada = false;

    /// The rural property of the last confirmed pre-print dialog; 0 for none.
    double id_propriedade = 0;

    browse::NotaEntradaDataSet &dataSet() const { return *m_data; }

    /// The print owner: the document list and its property.
    double printProperty() const override { return id_propriedade; }

    void FormCreate() override;
    void FormShow() override;
    void FormDestroy() override;
    void B_NovoClick();
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void Combo_EmpresaCloseUp();
    void CheckBox6Click();
    void b_executaClick();
    void DBGrid1TitleClick(ui::GridColumn *Column);
    void b_cancela_notaClick();

    /// The company box lists only the session's company (`EmpresaAtual`, bound), through every
    /// later showing too; the showing runs again and the list is read for that company.
    void restringeEmpresaAtual();
    /// Makes the list stand on invoice sequencial; a list read before the invoice was written is
    /// read again with its filters. False when the invoice is still not listed.
    bool posicionaNota(double sequencial);

protected:
    db::Query &printRows() const override { return *Q_Nota_Entrada; }

private:
    std::unique_ptr<browse::NotaEntradaBrowseContext> m_context;
    std::unique_ptr<browse::HeaderEditor> m_header;
    bool vAtivaCadNotaEntrada = true;
    browse::NotaEntradaDataSet *m_data;
    browse::NfeParameters m_nfe;

    void buildFilterPanel();
};

// The instance is the shell's F_Nota_Entrada (shell/U_Library.h).
