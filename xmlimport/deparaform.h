#pragma once

// The current-layout mapping form of the XML import, both generations over one implementation:
// the supplier's items ("DE") beside the firm's codes ("PARA"), the payables, the referenced
// documents, the cost distribution and the purchase orders, all in memory until the save.

#include "errorsink.h"
#include "leiturasmotor.h"
#include "motormapeamento.h"

#include <framework/forms/C_DetailGrid5.h>
#include <invoice/browse/generation.h>

#include <platform/db/database.h>
#include <platform/xml/document.h>

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <map>
#include <optional>

namespace db {
class DataSource;
class Query;
} // namespace db
namespace xml {
class Document;
class Node;
} // namespace xml
namespace ui {
class DateEdit;
class Edit;
class GridBandedTableView;
class GridColumn;
class GridEditProperties;
class GridTableView;
class GroupBox;
class Label;
class Memo;
class MenuItem;
class Panel;
class PopupMenu;
class SpeedButton;
struct GridCellStyle;
} // namespace ui

namespace xmlimport {

class ConsultasMaterial;
struct PoliticaMaterial;
struct Gravacao;
struct PoliticaGrade;
struct PoliticaTitulos;

/// The generation of a mapping form: the classic import dialog's, or the unified flow's.
using Geracao = browse::Generation;

/// A grid of a region the form keeps hidden until a document or a category asks for it: made the
/// first time it is asked for or its region is shown, so that a form that never shows the region
/// never builds the grid.
class GradeSobDemanda : public QObject
{
public:
    GradeSobDemanda(QWidget *regiao, std::function<ui::GridTableView *()> constroi);
    /// The grid, made now when it was not yet.
    ui::GridTableView *grade();
    bool construida() const { return m_grade != nullptr; }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QWidget *m_regiao;
    std::function<ui::GridTableView *()> m_constroi;
    ui::GridTableView *m_grade = nullptr;
};

/// The numbers of the column lookups (`PesquisaColuna`).
enum ColunaPesquisa {
    PesquisaMaterial = 0,
    PesquisaCfop = 1,
    PesquisaIcms = 2,
    PesquisaIpi = 3,
    PesquisaPisCofins = 4,
    PesquisaAlmoxarifado = 5,
    PesquisaFornecedorTitulo = 6,
    PesquisaUnidade = 7,
    PesquisaContaContabil = 8,
    PesquisaObjetoCusto = 9,
    PesquisaNotaRemessa = 10,
};

/// One column lookup: its statement, values and default search field (1-based).
struct Pesquisa
{
    QString sql;
    db::Binds valores;
    int campoPadrao = 2;
};

/// What a column lookup reads of its form, given as values so the statements can be built and
/// checked without a screen.
struct ContextoPesquisa
{
    Geracao geracao = Geracao::Classic;
    /// "NFe" or "CTe".
    QString tipoDocumento;
    QVariant empresa;
    QVariant fornecedor;
    QString cnpjEmitente;
    /// The current row's `ProdutoPara`, the distribution row's `CodigoContaContabil`.
    QVariant material;
    QVariant contaContabil;
    /// The lines of the order memo that are not blank.
    QStringList ordens;
    /// The restricted CFOP list (filled by the CFOP rule just before the CFOP lookup) and the
    /// values its statement binds.
    bool existeRegraNFE = false;
    bool existeRegraCTE = false;
    QString sqlRegraCFOPNFE;
    QString sqlRegraCFOPCTE;
    db::Binds valoresRegraCFOP;
};

/// The document an import reads: the bytes as they came, else the text (decoded already: its
/// declaration is not read again). One over the import's size is refused before it is parsed, an
/// NF-e of more items than its layout allows after. The size limit is read on database unless
/// the opener hands the one it read.
/// @throw shell::Error over a limit, xml::Error when it is not well formed
xml::Document documentoDaImportacao(db::Database &database, const QString &texto,
                                    const QByteArray &bytes = {},
                                    std::optional<qint64> limite = std::nullopt);

/// The lookup of column numero; nullopt outside 0 to 10. The CFOP lookup reads the supplier's and
/// the company's state first, on database. @throw db::Error
std::optional<Pesquisa> pesquisaDaColuna(int numero, const ContextoPesquisa &contexto,
                                         db::Database &database);

/// A CT-e item just written, as its component is learned: the name of the merged item's own
/// first row and the values the item row took.
struct ItemCteGravado
{
    QString descricao;
    double material = 0;
    QString unidade;
    QString cstIcms;
    double aliquotaIcms = 0;
    QString cstIpi;
    double aliquotaIpi = 0;
    QString cstPisCofins;
    double aliquotaPis = 0;
    double aliquotaCofins = 0;
};

class DeParaForm : public TF_DetailGrid5
{
    Q_OBJECT
    Q_PROPERTY(QString UrlWebService READ UrlWebService WRITE SetUrlWebService)
    Q_PROPERTY(QString UsuarioInvoice READ UsuarioInvoice WRITE SetUsuarioInvoice)
    Q_PROPERTY(QString SenhaInvoice READ SenhaInvoice WRITE SetSenhaInvoice)
    Q_PROPERTY(QString ChaveNFe READ ChaveNFe WRITE SetChaveNFe)
    Q_PROPERTY(QVariant SeqCategoriaEntrada READ SeqCategoriaEntrada WRITE SetSeqCategoriaEntrada)

public:
    Geracao geracao() const { return m_geracao; }

