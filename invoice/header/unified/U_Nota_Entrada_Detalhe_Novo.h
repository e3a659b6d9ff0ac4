#pragma once

// The unified header editor of an incoming document: every control bound to the browse's row,
// the child datasets, the sub-forms it creates, what it does each time it is shown, the close,
// and the display states by situation with the main tab change.

#include <invoice/header/close/closeroom.h>
#include <invoice/header/context/browseboundcontext.h>
#include <invoice/header/context/headerbase.h>
#include <invoice/header/distribution/distributionroom.h>
#include <invoice/header/divergences/divergencesroom.h>
#include <invoice/header/items/itemsroom.h>
#include <invoice/header/payables/payablesroom.h>

#include <framework/forms/C_DetailGrid2.h>
#include <platform/ui/dialogs.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace browse {
class BrowseContext;
}
namespace db {
class DataSource;
class Field;
class Query;
class UpdateSql;
} // namespace db
namespace ui {
class CheckBox;
class Clock;
class ComboBox;
class DBCheckBox;
class DBDateEdit;
class DBEdit;
class DBLookupComboBox;
class DBMemo;
class DBRadioGroup;
class DBText;
class Edit;
class GridBandedTableView;
struct GridCellStyle;
class GridColumn;
class GridTableView;
class GroupBox;
class Image;
class Label;
class MenuItem;
class PageControl;
class PopupMenu;
class Panel;
class SpeedButton;
class TabSheet;
class Timer;
} // namespace ui

namespace report {
class Report;
}
namespace header {
class TituloPagarHost;
class SubFormSet;
} // namespace header

