// The mapping form's controls and grids, and its show-time set-up.
#include "deparaform.h"
#include "carganfesql.h"
#include "deparanovosql.h"
#include "deparasql.h"
#include "mapeamentosql.h"
#include "regrasgrade.h"
#include "titulosimportacao.h"

#include <framework/lookups/C_PesquisaGlobal5.h>
#include <invoice/browse/importcontext.h>
#include <invoice/browse/limitesxml.h>
#include <invoice/header/context/controls/headerlayout.h>
#include <invoice/header/context/services/tituloadiantamentosql.h>
#include <shell/U_NORVA.h>

#include <platform/db/datasource.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/edit.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/guard.h>
#include <platform/ui/label.h>
#include <platform/ui/memo.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/grideditproperties.h>
#include <platform/uidata/gridlookupproperties.h>
#include <platform/uidata/gridtableview.h>
#include <platform/xml/document.h>

#include <QKeyEvent>
#include <QPointer>
#include <QTableView>
#include <QTimer>

#include <span>

using header::layout::aligned;
using header::layout::place;

namespace xmlimport {

// The size is checked before the parse, so that an oversized document is caught before its tree is
// built; the item count can only be checked after it. `bytes` wins over `texto` whenever it is not
// empty, and a text is measured by its length in UTF-8. The maximum is read from the database only
// when the caller gives no `limite`.
xml::Document documentoDaImportacao(db::Database &database, const QString &texto,
                                    const QByteArray &bytes, std::optional<qint64> limite)
{
    browse::confereTamanhoXml(bytes.isEmpty() ? browse::bytesUtf8(texto) : bytes.size(),
                              limite ? *limite : browse::tamanhoMaximoXml(database));
    xml::Document doc = bytes.isEmpty() ? xml::loadText(texto) : xml::load(bytes);
    // Only a document with infNFe at this path has its det items counted; one without it, such as
    // a CT-e, goes by on the size check alone.
    if (const xml::Node inf = doc.root("nfeProc").at("NFe/infNFe"))
        browse::confereItensNFe(inf.children("det").size());
    return doc;
}

namespace {

/// How a grid column takes input.
enum class Edicao { Leitura, Editavel, Pesquisa, PesquisaF3, Marca, Memo, Lista };

// One row of the column tables that the grids are built from. `campo` is the dataset field and
// also the end of the grid column's object name. `pesquisa` is the lookup number passed on to
// pesquisaNaCelula, with -1 for a column that has none. `banda` counts only in the item grid;
// grade() does not read it.
struct Coluna
{
    const char *campo;
    const char *titulo;
    int banda;
    Edicao edicao;
    int pesquisa = -1;
    /// Only the unified form shows it.
    bool soUnificada = false;
    int largura = 64;
};

// Bands: 0 Itens, 1 Material, 2 CFOP, 3 ICMS, 4 ICMS ST, 5 IPI, 6 PIS/COFINS.
const Coluna kColunasItens[] = {
    {"ProdutoDe", "Código", 0, Edicao::Leitura, -1, false, 70},
    {"ProdutoDescricao", "Descrição", 0, Edicao::Memo, -1, false, 200},
    {"ProdutoQtde", "Qtde", 0, Edicao::Leitura},
    {"UnidadeMedida", "Und", 0, Edicao::Editavel, -1, false, 40},
    {"ProdutoUnitario", "Unitário", 0, Edicao::Leitura, -1, false, 80},
    {"ProdutoValor", "Valor Bruto", 0, Edicao::Leitura, -1, false, 80},
    {"ProdutoValorLiquido", "Valor Líquido", 0, Edicao::Leitura, -1, false, 90},
    {"ProdutoPara", "Código", 1, Edicao::PesquisaF3, PesquisaMaterial, false, 70},
    {"DescricaoProdutoPara", "Descrição", 1, Edicao::Leitura, -1, false, 200},
    {"NotaRemessa", "Nota Remessa", 1, Edicao::Pesquisa, PesquisaNotaRemessa, false, 80},
    {"UnidadeMaterial", "Und", 1, Edicao::Pesquisa, PesquisaUnidade, false, 50},
    {"QtdeCxPc", "Qtde Cx/Pç", 1, Edicao::Editavel},
    {"QuantidadeCompra", "Qtde Compra", 1, Edicao::Leitura, -1, false, 80},
    {"FatorConversao", "Fator", 1, Edicao::Editavel},
    {"UnidadeEstoque", "Und Estoque", 1, Edicao::Leitura},
    {"QuantidadeConvertida", "Qtde Estoque", 1, Edicao::Leitura, -1, false, 80},
    {"AplicacaoDireta", "Ap.D", 1, Edicao::Leitura, -1, false, 40},
    {"CodigoAlmoxarifado", "Almox", 1, Edicao::Pesquisa, PesquisaAlmoxarifado, false, 60},
    {"AgruparMaterial", "Agrupar Qtde*", 1, Edicao::Marca, -1, false, 80},
    {"CfopDe", "DE", 2, Edicao::Leitura, -1, false, 50},
    {"CfopPara", "PARA", 2, Edicao::PesquisaF3, PesquisaCfop, false, 60},
    {"IcmsDe", "DE", 3, Edicao::Leitura, -1, false, 40},
    {"IcmsPara", "PARA", 3, Edicao::PesquisaF3, PesquisaIcms, false, 60},
    {"AliquotaIcms", "Alíq.", 3, Edicao::Editavel, -1, false, 50},
    {"ReducaoIcms", "% Redução", 3, Edicao::Editavel, -1, true, 70},
    {"FORMATO_ICMS_ST_RETIDO", "Formato", 4, Edicao::Lista, -1, false, 120},
    {"BASE_CALCULO_ICMS_ST_RETIDO", "Base Cálculo", 4, Edicao::Editavel, -1, false, 80},
    {"ALIQUOTA_ICMS_ST_RETIDO", "Alíq.", 4, Edicao::Editavel, -1, false, 50},
    {"VALOR_ICMS_ST_RETIDO", "Valor", 4, Edicao::Editavel, -1, false, 70},
    {"ALIQUOTA_RED_ICMS_ST_RETIDO", "Alíq Red.", 4, Edicao::Editavel, -1, false, 60},
    {"IpiDe", "DE", 5, Edicao::Leitura, -1, false, 40},
    {"IpiPara", "PARA", 5, Edicao::PesquisaF3, PesquisaIpi, false, 60},
    {"AliquotaIPI", "Alíq.", 5, Edicao::Editavel, -1, false, 50},
    {"CofinsDe", "DE", 6, Edicao::Leitura, -1, false, 40},
    {"CofinsPara", "PARA", 6, Edicao::PesquisaF3, PesquisaPisCofins, false, 60},
    {"AliquotaPis", "Alíq.PIS", 6, Edicao::Editavel, -1, false, 60},
    {"AliquotaCofins", "Alíq.COF", 6, Edicao::Editavel, -1, false, 60},
};

// The last column is marked for the unified form only, so the classic grid stops at Valor and a
// search for AdiantamentoDescricao finds no column there.
const Coluna kColunasTitulos[] = {
    {"Fornecedor", "Fornecedor", 0, Edicao::PesquisaF3, PesquisaFornecedorTitulo, false, 70},
    {"RazaoSocial", "Razão Social", 0, Edicao::Leitura, -1, false, 250},
    {"DataVencimento", "Data Vencimento", 0, Edicao::Editavel, -1, false, 100},
    {"Valor", "Valor", 0, Edicao::Editavel, -1, false, 90},
    {"AdiantamentoDescricao", "Observação", 0, Edicao::Leitura, -1, true, 150},
};

const Coluna kColunasDocumentos[] = {
    {"Nota", "Nota", 0, Edicao::Leitura},
    {"DataEmissao", "Data Emissão", 0, Edicao::Leitura, -1, false, 80},
    {"especie", "Espécie", 0, Edicao::Leitura},
    {"serie", "Série", 0, Edicao::Leitura},
    {"chaveacesso", "Chave Acesso", 0, Edicao::Leitura, -1, false, 280},
    {"Mod", "Modelo", 0, Edicao::Leitura},
    {"valor", "Valor", 0, Edicao::Leitura},
};
// the unified form's: the model first, no value
const Coluna kColunasDocumentosUnificada[] = {
    {"Mod", "Modelo", 0, Edicao::Leitura},
    {"Nota", "Nota", 0, Edicao::Leitura},
    {"DataEmissao", "Data Emissão", 0, Edicao::Leitura, -1, false, 80},
    {"especie", "Espécie", 0, Edicao::Leitura},
    {"serie", "Série", 0, Edicao::Leitura},
    {"chaveacesso", "Chave Acesso", 0, Edicao::Leitura, -1, false, 280},
};

// No row is marked for the unified form, so both generations show the same cost columns.
const Coluna kColunasDistribuicao[] = {
    {"CodigoContaContabil", "Código", 0, Edicao::PesquisaF3, PesquisaContaContabil, false, 70},
    {"ContaContabil", "Conta Contábil", 0, Edicao::Leitura, -1, false, 200},
    {"CodigoObjetoCusto", "Código", 0, Edicao::PesquisaF3, PesquisaObjetoCusto, false, 70},
    {"ObjetoCusto", "Objeto Custo", 0, Edicao::Leitura, -1, false, 200},
    {"Valor", "Valor", 0, Edicao::Editavel, -1, false, 90},
};

} // namespace

// Creates the queries and their SQL first, then the tables, controls and event links; loading a
// document waits until the form is shown. The queries have the form as owner and are destroyed
// with it. `geracao` decides here which objects exist at all, so it cannot change during the
// form's life.
DeParaForm::DeParaForm(QWidget *owner, const QString &name, Geracao geracao)
    : TF_DetailGrid5(owner, name), m_geracao(geracao)
{
    setCaption(QStringLiteral("Importação de XML CTe 3.00 e NFe 4.00"));
    setMaximized(true);
    setSizeable();
    Q_FormatoST = new db::Query(this);
    Q_FormatoST->setObjectName(QStringLiteral("Q_FormatoST"));
    Q_FormatoST->sql().setText(QString::fromUtf8(deparasql::FormatoST));
    Q_ParametrosMateriais = new db::Query(this);
    Q_ParametrosMateriais->setObjectName(QStringLiteral("Q_ParametrosMateriais"));
    Q_ParametrosMateriais->sql().setText(QString::fromUtf8(deparasql::ParametrosMateriais));
    q_CategoriaEntrada = new db::Query(this);
    q_CategoriaEntrada->setObjectName(QStringLiteral("q_CategoriaEntrada"));
    q_CategoriaEntrada->sql().setText(QString::fromUtf8(deparanovosql::CategoriaEntrada));
    auto consulta = [this](const char *nome, const char *sql) {
        auto *q = new db::Query(this);
        q->setObjectName(QString::fromLatin1(nome));
        q->sql().setText(QString::fromUtf8(sql));
        return q;
    };
    Q_SituacaoTributaria = consulta("Q_SituacaoTributaria", deparanovosql::SituacaoTributaria);
    Q_MaterialFornecedor = consulta("Q_MaterialFornecedor", mapeamentosql::MaterialFornecedor);
    Q_NatOperacao = consulta("Q_NatOperacao", mapeamentosql::NatOperacao);
    Q_STIcmsPara = consulta("Q_STIcmsPara", mapeamentosql::STIcmsPara);
    Q_IPIPara = consulta("Q_IPIPara", mapeamentosql::IPIPara);
    Q_PISCofinsPara = consulta("Q_PISCofinsPara", mapeamentosql::PISCofinsPara);
    Q_UltimoLancamento = consulta("Q_UltimoLancamento", mapeamentosql::UltimoLancamento);
    Q_BuscaParametroImport =
        consulta("Q_BuscaParametroImport", mapeamentosql::BuscaParametroImport);
    Q_parametros_cte = consulta("Q_parametros_cte", mapeamentosql::ParametrosCte);
    // The CT-e loader's queries.
    Q_VerificaTransportadora =
        consulta("Q_VerificaTransportadora", carganfesql::VerificaTransportadora);
    Q_BuscaNfe = consulta("Q_BuscaNfe", carganfesql::BuscaNfe);
    Q_OrdemCompraDireta = consulta("Q_OrdemCompraDireta", "");
    // This query gets no SQL here; a text has to be set before it can be opened.
    Q_Almoxarifado = new db::Query(this);
    Q_Almoxarifado->setObjectName(QStringLiteral("Q_Almoxarifado"));
    // Only the unified form creates these two objects. Code that both generations run must check
    // the generation before it touches them.
    if (m_geracao == Geracao::Unified) {
        Q_Titulo_Adiantamento = new db::Query(this);
        Q_Titulo_Adiantamento->setObjectName(QStringLiteral("Q_Titulo_Adiantamento"));
        Q_Titulo_Adiantamento->sql().setText(
            QString::fromUtf8(header::tituloadiantamentosql::Q_Titulo_Adiantamento));
        Q_Titulo_Adiantamento->afterOpen = [this](db::Query &) {
            Q_Titulo_AdiantamentoAfterOpen();
        };
        DS_Titulo_Adiantamento = new db::DataSource(this);
        DS_Titulo_Adiantamento->setObjectName(QStringLiteral("DS_Titulo_Adiantamento"));
        DS_Titulo_Adiantamento->setDataSet(Q_Titulo_Adiantamento);
    }
    // The order matters: buildLowerGrids uses botaoPesquisa and the item view, which buildItemGrid
    // creates, and the link steps after it need the finished controls.
    buildMemoryTables();
    buildHeader();
    buildItemGrid();
    buildLowerGrids();
    ligaValidacaoMaterial();
    ligaEventosRegras();
    ligaEventosTitulos();
    // The rule is reached through a replaceable function, which runs the form's own montaRegraCFOP
    // unless another one is assigned later.
    defineRegraCFOP = [this] { montaRegraCFOP(); };
    onShow = [this] { FormShow(); };
}

// Places the controls at fixed pixels in a panel 90 high, so a moved or widened control has to be
// checked against its neighbours: edt_Data starts at 516 and is 100 wide, which leaves 6 pixels
// before btnPreview at 622.
void DeParaForm::buildHeader()
{
    pCabecalho = aligned<ui::Panel>(this, "pCabecalho", ui::Align::Top, 90);
    QWidget *p = pCabecalho;
    auto rotulo = [p](const char *name, const char *text, int left, int top, int width = 90) {
        return place<ui::Label>(p, name, left, top, width, 14, QString::fromUtf8(text));
    };
    rotulo("Label1", "Documento:", 8, 8);
    L_Documento = rotulo("L_Documento", "", 100, 8, 120);
    rotulo("Label3", "Remetente:", 8, 26);
    L_Remetente = rotulo("L_Remetente", "", 100, 26, 300);
    rotulo("Label4", "Valor:", 8, 44);
    L_Valor = rotulo("L_Valor", "", 100, 44, 120);
    // What both generations show ends before 704: the unified form's right panel takes the
    // rest of a 1024 pixels wide window. Each caption names its edit, as the user finds it.
    ui::Label *emissao = rotulo("Label5", "Data Emissão", 410, 8);
    edt_DataEmi = place<ui::DateEdit>(p, "edt_DataEmi", 410, 24, 100, 21);
    emissao->setBuddy(edt_DataEmi);
    ui::Label *entrada = rotulo("Label6", "Data Entrada", 516, 8);
    edt_Data = place<ui::DateEdit>(p, "edt_Data", 516, 24, 100, 21);
    entrada->setBuddy(edt_Data);
    btnPreview = place<ui::SpeedButton>(p, "btnPreview", 622, 24, 75, 22, QStringLiteral("&DANFE"));
    ui::Label *categoria = rotulo("Label7", "Categoria de Entrada", 410, 48, 140);
    edt_CategoriaEntrada = place<ui::Edit>(p, "edt_CategoriaEntrada", 410, 64, 60, 21);
    categoria->setBuddy(edt_CategoriaEntrada);
    b_Pesquisa = place<ui::SpeedButton>(p, "b_Pesquisa", 472, 64, 24, 22, QStringLiteral("..."));
    lblCategoria = rotulo("lblCategoria", "", 500, 68, 200);
    // the classic form's purchase orders, shown by its NF-e load
    Label2 = rotulo("Label2", "Ordem Compra", 710, 8);
    Memo_OrdemCompra = place<ui::Memo>(p, "Memo_OrdemCompra", 710, 24, 120, 38);
    Memo_OrdemCompra->setReadOnly(true);
    B_OrdemCompra = place<ui::SpeedButton>(p, "B_OrdemCompra", 834, 24, 24, 23, QString());
    B_LimpaOC = place<ui::SpeedButton>(p, "B_LimpaOC", 860, 24, 50, 22, QStringLiteral("Limpar"));
    // These start at 710, beyond the 704 that both generations share, so they begin hidden and
    // leave that space to the unified form's right panel.
    for (QWidget *w :
         std::initializer_list<QWidget *>{Label2, Memo_OrdemCompra, B_OrdemCompra, B_LimpaOC})
        w->setVisible(false);
    // Runs from 8 to 408 and so ends just before the category edit at 410; a longer text would run
    // under it.
    lbPreenchimento = rotulo(
        "lbPreenchimento", "* Preencher a Data de Entrada e Categoria para os ítens serem exibidos",
        8, 66, 400);
    lbPreenchimento->setVisible(false);
}

// Builds the banded item grid from kColunasItens, turning the input kind of a row into column
// settings: read-only, memo, list, check box or lookup button. It also creates botaoPesquisa,
// which the lower grids share and whose click handler is set in buildLowerGrids.
void DeParaForm::buildItemGrid()
{
    cxGrid1 = aligned<ui::Panel>(this, "cxGrid1", ui::Align::Top, 262);
    cxGrid1DBBandedTableView1 =
        new ui::GridBandedTableView(cxGrid1, QStringLiteral("cxGrid1DBBandedTableView1"));
    auto *v = cxGrid1DBBandedTableView1;
    v->setAlign(ui::Align::Client);
    v->setDataSource(DataSource);
    // The order gives the bands their numbers, from 0 for "Itens" to 6 for "PIS/COFINS". The
    // `banda` values in kColunasItens refer to them, so a band put in the middle means renumbering
    // the rows after it.
    for (const char *banda : {"Itens", "Material", "CFOP", "ICMS", "ICMS ST", "IPI", "PIS/COFINS"})
        v->addBand(QString::fromUtf8(banda));
    botaoPesquisa = new ui::GridEditProperties(this, QStringLiteral("cxEditRepository1ButtonItem1"),
                                               ui::GridEditProperties::Kind::Button);
    botaoPesquisa->setShowButtons(ui::GridEditProperties::ShowButtons::Always);
    auto *memo = new ui::GridEditProperties(this, QStringLiteral("cxEditRepository1MemoItem1"),
                                            ui::GridEditProperties::Kind::Memo);
    memo->setMemoLines(3);
    memo->setMaxLength(60);
    DS_FormatoST = new db::DataSource(this);
    DS_FormatoST->setObjectName(QStringLiteral("DS_FormatoST"));
    DS_FormatoST->setDataSet(Q_FormatoST);
    auto *formato = new ui::GridLookupProperties(
        this, QStringLiteral("cxGrid1DBBandedTableView1FORMATO_ICMS_ST_RETIDOProperties"));
    formato->setListSource(DS_FormatoST);
    formato->setKeyField(QStringLiteral("CODIGO"));
    formato->setListField(QStringLiteral("DESCRICAO"));
    {
        // the header laid out once for all the columns
        const ui::GridUpdateScope colunas(*v);
        for (const Coluna &c : kColunasItens) {
            // ReducaoIcms is the one item column marked this way. The classic grid therefore lacks
            // it, and code that looks it up by field has to expect null.
            if (c.soUnificada && m_geracao != Geracao::Unified)
                continue;
            const QString campo = QString::fromLatin1(c.campo);
            ui::GridColumn *col =
                v->createColumn(QStringLiteral("cxGrid1DBBandedTableView1") + campo, campo,
                                QString::fromUtf8(c.titulo), c.largura);
            col->setBand(c.banda);
            // A memo column is read-only too: the memo just shows a long description over several
            // lines. Lookup columns stay writable, so a code can be typed as well as picked.
            col->setReadOnly(c.edicao == Edicao::Leitura || c.edicao == Edicao::Memo);
            if (c.edicao == Edicao::Memo)
                col->setProperties(memo);
            if (c.edicao == Edicao::Lista)
                col->setProperties(formato);
            if (c.edicao == Edicao::Marca)
                // The save reads a ticked row as "True", as the check box writes it.
                col->setCheckBox(true, QStringLiteral("True"), QStringLiteral("False"));
            // Set after the memo and list properties, so it would replace them on a column that
            // had both; no row of the table combines them.
            if (c.pesquisa >= 0)
                col->setProperties(botaoPesquisa);
            // The string_view compares characters; two plain `const char *` would be compared by
            // address, which need not match for equal texts.
            if (c.campo == std::string_view("ProdutoValorLiquido"))
                col->setFooter(ui::FooterKind::Sum, QStringLiteral("###,###,###,##0.00"));
        }
    }
    v->setFooterVisible(true);
    lbAgrupar = aligned<ui::Label>(this, "lbAgrupar", ui::Align::Top, 16,
                                   QStringLiteral("*Agrupar Qtde: Não somar a quantidade ao fazer "
                                                  "a importação"));
}

namespace {

/// F3 in a grid's table (the table, not the grid control, has the focus).
class TeclaF3 : public QObject
{
public:
    // The table becomes the parent, so the filter is destroyed along with it and whoever creates
    // one with `new` need not keep the pointer.
    TeclaF3(QWidget *tabela, std::function<bool()> acao) : QObject(tabela), m_acao(std::move(acao))
    {
        tabela->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *k = static_cast<QKeyEvent *>(event);
        // The action runs only for F3 without modifiers, because && stops at the first false. Its
        // result decides about the key: true keeps it from the table, false lets the table handle
        // it as usual.
        return k->key() == Qt::Key_F3 && k->modifiers() == Qt::NoModifier && m_acao();
    }

private:
    std::function<bool()> m_acao;
};

/// A grid of the columns [inicio, fim) and then the hidden fields `ocultas`, all handed to the
/// model at once: each hand-over resets it and lays the header out again.
ui::GridTableView *grade(QWidget *parent, const char *name, db::DataSource *ds, Geracao geracao,
                         const Coluna *inicio, const Coluna *fim, ui::GridEditProperties *botao,
                         bool somenteLeitura, std::span<const char *const> ocultas = {})
{
    auto *g = new ui::GridTableView(parent, QString::fromLatin1(name));
    g->setAlign(ui::Align::Client);
    g->setReadOnly(somenteLeitura);
    g->setDataSource(ds);
    const ui::GridUpdateScope colunas(*g);
    for (const Coluna *c = inicio; c != fim; ++c) {
        if (c->soUnificada && geracao != Geracao::Unified)
            continue;
        const QString campo = QString::fromLatin1(c->campo);
        ui::GridColumn *col = g->createColumn(QString::fromLatin1(name) + campo, campo,
                                              QString::fromUtf8(c->titulo), c->largura);
        // Only the read-only kind and the lookup button are applied here, which is enough for the
        // tables passed in: none of them has a memo, list or check box column.
        col->setReadOnly(c->edicao == Edicao::Leitura);
        if (c->pesquisa >= 0)
            col->setProperties(botao);
    }
    // Hidden columns come after the visible ones, so they do not shift the positions of the
    // columns the user sees.
    for (const char *oculta : ocultas) {
        const QString campo = QString::fromLatin1(oculta);
        g->createColumn(QString::fromLatin1(name) + campo, campo)->setVisible(false);
    }
    return g;
}

} // namespace

// Puts off building a grid until its region is first shown or until code asks for it through
// grade(). The region is the parent, so this object lives as long as the region does.
GradeSobDemanda::GradeSobDemanda(QWidget *regiao, std::function<ui::GridTableView *()> constroi)
    : QObject(regiao), m_regiao(regiao), m_constroi(std::move(constroi))
{
    regiao->installEventFilter(this);
}

// Builds the grid on the first call and returns the same one afterwards. The filter is removed
// first, so a show event that arrives during the build cannot start a second one. The builder
// itself must not call grade(): m_grade is still null while it runs, and it would build again
// without end.
ui::GridTableView *GradeSobDemanda::grade()
{
    if (!m_grade) {
        m_regiao->removeEventFilter(this);
        m_grade = m_constroi();
        // a child made inside a region already shown stays hidden unless shown itself
        if (m_regiao->isVisible())
            m_grade->show();
    }
    return m_grade;
}

// ShowToParent arrives when the region is made visible within its parent. A region that stays
// hidden costs no grid unless grade() is called. The answer is false so that the region still gets
// the event.
bool GradeSobDemanda::eventFilter(QObject *, QEvent *evento)
{
    if (evento->type() == QEvent::ShowToParent)
        grade();
    return false;
}

// Builds the payables, related documents and cost areas below the items and links the lookups of
// the whole form. The payables and related documents grids are only prepared here and come into
// being on demand; the cost grid is built at once. The related documents grid gets no lookup
// links, since it is read-only and its tables have no lookup column.
void DeParaForm::buildLowerGrids()
{
    pTituloPagar = aligned<ui::Panel>(this, "pTituloPagar", ui::Align::Bottom, 120,
                                      QStringLiteral("Títulos a Pagar"));
    auto *barra = aligned<ui::Panel>(pTituloPagar, "pBotoesTitulo", ui::Align::Left, 30);
    sbInserirTitulo =
        place<ui::SpeedButton>(barra, "sbInserirTitulo", 4, 4, 23, 22, QStringLiteral("+"));
    sbExcluirTitulo =
        place<ui::SpeedButton>(barra, "sbExcluirTitulo", 4, 30, 23, 22, QStringLiteral("-"));
    // A column's lookup button, and F3 in a column that has one marked.
    auto ligaPesquisas = [this](ui::GridTableView *g, const Coluna *inicio, const Coluna *fim) {
        // Entries are keyed by the column's address and hold the lookup number with the F3 mark. A
        // column that this generation leaves out is not found by its field and gets no entry.
        for (const Coluna *c = inicio; c != fim; ++c)
            if (c->pesquisa >= 0)
                if (ui::GridColumn *col = g->columnByField(QString::fromLatin1(c->campo)))
                    m_pesquisas[col] = {c->pesquisa, c->edicao == Edicao::PesquisaF3};
        // The focused cell's column decides what F3 opens. Once teclaF3 has accepted it, the
        // column is known to be in m_pesquisas, so the number read for it is not -1. The key
        // counts as handled even when the user picks nothing.
        new TeclaF3(g->tableView(), [this, g] {
            ui::GridColumn *coluna = g->column(g->tableView()->currentIndex().column());
            if (!teclaF3(g, coluna))
                return false;
            ui::guard(this, [&] { pesquisaNaCelula(coluna, pesquisaDaColunaDaGrade(coluna)); });
            return true;
        });
    };
    // ligaPesquisas is captured by copy because the builder runs after buildLowerGrids has
    // returned; a reference to the local would dangle by then.
    m_cxGrid2 = new GradeSobDemanda(pTituloPagar, [this, ligaPesquisas] {
        // the classic form has only the first
        static constexpr const char *kOcultas[] = {"Aprovado", "Adiantamento", "SequencialTitulo"};
        // The span's length picks the hidden fields, three for the unified form and one for the
        // classic, so "Aprovado" has to stay first in the array.
        ui::GridTableView *g =
            grade(pTituloPagar, "cxGrid2", Ds_Titulos, m_geracao, std::begin(kColunasTitulos),
                  std::end(kColunasTitulos), botaoPesquisa, false,
                  std::span<const char *const>(kOcultas, m_geracao == Geracao::Unified ? 3 : 1));
        ligaPesquisas(g, std::begin(kColunasTitulos), std::end(kColunasTitulos));
        ligaGradeTitulos(g);
        return g;
    });
    gbDocumentosRelacionados =
        aligned<ui::GroupBox>(this, "gbDocumentosRelacionados", ui::Align::Bottom, 110,
                              QStringLiteral("Documentos Relacionados"));
    m_cxGrid3 = new GradeSobDemanda(gbDocumentosRelacionados, [this] {
        if (m_geracao == Geracao::Unified)
            return grade(gbDocumentosRelacionados, "cxGrid3", DS_DocRelacionados, m_geracao,
                         std::begin(kColunasDocumentosUnificada),
                         std::end(kColunasDocumentosUnificada), botaoPesquisa, true);
        return grade(gbDocumentosRelacionados, "cxGrid3", DS_DocRelacionados, m_geracao,
                     std::begin(kColunasDocumentos), std::end(kColunasDocumentos), botaoPesquisa,
                     true);
    });
    GBDistribuicao = aligned<ui::GroupBox>(this, "GBDistribuicao", ui::Align::Client, 0,
                                           QStringLiteral("Distribuição de Custo"));
    // Built directly rather than on demand, because ligaPesquisas and ligaDistribuicao need it
    // before this method ends.
    cxGrid5 = grade(GBDistribuicao, "cxGrid5", DS_DistribuicaoCusto, m_geracao,
                    std::begin(kColunasDistribuicao), std::end(kColunasDistribuicao), botaoPesquisa,
                    false);

    // One handler serves all the grids that share botaoPesquisa; the column passed in tells which
    // lookup to open. A column without an entry gives -1 and the click does nothing.
    botaoPesquisa->onButtonClick = [this](ui::GridColumn *coluna, int) {
        const int numero = pesquisaDaColunaDaGrade(coluna);
        if (numero >= 0)
            pesquisaNaCelula(coluna, numero);
    };
    // These two grids already exist and can be linked now; the payables grid is linked by its own
    // builder.
    ligaPesquisas(cxGrid1DBBandedTableView1, std::begin(kColunasItens), std::end(kColunasItens));
    ligaPesquisas(cxGrid5, std::begin(kColunasDistribuicao), std::end(kColunasDistribuicao));
    ligaDistribuicao();
}

// Gives -1 for a column without a lookup. Zero counts as a lookup number, so callers must test
// with >= 0 and not for truth.
int DeParaForm::pesquisaDaColunaDaGrade(const ui::GridColumn *coluna) const
{
    const auto it = m_pesquisas.find(coluna);
    return it == m_pesquisas.end() ? -1 : it->second.first;
}

// Reads the second half of the entry, which is true only for the kind PesquisaF3. ProdutoPara
// opens by button and by F3, while NotaRemessa, of the kind Pesquisa, has an entry but answers
// false here.
bool DeParaForm::abreComF3(const ui::GridColumn *coluna) const
{
    const auto it = m_pesquisas.find(coluna);
    return it != m_pesquisas.end() && it->second.second;
}

// Decides whether F3 opens a lookup in this cell. The restriction by document type touches the
// item grid alone and only the key: the click handler of the lookup button does not pass through
// here, so the button keeps working for a CT-e.
bool DeParaForm::teclaF3(const ui::GridTableView *grade, const ui::GridColumn *coluna) const
{
    // the classic item grid of a CT-e takes no F3
    if (grade == cxGrid1DBBandedTableView1 && politicaGrade().f3SoNFe &&
        tipoDocumento() != QLatin1String("NFe"))
        return false;
    return abreComF3(coluna);
}

// Runs the base set-up, reads the ST format list anew and loads the document before it chooses the
// focus. The issue date gets the focus if it can take it, otherwise the entry date. An exception
// from the load leaves this method before any focus is set.
void DeParaForm::FormShow()
{
    TF_DetailGrid5::FormShow();
    Q_FormatoST->close();
    Q_FormatoST->open();
    carregaEOrdena();
    if (ui::control(edt_DataEmi)->canFocus())
        setActiveControl(edt_DataEmi);
    else
        setActiveControl(edt_Data);
}

// Runs one load from start to end: preparaCarga empties what an earlier one left, the loader fills
// the tables and ordenaItens sorts the items. Confere is set last, so a load that throws does not
// reach it.
void DeParaForm::carregaEOrdena()
{
    preparaCarga();
    browse::importContext().TipoDocumentoImportacao = tipoDocumento();
    // The document's header, payables and related documents: the NF-e and CT-e loaders. A load
    // that stops half way is remembered: the save refuses what it left.
    conclusaoCarga = {true, false, QString()};
    // The loader is optional; without one the load still counts as complete.
    if (carregaDocumento) {
        try {
            carregaDocumento();
        } catch (const std::exception &e) {
            // The text is kept for verificaItensMontados, and the exception goes on to the caller.
            // Since `concluida` stays false, a later save is refused with this reason.
            conclusaoCarga.falha = ui::exceptionMessage(e);
            throw;
        }
    }
    conclusaoCarga.concluida = true;
    ordenaItens();
    Confere = true;
}

// Resets the form for a new document: the category, the in-memory tables and the queries that
// depend on them, and last the material parameters for codEmpresa. It has to run before the
// loader, as it would wipe out what the loader fills in.
void DeParaForm::preparaCarga()
{
    edt_CategoriaEntrada->clear();
    lblCategoria->setCaption(QString());

    const bool cte = tipoDocumento() == QLatin1String("CTe");
    // A CT-e always shows the payables panel, so its item grid gives up 52 pixels, from 262 to
    // 210. For an NF-e the policy decides about the panel, and the grid keeps its full height
    // either way.
    cxGrid1->setHeight(cte ? 210 : 262);
    // Showing the panel can also be what makes GradeSobDemanda build the payables grid, if nothing
    // has asked for it before.
    pTituloPagar->setVisible(cte || politicaTitulos().painelNaNFe);

    q_CategoriaEntrada->close();
    Q_Almoxarifado->close();
    std::vector<db::Query *> vazias{RxMemoryData, RxMDistribuicaoCusto, RxMemoryOrdemCompra};
    // These two tables are added to the list only for the unified form, so the classic one does
    // not touch them.
    if (m_geracao == Geracao::Unified) {
        vazias.push_back(RxMemoryBO);
        vazias.push_back(RxMemoryOcAnimais);
    }
    for (db::Query *q : vazias)
        esvazia(q);
    // The query is closed before its parameter changes and then opened again, so the row held
    // afterwards belongs to codEmpresa.
    Q_ParametrosMateriais->close();
    Q_ParametrosMateriais->params().byName(QStringLiteral("codigo_empresa")).setValue(codEmpresa);
    Q_ParametrosMateriais->open();
}

const PoliticaMotor &DeParaForm::politicaMotor() const
{
    return m_geracao == Geracao::Unified ? PoliticaMotor::unificada() : PoliticaMotor::classica();
}

// Guards the save against a half-loaded document. The load is checked before the item run, because
// its failure text names the cause. recusa is relied on not to return: no value is returned after
// the last call.
bool DeParaForm::verificaItensMontados() const
{
    if (const ConclusaoCarga &carga = conclusaoCarga; carga.iniciada && !carga.concluida)
        sink().recusa(QStringLiteral("O documento não foi todo carregado: ") + carga.falha +
                          QStringLiteral(" Feche a importação e abra o documento novamente."),
                      ui::MessageKind::Error);
    // A run that never started is the save's own category check.
    const ConclusaoMotor &c = conclusaoMotor;
    if (!c.iniciado || c.concluido)
        return true;
    // A run that stopped after 12 of 30 items is reported as "(12 de 30)" and the save does not go
    // on with the 12.
    sink().recusa(QStringLiteral("Os itens do documento não foram todos montados (%1 de %2). "
                                 "Feche a importação e abra o documento novamente.")
                      .arg(c.montados)
                      .arg(c.total),
                  ui::MessageKind::Error);
}

// Zero stands for no category. An empty edit, letters, "1.5" and a number too large for an int all
// give 0, while " 12 " gives 12.
int DeParaForm::categoriaDigitada() const
{
    bool ok = false;
    const int valor = edt_CategoriaEntrada->text().trimmed().toInt(&ok);
    return ok ? valor : 0;
}

// Returns false and leaves the edit alone when the search ends without a choice. The key is read
// as a double and rounded, so 7.0 is written as "7". Only the text is set here; the category's row
// is read by leCategoria.
bool DeParaForm::escolheCategoria(const char *sql)
{
    const QVariant escolha = F_PesquisaGlobal5->Open(QString::fromUtf8(sql), 1, 2, 3, pgWordSearch,
                                                     QStringLiteral("Descrição"));
    if (escolha.isNull() || !escolha.isValid())
        return false;
    edt_CategoriaEntrada->setText(QString::number(qRound64(escolha.toDouble())));
    return true;
}

// Category 0 is not looked up at all; like a description that is not found, it clears the label.
void DeParaForm::mostraDescricaoCategoria(int categoria)
{
    const QVariant descricao =
        categoria == 0 ? QVariant()
                       : BuscaValor(QStringLiteral("NORVA_MAT.CATEGORIA_NOTA_ENTRADA"),
                                    QStringLiteral("DESCRICAO"),
                                    QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"), categoria);
    lblCategoria->setCaption(descricao.isNull() ? QString() : descricao.toString());
}

// Gives 0 when the category query is closed, has no row or lacks the field, so it can be asked
// before a category was chosen. A caller cannot tell these cases from a flag that is really 0.
int DeParaForm::flagCategoria(const char *campo) const
{
    const db::Field *f = q_CategoriaEntrada->isActive() && !q_CategoriaEntrada->isEmpty()
                             ? q_CategoriaEntrada->findField(QString::fromLatin1(campo))
                             : nullptr;
    return f ? f->asInteger() : 0;
}

// Reads the category's row into q_CategoriaEntrada and fits the form to it; flagCategoria reads
// from that same open row afterwards. The result tells whether the category exists. With an
// unknown one the query stays open but empty.
bool DeParaForm::leCategoria(int categoria)
{
    // Leave to change the PIS/COFINS rates holds only for the category it was given under, so
    // another category withdraws it. old_Categoria is only compared here, not updated.
    if (categoria != old_Categoria)
        permiteAlterarAliqPISCOFINS = false;
    q_CategoriaEntrada->close();
    q_CategoriaEntrada->paramByName(QStringLiteral("sequencial_categoria_entrada"))
        .setValue(categoria);
    q_CategoriaEntrada->open();
    // the row holds the description: the exit shows it without reading it apart
    lblCategoria->setCaption(
        q_CategoriaEntrada->isEmpty()
            ? QString()
            : q_CategoriaEntrada->fieldByName(QStringLiteral("Descrição")).asString());
    // The box quantity column shows only when the category's flag is exactly 1. An unknown
    // category hides it as well, because the empty query is tested before its field is read.
    if (ui::GridColumn *caixa =
            cxGrid1DBBandedTableView1->columnByField(QStringLiteral("QtdeCxPc")))
        caixa->setVisible(
            !q_CategoriaEntrada->isEmpty() &&
            q_CategoriaEntrada->fieldByName(QStringLiteral("UTILIZA_QUANTIDADE_CAIXA"))
                    .asInteger() == 1);
    if (!q_CategoriaEntrada->isEmpty())
        return true;
    // the focus goes back once the event that left the edit is over
    QTimer::singleShot(0, edt_CategoriaEntrada, [e = QPointer<ui::Edit>(edt_CategoriaEntrada)] {
        // The form may be closed before the event loop gets here; the pointer is then null and
        // there is nothing to focus.
        if (e)
            e->setFocus();
    });
    const QString texto = QStringLiteral("Categoria de entrada não cadastrada");
    // The policy or the sink's mode can each demand that the refusal be raised; otherwise the user
    // gets a message and the caller gets false. The focus timer was started before this point, so
    // it is already queued in both cases.
    if (politicaMotor().recusaCategoriaLevantada || sink().modo() == ModoRecusa::Levanta)
        sink().levanta(texto);
    ui::showInformation(texto, QStringLiteral(".:: Informação ::."));
    return false;
}

// Shows or hides the reduction column by the tax situation of the current item's IcmsDe. The test
// looks at one row, but the visibility applies to the whole column, so the result holds only while
// that row is the current one.
void DeParaForm::ajustaColunaReducao(const QString &campoColuna)
{
    auto emEdicao = [](const db::Query *q) {
        return q->state() == db::DataSetState::Edit || q->state() == db::DataSetState::Insert;
    };
    // The code is compared as a number: "020" becomes 20, and an empty or non-numeric text becomes
    // 0.
    const double icms = RxMemoryData->fieldByName(QStringLiteral("IcmsDe")).asString().toDouble();
    Q_SituacaoTributaria->close();
    Q_SituacaoTributaria->paramByName(QStringLiteral("SITUACAO_ICMS")).setValue(icms);
    Q_SituacaoTributaria->open();
    const bool tributada =
        !Q_SituacaoTributaria->isEmpty() &&
        Q_SituacaoTributaria->fieldByName(QStringLiteral("TIPO_TRIBUTACAO_ICMS")).asInteger() == 1;
    // With tax type 1 and reduction type 2 the column shows and its value stays. With 1 and 0 it
    // is hidden and the value may be set to zero below. With any other tax type, or no row found,
    // it is hidden and the value is left alone.
    const bool reduz =
        tributada &&
        Q_SituacaoTributaria->fieldByName(QStringLiteral("TIPO_REDUCAO_ICMS")).asInteger() != 0;
    if (ui::GridColumn *reducao = cxGrid1DBBandedTableView1->columnByField(campoColuna))
        reducao->setVisible(reduz);
    // Nothing is written unless RxMemoryDataAux is being edited, even if RxMemoryData is. The
    // inner test then passes over a table that is not in edit or insert state, so no field is
    // written outside an edit. Zeroing the value keeps a reduction from staying behind in a column
    // the user no longer sees.
    if (tributada && !reduz && emEdicao(RxMemoryDataAux))
        for (db::Query *t : {RxMemoryData, RxMemoryDataAux})
            if (emEdicao(t))
                t->fieldByName(QStringLiteral("ReducaoIcms")).setValue(0);
}

} // namespace xmlimport