    // Published properties: each write only stores the value.
    QString UrlWebService() const { return FUrlWebService; }
    void SetUrlWebService(const QString &v) { FUrlWebService = v; }
    QString UsuarioInvoice() const { return FUsuarioInvoice; }
    void SetUsuarioInvoice(const QString &v) { FUsuarioInvoice = v; }
    QString SenhaInvoice() const { return FSenhaInvoice; }
    void SetSenhaInvoice(const QString &v) { FSenhaInvoice = v; }
    QString ChaveNFe() const { return FChaveNFe; }
    void SetChaveNFe(const QString &v) { FChaveNFe = v; }
    QVariant SeqCategoriaEntrada() const { return FSeqCategoriaEntrada; }
    void SetSeqCategoriaEntrada(const QVariant &v) { FSeqCategoriaEntrada = v; }

    // Public fields.
    /// The emitter's CNPJ, or its CPF when it has none.
    QString CNPJEmitente;
    /// The supplier, set by the import dialog or by the loader.
    double codigo_fornecedor = 0;
    /// The company the lookups are for (classic: the import dialog's; unified: `CodigoEmpresa`).
    QVariant codEmpresa;

    /// The document text the creator puts in (the published `XMLDocument1`'s lines).
    QString XMLDocument1;

    /// The column lookup numero (0 to 10): the chosen code as text, "" when the user cancels or
    /// the number is outside the range. @throw db::Error
    QString PesquisaColuna(int numero);
    /// Runs sql on the shared lookup dialog: column 1 of the chosen row as text, "" on Cancel.
    QString PesquisaCodigo(const QString &sql, const db::Binds &valores, int campoPadrao);
    /// Prepares the restricted CFOP list before the CFOP lookup and the CFOP check (by default
    /// `montaRegraCFOP`).
    std::function<void()> defineRegraCFOP;

    /// The show-time set-up (base show, formats, kind, grid height, title panel, memory tables
    /// emptied, parameters), the loader, then sort, `Confere` and focus.
    void FormShow();
    /// What every load starts with: the category cleared, the document kind set (its grid
    /// height, the title panel), the category and warehouse queries closed, the memory tables
    /// emptied, the company's materials parameters read.
    void preparaCarga();
    /// A whole load: preparaCarga, the document kind into the import context, the loader, the
    /// rows sorted, then the field checks on (Confere).
    void carregaEOrdena();
    /// The kind of the document being shown ("NFe" or "CTe"), as each generation knows it.
    virtual QString tipoDocumento() const = 0;

    /// Where the form's refusals go (shown or raised by the generation's policy).
    ErrorSink sink() const { return ErrorSink(modoRecusa()); }
    /// Loads the document's header, payables and referenced documents; empty when no loader is set.
    std::function<void()> carregaDocumento;
    /// `VALOR`, `VALOR_ABERTO` and `RESSARCIMENTO_ABERTO` displayed with ",0.00" (carganfe.cpp).
    void Q_Titulo_AdiantamentoAfterOpen();
    /// The sum of `Valor` over the advance rows of `RxMTitulos` (carganfe.cpp).
    double TotalAdiantamentos();

    // The parsed document's values (the loader fills them).
    QString ChaveAcessoNFe, DataEmissao, NumeroNota, Serie, Especie;
    QString ValorTotal, TotalProdutos, Descontos, DespesasAcessorias, ValorFrete, SubstituicaoICMS,
        ValorIPINota, valorServico;
    /// The document's ICMS base and value (NF-e `ICMSTot`; empty when the document gives none).
    QString BaseICMSNota, ValorICMSNota;
    QString PesoBruto, PesoLiquido, EspVol, PlacaTransporte, UFTransportadora;
    QString cMunicipioOrigem, cMunicipioDestino, UFIni, UFFim;
    QString DupValor, DupDataVenc, GValorIPI, TipoAmbiente;
    double codFornec = 0;
    double IdEntidade = 0;
    QString UF;
    /// The document `ExecutaWS` bound (the loader reads it).
    xml::Document DocXML;
    // Unified: what the loader reads of the emitter and the company, and the document total.
    double codFornecNf = 0;
    int NaturezaEstabelecimento = 0;
    int EnquadramentoCliente = 0;
    int EnquadramentoFornecedor = 0;
    QString NaturezaEstabelecimentoDescricao, EnquadramentoClienteDescricao,
        EnquadramentoFornecedorDescricao;
    QString UfDestinatario;
    double nValotTotalNF = 0;
    bool Confere = false;
    bool ExisteRegraNFE = false;
    bool ExisteRegraCTE = false;
    QString SQLRegraCFOPNFE, SQLRegraCFOPCTE;
    /// The first digit the restricted list's statement binds (:digito_cfop).
    QString DigitoRegraCFOP;

