#pragma once

// The unified incoming-invoice browse: the list of documents with its filters and search, the
// destined-document and Multi-CTe tabs, and the record commands through the header editor.

#include "browseparameters.h"
#include "browsesearch.h"
#include "headereditor.h"

#include <framework/forms/C_EntryGrid2.h>

namespace db {
class DataSource;
class Query;
class UpdateSql;
} // namespace db
namespace ui {
class Button;
class CheckBox;
class ComboBox;
class DBLookupComboBox;
class DateEdit;
class Edit;
class GridBandedTableView;
class Label;
class PageControl;
class Panel;
class RichEdit;
class TabSheet;
} // namespace ui

class TF_Nota_Entrada_Novo : public TF_EntryGrid2
{
    Q_OBJECT

public:
    explicit TF_Nota_Entrada_Novo(QWidget *owner = nullptr);
    ~TF_Nota_Entrada_Novo() override;

    // "Notas de Entrada"
    db::Query *Q_Nota_Entrada;
    db::UpdateSql *Upd_Nota_Entrada;
    db::DataSource *DS_Nota_Entrada;
    db::Query *Q_Empresa;
    db::DataSource *DSEmpresa;
    ui::Panel *Panel1;
    ui::DBLookupComboBox *Combo_Empresa;
    ui::ComboBox *ComboCampo;
    ui::ComboBox *ComboOperador;
    ui::Edit *Word_Search;
    ui::Label *lbEmitente;
    ui::SpeedButton *btnPesquisaEmitente;
    ui::Button *btnLocaliza;
    ui::SpeedButton *B_Localiza;
    ui::PageControl *pgPrincipal;
    ui::TabSheet *tsNotasEntrada;
    ui::TabSheet *tsImportacaoXML;
    ui::TabSheet *tsMultiCte;
    ui::Label *Label4;
    ui::DateEdit *DataInicialEd;
    ui::DateEdit *DataFinalEd;
    ui::CheckBox *CkbAbertas;
    ui::CheckBox *CkbAdvertencia;
    ui::CheckBox *CkbDivergentes;
    ui::CheckBox *CkbCanceladas;
    ui::CheckBox *CkbDenegadas;
    ui::CheckBox *ChkAgAnalise;
    ui::CheckBox *ChkAnalisado;
    ui::CheckBox *CkbFechadas;
    ui::GridBandedTableView *view_NotasEntrada;
    ui::SpeedButton *btn_ExportaExcelNotaEntrada;
    /// The pop-up menu's "Importa XML": runs the search as btnLocaliza does.
    ui::MenuItem *ImportaXML1;
    // "Importação XML"
    db::Query *Q_ImportaXML;
    db::UpdateSql *UpImportaXML;
    db::DataSource *DS_ImportaXML;
    ui::Label *Label6;
    ui::DateEdit *cxDataInicial;
    ui::DateEdit *cxDataFinal;
    ui::GridBandedTableView *view_ImportacaoXml;
    ui::RichEdit *redtResultado;
    // "Multi CTe"
    db::Query *Q_MultiCTE;
    db::UpdateSql *UpMultiCTE;
    db::DataSource *DS_MultiCTE;
    ui::Label *Label7;
    ui::Label *lbPeriodoMultiCTE;
    ui::DateEdit *cxDataInicialMultiCTE;
    ui::DateEdit *cxDataFinalMultiCTE;
    ui::GridBandedTableView *view_MultiCTE;

    // Read by the header editor and the import forms.
    QString vFluxoEntrada;
    bool v_AprovacaoTituloPagar = false;
    int utiliza_nfe = 0;
    int tipo_ambiente = 0;
    int tipo_emissor = 0;
    QString vCalculoFaturamento;
    bool telaChamadaNotaEntrada = false;
    QString SQLOriginalNotaEntrada;
    QString SQLOriginalImportaXML;
    QString SQLOriginalMultiCTE;
    /// The instalment an import chose for a document with an expense contract.
    QVariant v_numero_titulo;

    browse::NotaEntradaDataSet &dataSet() const { return *m_data; }

    void FormCreate() override;
    void FormShow() override;
    void FormDestroy() override;
    void B_NovoClick();
    void B_AlteraClick() override;
    void B_ExcluiClick() override;
    void view_NotasEntradaDblClick();
    void Combo_EmpresaCloseUp();
    void pgPrincipalChange();
    void btnLocalizaClick(QObject *Sender);
    void ComboCampoCloseUp();
    void btnPesquisaEmitenteClick();
    void btn_ExportaExcelNotaEntradaClick();
    void Word_SearchChange();
    void Word_SearchExit();
    /// Enter runs the search (the form's Enter then moves on, as for every control).
    void Word_SearchKeyDown(int key);
    /// Cancels the current document (no control offers it; see cancelaNota).
    void b_cancela_notaClick();

private:
    std::unique_ptr<browse::NotaEntradaBrowseContext> m_context;
    std::unique_ptr<browse::HeaderEditor> m_header;
    bool vAtivaCadNotaEntrada = true;
    browse::NotaEntradaDataSet *m_data;
    browse::NfeParameters m_nfe;

    void buildSearchPanel();
    void buildNotasEntradaTab();
    void buildImportaXmlTab();
    void buildMultiCteTab();
    void setSituationCaptions();
    void setToday();
    browse::SearchRequest searchRequest(ui::DateEdit *inicial, ui::DateEdit *final) const;
    browse::SituationFlags checkedFlags() const;
    bool refuseAllCompanies();
    void updateRecordButtons();
};

// The instance is the shell's F_Nota_Entrada_Novo (shell/U_Library.h).