class TF_Nota_Entrada_Detalhe_Novo : public TF_DetailGrid2,
                                     public virtual header::HeaderBase,
                                     public header::CloseRoom,
                                     public header::ItemsRoom,
                                     public header::PayablesRoom,
                                     public header::DistributionRoom,
                                     public header::DivergencesRoom,
                                     public header::BrowseBoundContext
{
    Q_OBJECT

public:
    /// The controls bind to the browse's `DS_Nota_Entrada`; the header reads the browse only
    /// through browse.
    TF_Nota_Entrada_Detalhe_Novo(QWidget *owner, browse::BrowseContext &browse);
    ~TF_Nota_Entrada_Detalhe_Novo() override;

    void FormCreate();
    void FormShow();
    void FormClose(QObject *Sender, ui::CloseAction &Action);
    void FormDestroy();

    void configuraAbaEnergia();
    void exibePageControlInferior();
    void exibePlacaVeiculo(bool visible);
    /// The party edits on the supplier (Devolucao other than 1) or on the customer (1).
    void HabilitaFornecedorOuCliente(int Devolucao);

    void PageControl1Change(QObject *Sender);
    void ativaDesativaTela(bool status);
    void habilitaDesabilitaCampos() override;
    void habilitaTelaAnalise(bool enable);

    // Routines of the fields, close, divergences and child rows the showing and the tab change
    // call at their places (those in U_Nota_Entrada_Detalhe_Novo_rotinas.cpp are neutral).
    void DBEdit28Exit(QObject *Sender);
    void Edit1Exit();
    void verifica_conta_contabil(double codigo_empenho);
    void alternaCamposTransparentes();
    void exibeConsultaSefaz();
    void exibeHistoricoOrdemCompra();
    void verificaPropriedadeRural();
    bool boletimPedidoCartao();
    void edtParcelaExit();
    void atualizaGridTributacao();
    /// The footer sum of the invoice expenses into valor_total_invoice; above the total, the
    /// error and the focus on the grid.
    void somaInvoices();
    // The document's totals
    /// The items' ICMS ST, freight and import-tax sums into the document, then `Grava` and back
    /// into edit.
    void AtualizaValorNota();
    /// VALOR_TOTAL from the other totals (nothing while v_nf_importacao_cat108); raises, leaving
    /// the total as it was, when the row cannot take it.
    void Valor_Total();
    /// PESO_BRUTO and PESO_LIQUIDO of the document from its items.
    void PesoNota();
    /// "Valor Produtos" entered: refused while a return report is linked, cleared when the
    /// category asks for one.
    void DBEdit7Enter();
    void DBEdit7Exit();
    void DBEdit8Exit();
    void DBEdit9Exit();
    /// The totals panel's events and the import-invoice expenses' footer.
    void wireTotais();
    /// 1 or 2 while "Valor Produtos" refuses typing after its warning (the read-only it had, plus
    /// one).
    int m_produtosRecusados = 0;
    /// The footer check of the invoice expenses is queued.
    bool m_somaInvoicesPendente = false;
    void b_add_ordemClick();
    void b_exclui_ordemClick();
    void btnAdicionaOcClick();
    void btnExcluiOcClick();
    /// The import data of an item of an import category; neutral: checks nothing and never
    /// refuses the post.
    void validaDadosImportacao();

    /// The framework's save of the row; a row holding a move into "F" that the close or the
    /// discharge did not save gets its stored situation back first.
    void Grava() override
    {
        devolveSituacaoGravada();
        TF_DetailGrid2::Grava();
    }
    // Routines the close and the showing call; verificaRegraFinanceira is neutral (the close
    // goes on).
    void verificaRegraFinanceira();
    void b_gera_tributacaoClick();
    void configuraAbaTransporte();

    // Parties of the document: supplier or customer, rural property, the carrier a CT-e
    // proposes, company, requester, carrier, transport modality and reception.
    /// The party edit whose exit resolves the party: the code edit by code, the other by tax id.
    QWidget *ctrl = nullptr;
    void DBEdit1Enter();
    /// Both party edits' exit (Sender: the edit left).
    void DBEdit1Exit(QObject *Sender);
    void DBEdit1Change();
    void carregaFornecedor();
    void carregaCliente();
    /// The supplier chosen among those of the tax id CNPJ: code, state and name (Null on cancel).
    void escolheFornecedorCNPJ(const QString &CNPJ, QVariant &codigo, QVariant &uf, QVariant &nome);
    void b_fornecedorClick();
    void verificaPropriedadeRuralFornecedor();
    void verificaPropriedadeRuralCliente();
    void habilitaPropriedadeRural(bool visible);
    /// The carrier of the party of a CT-e: the one whose entity is the party's ID_ENTIDADE.
    void sugereTransportadora();
    void DBEdit5Exit();
    void DBEdit11Exit();
    void DBEdit13Exit();
    void DBEdit17Exit();
    void DBEdit16Exit();
    void b_solicitanteClick();
    void b_transportadoraClick();
    void b_modalidadeClick();
    void b_empresaClick();
    void b_moedaClick();
    /// The open commission or freight settlement entries of the document's supplier.
    void b_comissaoentidadeClick();
    void DBE_ComissaoEntidadeExit();

    // Category and document fields: model, series, access key, currency, rural property,
    // freight cities, dates.
    /// The category's complement flag (NOTA_COMPLEMENTO of the row holds the origin's number).
    int vCategoriaNotaComplemento = 0;
    /// Whether the tax-authority query of the typed key is offered (a new document of a company
    /// that checks keys).
    bool vConsultaChaveVisivel = false;
    void b_categoriaClick();
    void DBEdtModeloDocumentoExit();
    void DBEdit3Exit();
    void DBEdit_ChaveAcessoNFeExit();
    void DBEdit31Exit();
    void DBEdit32Exit();
    void DBEdit19Exit();
    void DBEdit22Exit();
    void b_propriedadeClick();
    void b_NF_OrigemClick();
    /// The city lookup of a freight edit (DBEdit19 origin, DBEdit22 destination).
    void cidadeFreteClick(ui::DBEdit *edit);
    void ExibeChaveAcesso();
    bool consultaChaveSefazAtiva();
    bool novaDevolucaoFinanceira();

    // Tax-authority checks: the typed key against the XML document service, the fiscal
    // middleware's synchronisation of destined documents, the result label and its timer.
    /// The result icons beside the key (hidden at first).
    ui::SpeedButton *SBResultadoSefazOk = nullptr;
    ui::SpeedButton *SBResultadoSefazErro = nullptr;
    /// The middleware's address, as ConfiguraCookieEDoc last prepared it.
    QString ServerURL;
    /// Hides the result, then the synchronisation (which checks again).
    void SBConsultaSEFAZClick();
    /// Hides the result, then the check (which may synchronise).
    void SBSinconizaSEFAZClick();
    /// Reads `Q_ParametrosEDoc` into ServerURL and the cookie of the middleware's requests.
    /// @throw shell::Error after the last missing setting's label: nothing is sent then.
    void ConfiguraCookieEDoc();
    /// The key of the document's row against the destined documents the service knows.
    void ConsultaSituacaoSefaz();
    /// The middleware's synchronisation, then the check again when the reply asks for it.
    void SincronizaSefaz();
    /// Clears the result label (the icons stay).
    void TimerSefazTimer();
    QString retornaSituacaoNfe(double sequencial_nota) override;
    /// TimerSefaz counts and the pauses wait on clock (tests); nullptr: real time.
    void setClock(ui::Clock *clock);

private:
    void wireSefaz();
    /// Both icons and the label hidden, the label emptied.
    void limpaResultadoSefaz();
    void resultadoSefaz(const QString &texto, int cor);
    ui::Clock *m_clock = nullptr;
    /// The middleware's cookie line (holds its login: never logged nor shown).
    QByteArray m_cookieEDoc;

public:
    // header::HeaderContext
    ui::Form *headerForm() override { return this; }
    const header::GenerationPolicy &policy() const override;
    ui::DBEdit *noteDiscountEdit() override { return DBEdit8; }
    bool itemsTabVisible() override;
    void gravaDocumento() override;
    void reabreItens() override;

    /// The forms created by FormCreate (null before it and after FormDestroy).
    header::SubFormSet *subForms() const override { return m_subForms.get(); }

private:
    void buildToolBar();
    void buildTopLeft();
    void buildTopRight();
    void buildItensTab();
    void buildImpostosTab();
    void buildFreteTab();
    void buildCustoTab();
    void buildOtherTabs();
    void buildConferenciaTab();
    void buildLowerPageControl();
    void buildBottom();
    void createDataSets();
    void wirePartes();
    void wireCategoria();
    void bloqueiaTransporte();
    void liberaTransporte();

    /// A new document's first field that can take the focus (category, party, number...).
    void focaPrimeiroCampoNovo();
    void showStepsOfCategory();
    void applyCostSystemDate();
    void applyDocumentEditConfiguration();
    void applyCountryCaptions();
    void applyCommissionPanels();
    /// The requester of a purchase approved by workflow, asked for when the category requires
    /// neither purchase orders nor an expense contract.
    void applyRequesterPanel();
    /// The divergence and protocol commands (and the close button, withClose) by situation.
    void applyButtonsOfSituation(bool withClose);
    /// A lookup button with no search behind it is never offered.
    void withdrawLookupsWithoutSearch();
    void applyImportedDocumentLocks(bool status);
    /// The reception grid's bands: the outgoing note's with an occurrence bulletin on the
    /// conference tab, the complement's and return's otherwise.
    void layRecepcaoFisica(bool comBoletim);
    /// A category of material reception counts pieces, not weights: the quantity columns of the
    /// note, reception, complement, return and difference go, their weight columns read
    /// "Quantidade".
    bool vRecepcaoMaterial = false;
    void colunasRecepcaoMaterial();
    bool costSystemApplies() const;
    /// A configuration column as the showing read it (0 when empty).
    int configInt(const char *coluna) const;
    /// "Data_Sistema_Custo_NE" as the showing read it.
    QVariant inicioSistemaCusto() const;

    /// The configuration row read by the showing.
    QVariantMap m_configuracao;
    std::unique_ptr<header::SubFormSet> m_subForms;

    // --- The tax tab: tax lines, other taxes, their regeneration, the items' reprocessing ---
public:
    /// "Processar" of the CFOP panel.
    ui::SpeedButton *b_gera_tributacao = nullptr;
    /// "Adiciona" of the tax lines in the form's pop-up menu (MenuItem11 deletes).
    ui::MenuItem *MenuItem1 = nullptr;
    /// Tax lines: add by hand (b_adiciona_tributacao, MenuItem1), delete (b_exclui_tributacao,
    /// MenuItem11), and what the grid's data change and cell click do.
    void b_adiciona_tributacaoClick();
    void b_exclui_tributacaoClick();
    void ds_grid_tributacaoDataChange();
    void view_TributacaoCellClick();
    void Q_Grid_TributacaoAfterInsert(db::Query &q);
    /// Refuses a CFOP box text that is not a number ("Natureza de Operação inválida!").
    void Q_Grid_TributacaoBeforePost(db::Query &q);
    /// Other taxes: add (b_add_tributacao), change, delete.
    void b_add_tributacaoClick();
    void b_modifica_tributacaoClick();
    void b_del_tributacaoClick();
    void Q_Outra_TributacaoAfterInsert(db::Query &q);
    void Q_Outra_TributacaoAfterScroll(db::Query &q);
    /// The five checks of an other tax; a refusal aborts with the row in edit.
    void Q_Outra_TributacaoBeforePost(db::Query &q);
    /// Regenerates the automatic lines inside the editor's save unit.
    void Q_Outra_TributacaoAfterPost(db::Query &q);
    /// False (after its message) when a withheld tax that makes payables has no parameters for
    /// the document's company.
    bool Valida_GeracaoTitPagar_ImpostosRetidos(double sequencial_nota_entrada);
    /// After a change of the products total, discount or accessory expenses: the items' shares
    /// and ICMS again and "Processar", all in one unit.
    void RecalculaImpostoItens();

private:
    void wireTributacaoTab();
    /// The country code of the document's company.
    QVariant codigoPaisEmpresa();

public:
    // Payment protocol
    /// The payment protocol of the document's payable titles (also `Protocolo1`): the warning
    /// "Não existe Protocolo a ser impresso!" without titles, else `ppProtocolo` in the preview;
    /// `Q_Protocolo` is closed afterwards, also when the preview fails.
    void btnProtocoloClick();
    /// The document and title number masks of the company's country.
    void ppProtocoloBeforePrint();
    /// The separator, the seller and the bank region of one title's block.
    void ppDetailBand1BeforePrint(bool &print);
    /// Built on the first print (A4, one block per title over `Q_Protocolo`).
    report::Report *ppProtocolo = nullptr;

private:
    void buildProtocolo();
    struct Protocolo;
    // shared: the destructor lives where the struct is unknown
    std::shared_ptr<Protocolo> m_protocolo;
};

extern TF_Nota_Entrada_Detalhe_Novo *F_Nota_Entrada_Detalhe_Novo;