    // Memory tables and their sources.
    db::Query *RxMemoryData = nullptr;
    db::Query *RxMemoryDataAux = nullptr;
    db::Query *RxMTitulos = nullptr;
    db::Query *RxMemoryDocRelacionados = nullptr;
    db::Query *RxMDistribuicaoCusto = nullptr;
    db::Query *RxMDistribuicaoCustoAux = nullptr;
    db::Query *RxMemoryOrdemCompra = nullptr;
    db::Query *RxMemoryBO = nullptr;
    db::Query *RxMemoryOcAnimais = nullptr;
    db::DataSource *DataSource = nullptr;
    db::DataSource *Ds_Titulos = nullptr;
    db::DataSource *DS_DocRelacionados = nullptr;
    db::DataSource *DS_DistribuicaoCusto = nullptr;
    db::DataSource *DS_OrdemCompra = nullptr;

    // Queries of the show.
    db::Query *Q_FormatoST = nullptr;
    /// The list of the "Formato" column.
    db::DataSource *DS_FormatoST = nullptr;
    db::Query *Q_ParametrosMateriais = nullptr;
    db::Query *q_CategoriaEntrada = nullptr;
    /// An integer column of the category read by leCategoria; 0 when none is read or the column
    /// is missing.
    int flagCategoria(const char *campo) const;
    db::Query *Q_Almoxarifado = nullptr;
    /// Unified: the supplier's open advances (none in the classic form).
    db::Query *Q_Titulo_Adiantamento = nullptr;
    db::DataSource *DS_Titulo_Adiantamento = nullptr;
    // ---- The CT-e loader's queries (cargacte.cpp) ----
    /// The carrier's instalment rule for `codFornec` and the category accepted so far.
    db::Query *Q_VerificaTransportadora = nullptr;
    /// The company's electronic document of a key the CT-e refers to.
    db::Query *Q_BuscaNfe = nullptr;
    // ---- end of the CT-e loader's queries ----

    // Header controls.
    ui::Panel *pCabecalho = nullptr;
    ui::Label *L_Documento = nullptr;
    ui::Label *L_Remetente = nullptr;
    ui::Label *L_Valor = nullptr;
    ui::DateEdit *edt_DataEmi = nullptr;
    ui::DateEdit *edt_Data = nullptr;
    ui::Edit *edt_CategoriaEntrada = nullptr;
    ui::Label *lblCategoria = nullptr;
    /// The category lookup (F3 in the category edit clicks it).
    ui::SpeedButton *b_Pesquisa = nullptr;
    ui::Label *Label2 = nullptr;
    ui::Memo *Memo_OrdemCompra = nullptr;
    ui::SpeedButton *B_OrdemCompra = nullptr;
    ui::SpeedButton *B_LimpaOC = nullptr;
    ui::SpeedButton *btnPreview = nullptr;
    ui::Label *lbAgrupar = nullptr;
    /// Unified: the hint shown while the entry date or the category is missing.
    ui::Label *lbPreenchimento = nullptr;

    // Grids.
    ui::Panel *cxGrid1 = nullptr;
    ui::GridBandedTableView *cxGrid1DBBandedTableView1 = nullptr;
    ui::GridEditProperties *botaoPesquisa = nullptr;
    ui::Panel *pTituloPagar = nullptr;
    ui::SpeedButton *sbInserirTitulo = nullptr;
    ui::SpeedButton *sbExcluirTitulo = nullptr;
    /// The payables' grid (a CT-e shows it), made when first needed.
    ui::GridTableView *cxGrid2() { return m_cxGrid2->grade(); }
    ui::GroupBox *gbDocumentosRelacionados = nullptr;
    /// The referenced documents' grid (a CT-e shows it), made when first needed.
    ui::GridTableView *cxGrid3() { return m_cxGrid3->grade(); }
    ui::GroupBox *GBDistribuicao = nullptr;
    ui::GridTableView *cxGrid5 = nullptr;
    // The shares by hand (distribuicaoimportacao.cpp).
    ui::SpeedButton *BIncluirDistribuicao = nullptr;
    ui::SpeedButton *BExcluirDistribuicao = nullptr;
    ui::PopupMenu *PopupMenu4 = nullptr;
    ui::MenuItem *Adiciona4 = nullptr;
    ui::MenuItem *Modifica4 = nullptr;
    ui::MenuItem *Exclui4 = nullptr;
    /// The ratio query of the cost distribution (its text built per distribution).
    db::Query *Q_RateioCusto = nullptr;

    // ---- The mapping engine (motormapeamento.h): its lookups, reads and state ----

