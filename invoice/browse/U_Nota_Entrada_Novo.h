#pragma once

// The unified incoming-invoice browse: the list of documents with its filters and search, the
// destined-document and Multi-CTe tabs, and the record commands through the header editor.

#include "browseparameters.h"
#include "browsesearch.h"
#include "headereditor.h"

#include <framework/forms/C_EntryGrid2.h>
#include <invoice/printing/printowner.h>
#include <shell/error.h>

#include <QList>
#include <QVariant>

#include <memory>

namespace db {
class DataSource;
class Query;
class UpdateSql;
} // namespace db
namespace browse {
class MapeamentoUnificado;
}
namespace net {
class MiddlewareClient;
}
namespace ui {
class Button;
class CheckBox;
class ComboBox;
class DBLookupComboBox;
class DateEdit;
class Edit;
class GridEditProperties;
struct GridCellStyle;
class GridBandedTableView;
class Label;
class PageControl;
class Panel;
class ProgressBar;
class RichEdit;
class TabSheet;
} // namespace ui

class TF_Nota_Entrada_Novo : public TF_EntryGrid2, public printing::DataSetPrintOwner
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
    // ---- The destined-document desk of "Importação XML" ----
    // Shared by its three parts (U_Nota_Entrada_Novo_desk.cpp).

    /// `Q_ParametrosEDoc`: the company's middleware settings, its CNPJ digits, the NF-e
    /// environment, the state's time zone and the state.
    db::Query *Q_ParametrosEDoc = nullptr;
    /// One ticked row of the destined list, as the commands read it (display texts).
    struct LinhaMarcada
    {
        QString chave, especie, situacao, xml, evento, documento, arquivoXmlInvalido,
            cienciaOperacaoConfirmada;
    };
    /// The rows whose check shows "1", in grid order.
    QList<LinhaMarcada> linhasMarcadas() const;
    /// True when the rows mix NF-e and CT-e.
    static bool misturaEspecies(const QList<LinhaMarcada> &linhas);
    /// The red line of a selection that mixes NF-e and CT-e.
    static QString textoMisturaEspecies();
    /// The result log: one line in the colour and weight, scrolled to, repainted, and the event
    /// loop run once so long runs show their progress.
    void EscreveResultado(const QString &texto, int cor, bool negrito = false);
    /// The company of the desk's commands: the company box's, the session's for "<Todas>".
    QVariant empresaSelecionada() const;
    /// `Q_ParametrosEDoc` re-opened for a company.
    void reabreParametrosEDoc(const QVariant &empresa);

    // The list, its colours, legend, selection, export and the manifest history
    // (U_Nota_Entrada_Novo_destinados.cpp).
    ui::SpeedButton *b_SelecionarTodos = nullptr;
    ui::SpeedButton *b_DesmarcarTodos = nullptr;
    ui::SpeedButton *b_InverterSelecao = nullptr;
    ui::SpeedButton *btnExportaExcel = nullptr;
    ui::Label *lbLegendaPendente = nullptr;
    ui::Label *lbLegendaManifestado = nullptr;
    ui::Label *lbLegendaManifestadoConfirmado = nullptr;
    ui::Label *lbLegendaManifestadoOperacaoNaoRealizada = nullptr;
    ui::Label *lbLegendaXmlBaixado = nullptr;
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void view_ImportacaoXmlCheckPropertiesEditValueChanged();
    void btnExportaExcelClick();
    /// The manifest history of the destined row (or, from the invoice tab, of the document).
    void cxEditRepository1ButtonItem1PropertiesButtonClick(bool abaNotas);
    /// The history button of the "MDe" columns of both tabs (`cxEditRepository1ButtonItem1`).
    ui::GridEditProperties *cxEditRepository1ButtonItem1 = nullptr;
    void view_ImportacaoXmlCustomDrawCell(int registro, ui::GridCellStyle &estilo);
    void view_ImportacaoXmlMdeDescricaoGetCellHint(int registro, QString &dica);
    void view_ImportacaoXmlMdeDescricaoGetProperties(int registro, ui::GridEditProperties *&editor);
    void view_NotasEntradaULTIMO_EVENTOGetProperties(int registro, ui::GridEditProperties *&editor);

    // The middleware, the manifest, the forced download and the manual load
    // (U_Nota_Entrada_Novo_manifesto.cpp).
    ui::SpeedButton *b_mde = nullptr;
    ui::SpeedButton *b_download = nullptr;
    ui::SpeedButton *SpeedButton3 = nullptr;
    ui::ProgressBar *ProgressBar1 = nullptr;
    /// The browse's middleware client, set up by ConectaEDoc.
    std::shared_ptr<net::MiddlewareClient> IdHTTP1;
    QString ServerURL;
    /// `edoc_delimitador` ("|" when empty).
    QString e_delimitador;
    void ConectaEDoc();
    void b_mdeClick();
    void ExecutaManifesto(const QString &especie, const QString &xmlInvalido,
                          const QString &cienciaConfirmada);
    void b_downloadClick();
    void SpeedButton3Click();

    // The import of up to ten documents through the mapping form
    // (U_Nota_Entrada_Novo_importacao.cpp).
    ui::Button *b_importa_nota = nullptr;
    /// The company of the import.
    QVariant codEmpresa;
    void b_importa_notaClick();
    /// One document into the mapping form; a refusal is logged and ends in the silent abort.
    void ImportaXMLDestinado(const QVariant &empresa, const QString &chave,
                             const QString &documento, const QString &especie);
    QString VersaoXML(const QStringList &xml, const QString &especie);
    /// A CT-e of layout 3.00 or 4.00 into the mapping form.
    /// @throw VersaoRecusada for another layout, its text naming the key.
    void CarregaXMLCTe(const QStringList &xml, const QString &especie, const QString &chave,
                       qint64 limiteXml);
    /// The mapping form made for the import's company and state, given the document and the
    /// XML size limit the desk read with it, and read.
    void abreMapeamento(const QStringList &xml, const QString &especie, qint64 limiteXml);
    /// The mapping form of the document being imported (`F_Nota_Entrada_DE_PARA_Produtos_V3_Novo`
    /// holds its window), released when the document is shown or refused.
    std::shared_ptr<browse::MapeamentoUnificado> m_mapeamento;

    /// The refusal of a document's layout; the desk logs its text, the batch writes it on the row.
    class VersaoRecusada : public shell::Error
    {
    public:
        using shell::Error::Error;
    };

    // "Multi CTe"
    db::Query *Q_MultiCTE;
    db::UpdateSql *UpMultiCTE;
    db::DataSource *DS_MultiCTE;
    ui::Label *Label7;
    ui::Label *lbPeriodoMultiCTE;
    ui::DateEdit *cxDataInicialMultiCTE;
    ui::DateEdit *cxDataFinalMultiCTE;
    ui::GridBandedTableView *view_MultiCTE;
    // The batch import of a row and the positioning (U_Nota_Entrada_Novo_multicte.cpp).
    ui::SpeedButton *btnImportarMultiCTE = nullptr;
    ui::SpeedButton *btnPosicinarInconcistencia = nullptr;
    /// "Aguarde, criando nota!", shown centred while a row is imported.
    ui::Panel *pnlGerandoNota = nullptr;
    /// The company's Multi-CTe settings (categories, ledger account, cost object).
    db::Query *Q_ParametroMultiCte = nullptr;
    /// The entry category chosen for the current row.
    double id_categoria_MultiCTe = 0;
    void btnImportarMultiCTEClick();
    /// The headless import of the current row through the mapping form; the number is not used.
    void ImportaMultiCTe(const QVariant &empresa, const QString &chave, const QString &documento);
    /// Writes the text into `CTE_LOG_ERROS` of the current row's table for that protocol: at
    /// once outside a save unit, within the unit inside one.
    void GravaLogErroMultiCTE(int FProtocoloIntegracao, const QString &FMessage);
    /// The exception's text on the current row.
    void NotificarErroMultiCTE(QObject *Sender, std::exception_ptr erro);
    void btnPosicinarInconcistenciaClick();
    void view_MultiCTEDblClick();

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