    /// The engine's lookups, opened with bound values through `leiturasMotor`.
    db::Query *Q_MaterialFornecedor = nullptr;
    db::Query *Q_NatOperacao = nullptr;
    db::Query *Q_STIcmsPara = nullptr;
    db::Query *Q_IPIPara = nullptr;
    db::Query *Q_PISCofinsPara = nullptr;
    db::Query *Q_UltimoLancamento = nullptr;
    db::Query *Q_BuscaParametroImport = nullptr;
    db::Query *Q_parametros_cte = nullptr;
    /// The reads of an engine run, the material completion's included: one cache per run.
    LeiturasMotor leiturasMotor;
    /// The category the engine ran with; 0 until it has run (it runs once per form).
    double old_Categoria = 0;
    /// Set when a learned PIS/COFINS mapping gave a default rate (the rate columns stay editable).
    bool permiteAlterarAliqPISCOFINS = false;
    /// Fiscal classification of the material of the row being built (0 without one).
    double IdClassificacaoFiscal = 0;
    /// The texts of the tax groups last read, as the document writes them ("" when absent).
    QString CstICMS, CstIPI, CstCOFINS, CstPIS;
    QString AliquotaICMS, AliquotaICMSST, AliquotaICMSReducao, AliquotaICMSReducaoST, BaseICMS,
        BaseICMSST, ValorICMS, ValorICMSST;
    QString AliquotaIPI, BaseIPI, ValorIPI, AliquotaCOFINS, BaseCOFINS, ValorCOFINS, AliquotaPIS,
        BasePIS, ValorPIS;
    /// How far the engine got: the rows it was to build, the rows it finished, and whether it
    /// started and whether it ran to its end.
    ConclusaoMotor conclusaoMotor;
    /// How far the loader got: started, ended, and the failure that stopped it.
    struct ConclusaoCarga
    {
        bool iniciada = false;
        bool concluida = false;
        QString falha;
    } conclusaoCarga;
    /// What an import save checks first: after a load or an engine run that started and did not
    /// end, the refusal through `sink()` (shown then the silent abort, or raised), which ends the
    /// save; otherwise true.
    bool verificaItensMontados() const;
    /// The engine's policy of this form's generation.
    const PoliticaMotor &politicaMotor() const;

    // ---- The category exit's steps both generations share ----

    /// The entry category's number in the edit (0 when empty or not a whole number).
    int categoriaDigitada() const;
    /// The ICMS situation of the current row as the reduction column reads it.
    db::Query *Q_SituacaoTributaria = nullptr;

    /// The lookup number of a grid column with a lookup button (-1 for none), and whether F3
    /// opens it too.
    int pesquisaDaColunaDaGrade(const ui::GridColumn *coluna) const;
    bool abreComF3(const ui::GridColumn *coluna) const;

protected:
    DeParaForm(QWidget *owner, const QString &name, Geracao geracao);

    /// How the form refuses (the classic form shows its messages).
    virtual ModoRecusa modoRecusa() const { return ModoRecusa::Mostra; }
    /// Whether F3 in a cell of grade opens the column's lookup (the columns marked for it).
    virtual bool teclaF3(const ui::GridTableView *grade, const ui::GridColumn *coluna) const;
    /// The item view sorted on the firm's material.
    void ordenaItens();
    /// The lookup of a grid column's button (and its F3), writing a non-empty choice into the
    /// cell.
    void pesquisaNaCelula(ui::GridColumn *coluna, int numero);
    /// The category lookup on `F_PesquisaGlobal5` (word search on "Descrição"): the chosen code
    /// put into the edit, true; false when the user cancels.
    bool escolheCategoria(const char *sql);
    /// Category exit, shared steps: `lblCategoria` shows the description of the typed category.
    void mostraDescricaoCategoria(int categoria);
    /// Category exit, shared steps for a category above 0: the PIS/COFINS permission cleared for
    /// another category than the engine's, `q_CategoriaEntrada` read, `lblCategoria` given its
    /// description, the box-quantity column.
    /// An unknown category is refused (raised, or the classic box) with the focus handed back to
    /// the edit; false when the exit is to be abandoned.
    bool leCategoria(int categoria);
    /// Category exit, shared steps with rows: the reduction column (of the field campoColuna) by
    /// the current row's ICMS situation (`Q_SituacaoTributaria`), `ReducaoIcms` zeroed while the
    /// regrouping row is edited.
    void ajustaColunaReducao(const QString &campoColuna);

private:
    void buildHeader();
    void buildItemGrid();
    void buildLowerGrids();
    void buildMemoryTables();
    /// Empties a memory table (closed and opened again).
    static void esvazia(db::Query *tabela);
    ContextoPesquisa contextoPesquisa() const;
    /// What the CFOP list reads of the lookups' context (the CFOP check asks at every row).
    ContextoPesquisa contextoCfop() const;

    Geracao m_geracao;
    /// Grid columns with a lookup: its number and whether F3 opens it.
    std::map<const ui::GridColumn *, std::pair<int, bool>> m_pesquisas;
    GradeSobDemanda *m_cxGrid2 = nullptr;
    GradeSobDemanda *m_cxGrid3 = nullptr;
    QString FUrlWebService, FUsuarioInvoice, FSenhaInvoice, FChaveNFe;
    QVariant FSeqCategoriaEntrada;

    // ==== The grid's rules (regrasgrade.cpp) ====
public:
    /// The restricted CFOP list of the current row: an NF-e by the first digit of `CfopDe` (5,
    /// 6, 7; another digit clears `ExisteRegraNFE`); a CT-e by the generation's policy (classic:
    /// `UFIni`/`UFFim`; unified: the lists stay as they are).
    void montaRegraCFOP();
    /// The refusal of cfopPara for the current row's direction ("O CFOP informado " + code +
    /// the direction's tail); nothing when the document has no direction or the code suits it.
    std::optional<QString> erroSentidoCFOP(const QString &cfopPara) const;
    /// The CFOP direction check (classic `validaSentidoCFOP`): the warning through `sink()` (the
    /// CFOP check then refuses the code). The unified form raises it (`VerificaCFOPOperacao`).
    virtual void verificaSentidoCFOP(const QString &cfopPara);
    /// Field events of `RxMemoryData`: the checks of the PARA codes, the remittance note and the
    /// rate columns after a situation change (wired when the tables are built).
    void RxMemoryDataCfopParaValidate(const QVariant &cfop);
    void RxMemoryDataIcmsParaValidate(const QVariant &codigo);
    void RxMemoryDataIcmsParaChange();
    void RxMemoryDataIpiParaValidate(const QVariant &codigo);
    void RxMemoryDataIpiParaChange();
    void RxMemoryDataCofinsParaValidate(const QVariant &codigo);
    void RxMemoryDataCofinsParaChange();
    void RxMemoryDataNotaRemessaValidate(const QVariant &nota);
    /// Dataset events: five rates 0 on a new row; the rates' display format; the distribution
    /// panel of the row made current.
    void RxMemoryDataNewRecord();
    void RxMemoryDataAfterOpen();
    void RxMemoryDataAfterScroll();
    /// The reduction cell (unified "% Redução", classic "Alíq Red."): a typed value refused for
    /// the row's ICMS situation.
    void cxGrid1DBBandedTableView1ReducaoIcmsPropertiesValidate(QVariant &DisplayValue,
                                                                QString &ErrorText, bool &Error);
    /// The internal number of the order written "year/number"; "" when there is none.
    /// @throw db::Error
    QString BuscaNumeroOrdem(const QString &ordem);
    /// Whether the rate column of campo is locked by the situation rule.
    bool aliquotaTravada(const QString &campo) const;
    /// The editing of the rate columns: locked when the situation rule or the automatic rules
    /// lock them (the unified form adds its rule lock).
    virtual void aplicaEdicaoAliquotas();
    /// While a routine writes many rows with the controls disabled (the engine's run), the rate
    /// columns' editing and the distribution panel follow the rows once, when the outermost
    /// scope ends, as the last row left them; not at every row.
    class VistaAoFim
    {
    public:
        explicit VistaAoFim(DeParaForm &form) : m_form(form) { ++m_form.m_vistaAdiada; }
        ~VistaAoFim();
        VistaAoFim(const VistaAoFim &) = delete;
        VistaAoFim &operator=(const VistaAoFim &) = delete;

    private:
        DeParaForm &m_form;
    };

protected:
    /// Whether the tax PARA buttons open nothing (the unified form under automatic rules).
    virtual bool impostoAutomatico() const { return false; }
    /// Whether a rate column's own read-only state, before the rules.
    bool colunaSomenteLeitura(const QString &campo) const;

private:
    void ligaEventosRegras();
    /// The first row of sql with valores, through the run's cache.
    std::optional<QVariantMap> leRegra(const QString &sql, const db::Binds &valores);
    /// The query leRegra reads sql with, one per text.
    db::Query &consultaRegra(const QString &sql);
    /// The situation codigo of sql (a text converted once, bound as :codigo), through the run's
    /// cache; within a run the same check asking for the code it asked last is answered at once.
    std::optional<QVariantMap> leSituacao(const QString &sql, const QString &codigo);
    /// Whether leSituacao finds the situation, with no copy of its row.
    bool haSituacao(const QString &sql, const QString &codigo);
    /// leSituacao's row where it is kept, good until the next read of a situation.
    const std::optional<QVariantMap> &situacaoLida(const QString &sql, const QString &codigo)
    {
        // the rows in turn ask for the code asked last (the same shared text): answered here
        if (const quint64 execucao = leiturasMotor.execucao(); execucao != 0)
            for (const UltimaSituacao &u : m_ultimasSituacoes)
                if (u.sql.constData() == sql.constData()) {
                    if (u.execucao == execucao && mesmoTexto(u.codigo, codigo))
                        return u.linha;
                    break;
                }
        return situacaoLidaDeNovo(sql, codigo);
    }
    const std::optional<QVariantMap> &situacaoLidaDeNovo(const QString &sql, const QString &codigo);
    std::optional<QVariantMap> m_situacaoForaDaExecucao;
    /// The rate columns of a situation's change: an NF-e locks them; a CT-e by the situation's
    /// taxation (not "1": the rates 0 and locked).
    /// codigo() gives the situation's code, asked only for a CT-e.
    template <class Codigo>
    void travaAliquotas(const QString &sqlTributacao, const Codigo &codigo,
                        std::initializer_list<const char *> aliquotas);
    /// campo: one of the rate columns a situation locks (`AliquotaIcms`, `AliquotaIPI`,
    /// `AliquotaPis`, `AliquotaCofins`).
    void travaAliquota(const char *campo, bool travada);
    /// Refuses a code of a field check: unified raised, classic the box titulo.
    [[noreturn]] void recusaCodigo(const QString &texto, const QString &titulo,
                                   ui::MessageKind tipo = ui::MessageKind::Information) const;
    const PoliticaGrade &politicaGrade() const;
    std::vector<std::pair<QString, db::Query *>> m_consultasRegra;
    struct UltimaSituacao
    {
        QString sql;
        quint64 execucao = 0;
        QString codigo;
        std::optional<QVariantMap> linha;
    };
    std::vector<UltimaSituacao> m_ultimasSituacoes;
    /// The PIS/COFINS situation's row the rates were last taken from, with what they were: a
    /// row shared with it is the same row (an empty one gives what the defaults are).
    struct TaxasSituacao
    {
        QVariantMap linha;
        /// The rates as numbers, none for a null rate.
        std::optional<double> pis, cofins;
        bool tributada = false;
    };
    TaxasSituacao m_taxasSituacao;
    /// The first digit of the row's own CFOP (the direction), the last text kept with it: the
    /// rows in turn come with the same text.
    QChar digitoCfopDe(const QString &cfopDe);
    struct DigitoLido
    {
        QString texto;
        QChar digito;
    };
    DigitoLido m_digitoCfopDe;
    /// The CFOP check's list and the check's text made of it.
    QString m_listaCfop, m_cfopNaLista;
    /// Within a run: the supplier's state the CFOP check read, and the last code it found with
    /// the rule it found it by.
    struct CfopAceito
    {
        quint64 execucao = 0;
        QString cgc, uf;
        bool aceito = false;
        QString codigo;
        bool existeNFE = false, existeCTE = false;
        QString sqlNFE, sqlCTE, digito, tipo;
        QVariant empresa;
    };
    CfopAceito m_cfopAceito;
    /// By the rate columns' order in regrasgrade.cpp (each row's situations set them).
    std::array<bool, 4> m_aliquotasTravadas{};
    QHash<QString, bool> m_somenteLeituraProprio;
    /// The rate columns' editing asked while a VistaAoFim holds it back.
    void pedeEdicaoAliquotas();
    int m_vistaAdiada = 0;
    bool m_aliquotasPendentes = false;
    /// The distribution panel held back: its last visibility and the last direct row's filter.
    std::optional<bool> m_distribuicaoVisivel;
    std::optional<QString> m_filtroDistribuicao;
    /// The distribution panel of a row of material codigo: shown with the material's
    /// distribution rows when the row is of direct application, hidden otherwise.
    void distribuicaoDe(bool direta, const QString &codigo);
    // ==== end of the grid's rules ====