protected:
    db::Query &printRows() const override { return *Q_Nota_Entrada; }

private:
    std::unique_ptr<browse::NotaEntradaBrowseContext> m_context;
    std::unique_ptr<browse::HeaderEditor> m_header;
    bool vAtivaCadNotaEntrada = true;
    browse::NotaEntradaDataSet *m_data;
    browse::NfeParameters m_nfe;

    void buildSearchPanel();
    void buildNotasEntradaTab();
    void buildImportaXmlTab();
    // Each part of the desk builds its own controls on the tab.
    void buildDestinados();
    /// Every destined row's check set from its ticked state, the current row kept and the grid
    /// held while it runs.
    void marcaDestinados(bool (*marcada)(bool));
    void buildManifesto();
    void buildImportacao();
    void buildMultiCteTab();
    void buildMultiCte();
    /// `PROTOCOLO_INTEGRACAO` of the current Multi-CTe row.
    int protocoloMultiCte() const;
    void setSituationCaptions();
    void setToday();
    browse::SearchRequest searchRequest(ui::DateEdit *inicial, ui::DateEdit *final) const;
    browse::SituationFlags checkedFlags() const;
    bool refuseAllCompanies();
    void updateRecordButtons();
};

// The instance is the shell's F_Nota_Entrada_Novo (shell/U_Library.h).