    // ==== Material completion of the mapping rows (resolucaomaterial.cpp) ====
public:
    /// 1 when the listed purchase orders are direct ones (set by verificaOrdemCompraDireta).
    int ordemCompraDireta = 0;
    /// The memo's orders while a walk completes every row (each row's completion asks).
    std::optional<QStringList> m_ordensDaVolta;
    /// `ordemCompraDireta` as the walk's first row read it (the orders do not change in a walk).
    std::optional<int> m_ordemDiretaDaVolta;
    /// The memo's orders read once while it lives (a walk over the rows, an engine run that
    /// adds no orders), unless an outer one holds them: every row's completion asks with them.
    class OrdensDaVolta
    {
    public:
        explicit OrdensDaVolta(DeParaForm &form);
        ~OrdensDaVolta();
        OrdensDaVolta(const OrdensDaVolta &) = delete;
        OrdensDaVolta &operator=(const OrdensDaVolta &) = delete;

    private:
        DeParaForm &m_form;
        bool m_lidas;
    };
    /// While a row's completion writes it: the factor's writes leave the post to the
    /// completion's one post at its end (the row is posted once, with every value written).
    bool m_completandoLinha = false;
    /// While the engine builds the row being completed: the row, still being inserted, is
    /// posted once at the end of its build with every value written, not by its completion.
    bool m_linhaDoMotor = false;
    /// The factor the row's completion has written, if it has.
    std::optional<double> m_fatorDaLinha;
    /// The material's number of the row being completed (its writes leave `ProdutoPara` as
    /// it is: the purchase unit's check asks for it).
    std::optional<double> m_materialDaLinha;
    /// codigoMaterial of a text, the last text asked kept with its answer: a row's handlers ask
    /// for the same code in turn (its check, its completion, the factor, the unit's check).
    std::optional<double> numeroMaterial(const QString &codigo);
    struct CodigoLido
    {
        QString texto;
        std::optional<double> numero;
    };
    CodigoLido m_codigoLido;
    /// The current row completed from its `ProdutoPara` (nothing when empty). A material that is
    /// not active: the row loses it; unified, raised; classic, the box "Material".
    void rxmDataProdutoChange();
    /// Field events of `RxMemoryData` (wired when the tables are built).
    void RxMemoryDataProdutoParaValidate(const QVariant &codigo);
    void RxMemoryDataProdutoParaChange();
    void RxMemoryDataFatorConversaoChange();
    /// Refuses a purchase unit the row's material does not convert from.
    void RxMemoryDataUnidadeMaterialValidate(const QVariant &unidade);
    /// Unified: when the current row has a material, every row with a material completed again
    /// (a missing one: the box, or raised in the Multi-CTe batch, and the next row), then back to
    /// the current row.
    void AtualizaDadosMateriais();
    /// Classic: every row with a material completed again, whatever the current row holds, each
    /// direct row of a document that named orders distributed.
    void atualizaMateriais();
    /// `FatorConversao` of the current row from the material's factor for the unit (upper-cased);
    /// nothing changes when the material does not convert from it.
    void AtualizaFatorConversao(const QString &CodigoMaterial, const QString &UnidadeDANFE);
    /// Inside an engine run: what the completion will read for each (material, document unit)
    /// read for all of them at once (ConsultasMaterial::antecipa). @throw db::Error
    void antecipaCompletacao(const QList<std::pair<double, QString>> &materiais);
    /// Inside an engine run, gathered with its reads ahead: what the grid's checks read for NF-e
    /// rows given these codes, as the checks read it (the supplier and the CFOP's list by each
    /// pair of the document's CFOP and the one given, the ICMS, IPI and PIS/COFINS situations).
    /// A check no row comes to ask costs its read, and its failure is the row's that asks.
    void antecipaRegras(const QList<std::pair<QString, QString>> &cfops, const QStringList &icms,
                        const QStringList &ipis, const QStringList &pisCofins);
    /// The quantity in the material's unit the save writes: the converted quantity, or when it is
    /// 0 the purchase factor of (material, unit) times the item's quantity. @throw db::Error
    double retornaQtd(const QString &unidade, const QString &material, double qtdItem,
                      double qtdConvertida);
    /// `GBDistribuicao` shown with `RxMDistribuicaoCusto` filtered to the row's material when the
    /// row is of direct application, hidden otherwise.
    void mostraDistribuicao();
    /// Validation of the material cell (a typed code about to be written). Classic: a non-empty
    /// code goes into the row first (its field events complete it), then every row is completed
    /// again (`atualizaMateriais`); the cell keeps what the row holds then (empty when the
    /// material was refused). Unified: every row completed (`AtualizaDadosMateriais`) before the
    /// code reaches the field.
    void cxGrid1DBBandedTableView1ProdutoParaPropertiesValidate(QVariant &DisplayValue,
                                                                QString &ErrorText, bool &Error);
    /// The CT-e component of the item just written learned for the category, inside the save's
    /// unit: nothing once a component was learned in this save (`ParametroCteGravado`), nor when
    /// `Q_parametros_cte` holds a row or finds the name; otherwise one parameter row with the
    /// item's values (a row another connection stored meanwhile is kept). Both forms.
    virtual void gravaParametrosCte(const ItemCteGravado &item);
    /// The document's XML into the invoice's `ARQUIVO_XML`, inside the save's unit, whatever its
    /// size; the text is `textoArquivoXML` (the classic form's bytes decoded when it got bytes).
    void gravaArquivoXML(Gravacao &g);
    virtual QString textoArquivoXML() const { return XMLDocument1; }
    /// The related documents of the CT-e (`RxMemoryDocRelacionados`) as rows of the invoice nota,
    /// when the category's `RELACIONAR_DOCUMENTOS` is 1, inside the save's unit: a key linked to
    /// the company's own NF-e (`Q_BuscaNfe`), a paper note to a producer note (`Q_BuscaNFP`), each
    /// row with its own columns only. `GravaDocumentosRelacionados` of the unified form; both
    /// forms.
    virtual void gravaDocumentosReferenciados(const QVariant &nota);
    /// The shares of one material from the listed orders' items
    /// (`DistribuiCustoMaterialOrdemCompra` unified, `distribuiCustoOrdemCompra` classic): the
    /// distribution filtered to the material; when it has no share yet, one share per commitment
    /// and cost object of the orders' items, made from the current mapping row. The filter stays
    /// on.
    virtual void DistribuiCustoMaterialOrdemCompra(const QString &material)
    {
        distribuiMaterialPelasOrdens(material);
    }
    virtual void distribuiCustoOrdemCompra(const QString &material)
    {
        distribuiMaterialPelasOrdens(material);
    }
    void distribuiMaterialPelasOrdens(const QString &material);
    /// The save's shares of every direct-application row from the listed orders
    /// (`distribuiCustoAutomatico` classic, `DistribuiCustoOrdemCompra` unified): only while the
    /// distribution is empty and the memo lists orders; the direct orders' cost lines when
    /// `ordemCompraDireta`, else the orders' items. The filter left off.
    void distribuiCustoAutomatico();
    /// The shares by hand: a share of 0 for the current mapping row's item, the account column
    /// focused; the focused share deleted without a question.
    void BIncluirDistribuicaoClick();
    void BExcluirDistribuicaoClick();
    /// A share's account (of the import's company or of a company it is a branch of) and cost
    /// object described; an unknown one refused ("Distribuição de Custo" box, or raised).
    void RxMDistribuicaoCustoCodigoContaContabilChange();
    void RxMDistribuicaoCustoCodigoObjetoCustoChange();
    /// A share of value 0 on an account is refused; one without an account passes.
    void RxMDistribuicaoCustoBeforePost();

protected:
    /// The company of the import: classic, the dialog's `codEmpresa`.
    virtual QVariant empresaImportacao() const { return codEmpresa; }

    /// The orders of the memo (its lines that are not blank, trimmed).
    QStringList ordensListadas() const;

private:
    void ligaEventosMaterial();
    /// The distribution grid's buttons, menu, footer and the share table's events.
    void ligaDistribuicao();
    /// The material column's cell validation (classic), on the grid's lookup button editor.
    void ligaValidacaoMaterial();
    ConsultasMaterial &consultasMaterial();
    /// Completes the current row by the policy; false when its material was not found (the row
    /// lost it).
    bool completaLinha(const PoliticaMaterial &politica);
    /// Every row with a material, then back to the current one; after each found one, direta.
    void completaLinhas(const std::function<void(const QString &material)> &direta);
    /// The material button's choice written into the current row (the field events run), its
    /// direct application from the material and the orders, the distribution.
    void materialEscolhido(const QString &codigo);
    /// The unit button's choice, its factor, the row posted.
    void unidadeEscolhida(const QString &unidade);
    ConsultasMaterial *m_consultasMaterial = nullptr;
    // ==== end of material completion ====
    // ==== The purchase orders both generations list (paineis.cpp) ====
public:
    /// The listed orders' direct flag (read through `leiturasMotor`).
    db::Query *Q_OrdemCompraDireta = nullptr;
    /// `ordemCompraDireta` = `DIRETA` of the first listed order found (in the memo's line
    /// order); 0 with no order listed or found. @throw db::Error
    virtual void verificaOrdemCompraDireta();
    /// The category's `OBRIGATORIO_ORDEM_COMPRA` is 1 (null or no category: false).
    bool CategoriaExigeOrdemCompra(double categoria);
    bool categoriaExigeOrdemCompra(double categoria)
    {
        return CategoriaExigeOrdemCompra(categoria);
    }
    /// The memo rebuilt from `RxMemoryOrdemCompra`: one line per row, year "/" number.
    void AtualizaMemoOrdemCompra();
    /// The order lookup of the supplier's family: the chosen order's year "/" number, "" on
    /// Cancel. @throw db::Error
    QString escolheOrdemCompra();
    /// The order an XML reference names ("2023/145", "2023-145") as year "/" number; "" when it
    /// names none. @throw db::Error
    QString ordemDaReferencia(const QString &referencia);
    /// The classic name of `BuscaNumeroOrdem`.
    QString buscaNumeroOrdemCompra(const QString &referencia)
    {
        return BuscaNumeroOrdem(referencia);
    }
    /// The generation's refresh of every mapping row by the listed orders, inside one run of
    /// `leiturasMotor` (each distinct read once). @throw db::Error
    void atualizaMateriaisDasOrdens();
    /// The memo merged with the order grid (`ConsolidaOrdensCompra` unified,
    /// `aplicaOrdensCompraXML` classic): nothing without order rows; else the memo's orders
    /// (`CLAUSULA_IN` key 98) and the orders the rows name (key 99) once each as its lines, then
    /// every mapping row refreshed by them. @throw db::Error
    void consolidaOrdensCompra();

private:
    /// The order row a reference names by its characters 1-4 and 6 on.
    std::optional<QVariantMap> leOrdemDaReferencia(const QString &referencia);
    // ==== end of the purchase orders ====

    // ==== The payables grid and the category's titles (titulosimportacaograde.cpp) ====
public:
    const PoliticaTitulos &politicaTitulos() const;
    /// The titles of a CT-e for the confirmed category (both generations' geraTitulosAutomaticos;
    /// nothing for an NF-e): by the carrier's instalment rule (`Q_VerificaTransportadora`), then
    /// not editable by hand, else from the charge data; unified, the accepted advances kept and
    /// their total taken off the others. @throw xml::Error for a total that is no number
    void propoeTitulosDaCategoria();
    /// A title by hand / the focused title deleted, for a CT-e only (`Adiciona1`, `Exclui1`).
    void sbInserirTituloClick();
    void sbExcluirTituloClick();
    /// A supplier written into a title: its name, or "Fornecedor não existe!" (raised, or the
    /// box "Títulos") and the value refused.
    void RxMTitulosfornecedorChange(const QVariant &fornecedor);
    void RxMTitulosNewRecord();
    void RxMTitulosCalcFields();
    /// An advance row takes no edit (silent abort).
    void cxGrid2DBTableView1InitEdit();
    void cxGrid2DBTableView1CustomDrawCell(ui::GridTableView *grade, int linha,
                                           ui::GridColumn *coluna, ui::GridCellStyle &estilo);
    ui::PopupMenu *PopupMenuTitulos = nullptr;
    ui::MenuItem *Adiciona1 = nullptr;
    ui::MenuItem *Exclui1 = nullptr;

private:
    void ligaEventosTitulos();
    /// The payables grid, when it is made: footer, colours, menu, editing.
    void ligaGradeTitulos(ui::GridTableView *g);
    /// The title buttons, menu items and the grid's editing on or off.
    void editaTitulos(bool editaveis);
    [[noreturn]] void recusaFornecedor() const;
    /// Whether the title of row linha is an accepted advance (unified).
    bool tituloDeAdiantamento(int linha) const;
    bool m_titulosEditaveis = true;
    int m_colunaAdiantamento = -1;
    // ==== end of the payables grid ====
};

} // namespace xmlimport
