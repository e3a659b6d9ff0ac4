/*
 * Builds the mapping form for one imported document and drives it from opening to the hand-over to
 * the unified browse. The opener puts company, access key, document kind and XML into the form's
 * fields; binding the XML yields the tax ids, and loading fills the rows and sorts them. Two
 * inputs then steer the rest: the entry date decides whether the automatic entry taxes apply and
 * lock their columns, and the category starts the mapping engine, the titles and the category
 * panels. Both end in the same switch, vImpostoEntradaAutomatico, which the rule button, the
 * column locks, F3 and the engine read. An adapter class at the end offers all this to the browse
 * through its interface, with or without a user.
 */
#include "U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_RegrasImposto.h>

#include "cargacte.h"
#include "carganfe.h"

#include "danfe.h"
#include "deparanovosql.h"
#include "errorsink.h"
#include "regrasmapeamento.h"

#include <framework/lookups/C_PesquisaGlobal5.h>
#include <framework/reports/reportframe.h>
#include <invoice/browse/importcontext.h>
#include <invoice/browse/mapeamentounificado.h>
#include <invoice/header/context/controls/headerlayout.h>
#include <shell/U_NORVA.h>

#include <platform/db/column.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/net/middleware.h>
#include <platform/os/desktopfiles.h>
#include <platform/report/band.h>
#include <platform/report/dbtext.h>
#include <platform/report/image.h>
#include <platform/report/label.h>
#include <platform/report/report.h>
#include <platform/report/shape.h>
#include <platform/report/sysdata.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/edit.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/label.h>
#include <platform/ui/panel.h>
#include <platform/ui/radiogroup.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/xml/document.h>
#include <platform/xml/layouts.h>

#include <QPointer>
#include <QTimer>

using header::layout::aligned;
using header::layout::place;

// Points at the form the adapter created last, and is null when that form is gone. It does not own
// the form.
TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *F_Nota_Entrada_DE_PARA_Produtos_V3_Novo = nullptr;

namespace {

// The columns the automatic rules fill, in the order the switch walks them.
const char *const kColunasRegra[] = {"CfopPara",    "IcmsPara",   "AliquotaIcms", "IpiPara",
                                     "AliquotaIPI", "CofinsPara", "AliquotaPis",  "AliquotaCofins",
                                     "CfopDe",      "IcmsDe",     "IpiDe",        "CofinsDe"};

} // namespace

// The base constructor runs first and supplies the header panel, grid and buttons that buildFrame
// then places controls on. The query gets its SQL here but stays closed until the divergence
// report is asked for.
TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo(QWidget *owner)
    : xmlimport::DeParaForm(owner, QStringLiteral("F_Nota_Entrada_DE_PARA_Produtos_V3_Novo"),
                            xmlimport::Geracao::Unified)
{
    Q_Divergencia = new db::Query(this);
    Q_Divergencia->setObjectName(QStringLiteral("Q_Divergencia"));
    Q_Divergencia->sql().setText(QString::fromUtf8(xmlimport::deparanovosql::Divergencia));
    buildFrame();
    buildPaineis();
    // The loader, which runs before the form is drawn, shows the regions below the items for the
    // kind that has them (a CT-e); shown with the form, an NF-e would make their grids only for
    // the loader to hide them.
    pTituloPagar->setVisible(false);
    gbDocumentosRelacionados->setVisible(false);

    // The kind is tested when the loader runs, not here, because the opener sets nEspecie only
    // after the form has been constructed.
    carregaDocumento = [this] {
        if (tipoDocumento() == QLatin1String("NFe"))
            xmlimport::carregaNFe(*this);
        else
            xmlimport::carregaCTe(*this);
    };
    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onClose = [this](QObject *sender, ui::CloseAction &action) { FormClose(sender, action); };
    B_Novo->onClick = [this] { B_NovoClick(); };
    B_Grava->onClick = [this] { B_GravaClick(); };
    // The button passes itself as sender, since b_PesquisaClick ignores a call that comes with
    // another one.
    b_Pesquisa->onClick = [this] { b_PesquisaClick(b_Pesquisa); };
    btnPreview->onClick = [this] { btnPreviewClick(); };
    btnVisualizaRegrasImpostos->onClick = [this] { btnVisualizaRegrasImpostosClick(); };
    edt_CategoriaEntrada->onChange = [this] { edt_CategoriaEntradaChange(); };
    edt_CategoriaEntrada->onExit = [this] { edt_CategoriaEntradaExit(edt_CategoriaEntrada); };
    edt_CategoriaEntrada->onKeyDown = [this](QObject *, int &key, Qt::KeyboardModifiers) {
        edt_CategoriaEntradaKeyDown(key);
    };
    // Each change refreshes the filling hint, but the tax switch is worked out again only when the
    // date differs from the last one seen. Setting the same date twice therefore costs no second
    // reading of the rules. m_dataVista starts as a null date, so clearing a field that was
    // already empty counts as no change.
    edt_Data->onChange = [this] {
        edt_DataPropertiesChange();
        if (edt_Data->date() != m_dataVista) {
            m_dataVista = edt_Data->date();
            edt_DataPropertiesEditValueChanged();
        }
    };
}

// The pointer is cleared only if it still means this form. With forms A and B opened in that order
// it points at B, so destroying A must leave it alone.
TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::~TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo()
{
    if (F_Nota_Entrada_DE_PARA_Produtos_V3_Novo == this)
        F_Nota_Entrada_DE_PARA_Produtos_V3_Novo = nullptr;
}

// Adds the unified controls to the base form and records which rule columns were read-only to
// begin with. It has to run before anything locks those columns, or the lock would be recorded as
// their own state.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::buildFrame()
{
    B_Novo->setCaption(QStringLiteral("&Imprimir Divergencias"));
    B_Grava->setCaption(QStringLiteral("&Importar"));

    pnTopoDireito = aligned<ui::Panel>(pCabecalho, "pnTopoDireito", ui::Align::Right, 320);
    // Makes one category group, hidden until a category asks for it. The groups are 20 high and
    // start at 2, 24, 46 and 68, so a gap of 2 stays between them; 4 + 312 leaves a margin of 4 in
    // the panel's 320.
    auto grupo = [this](const char *name, const char *caption, int top) {
        auto *g =
            place<ui::GroupBox>(pnTopoDireito, name, 4, top, 312, 20, QString::fromUtf8(caption));
        g->setVisible(false);
        return g;
    };
    gbBoletimOcorrencia = grupo("gbBoletimOcorrencia", "Boletim Ocorrência", 2);
    // Placed inside the occurrence group, so it cannot be seen while that group is hidden, even
    // though it is not hidden itself.
    gbRegraFinanceira = place<ui::GroupBox>(gbBoletimOcorrencia, "gbRegraFinanceira", 200, 0, 110,
                                            20, QStringLiteral("Regra Financeira"));
    cxDB_RegraFinanceira =
        place<ui::RadioGroup>(gbRegraFinanceira, "cxDB_RegraFinanceira", 4, 2, 100, 16, QString());
    // The order matters to code that reads the choice by index: 0 is "Reembolso" and 1 is
    // "Compensação".
    cxDB_RegraFinanceira->setItems({QStringLiteral("Reembolso"), QStringLiteral("Compensação")});
    gbOrdemCompra = grupo("gbOrdemCompra", "Ordem Compra", 24);
    gbOrdemCompraAnimais = grupo("gbOrdemCompraAnimais", "Ordem Compra Animais", 46);
    gbContratoDespesas = grupo("gbContratoDespesas", "Contrato Despesas", 68);
    edtContrato = place<ui::Edit>(gbContratoDespesas, "edtContrato", 4, 2, 80, 16);
    edtDataVencimento =
        place<ui::DateEdit>(gbContratoDespesas, "edtDataVencimento", 90, 2, 100, 16);

    Panel13 = aligned<ui::Panel>(cxGrid1, "Panel13", ui::Align::Bottom, 26);
    btnVisualizaRegrasImpostos =
        place<ui::SpeedButton>(Panel13, "btnVisualizaRegrasImpostos", 4, 2, 23, 22, QString());
    btnVisualizaRegrasImpostos->setHint(QStringLiteral("Visualizar Regras de Impostos"));
    btnVisualizaRegrasImpostos->setVisible(false);

    pnlGerandoNota = place<ui::Panel>(this, "pnlGerandoNota", 300, 200, 300, 60,
                                      QStringLiteral("Aguarde, criando nota!"));
    pnlGerandoNota->setVisible(false);

    // A column the grid does not have is skipped, so the later locking loop walks only existing
    // columns and needs no null test.
    for (const char *campo : kColunasRegra)
        if (ui::GridColumn *c =
                cxGrid1DBBandedTableView1->columnByField(QString::fromLatin1(campo)))
            m_colunasRegra.emplace_back(c, c->isReadOnly());
}

// Lays out the divergence report in code: a page header with logo, company and column titles, one
// detail line per row of Q_Divergencia, and a footer with user, print time and page. Logo, company
// name and user are left blank here and filled by the before-print handler, so a second preview
// reuses the same layout with fresh values.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::buildDivergencia()
{
    ppRDivergencia = new report::Report(this, QStringLiteral("ppRDivergencia"));
    ppRDivergencia->setDataSet(Q_Divergencia);
    // A day without divergences still gives a page, which is why the before-print handler has a
    // branch for an empty query.
    ppRDivergencia->setPrintIfEmpty(true);
    ppRDivergencia->setReportTitle(
        QStringLiteral("RELATÓRIO DE DIVERGENCIAS DA IMPORTAÇÃO DO XML DA NFe - ENTRADA"));
    ppRDivergencia->beforePrint = [this](report::Report &, bool &) { ppRDivergenciaBeforePrint(); };

    // Auto-size is off, so a label keeps the given width whatever caption is set later, and the
    // title can be aligned to the right edge.
    auto texto = [](report::Band *b, const char *name, const QString &caption, int left, int top,
                    int width, bool negrito = false) {
        auto *l = new report::Label(b, QString::fromLatin1(name), caption);
        l->setBounds(left, top, width, 17);
        l->setAutoSize(false);
        l->setFontBold(negrito);
        return l;
    };
    // The field name serves both as the control's name and as the column read, so it must match a
    // column of the report's query.
    auto dado = [](report::Band *b, const char *field, int left, int width) {
        auto *t = new report::DBText(b, QString::fromLatin1(field));
        t->setDataField(QString::fromLatin1(field));
        t->setBounds(left, 2, width, 17);
        t->setAutoSize(false);
        return t;
    };

    auto *cabecalho = new report::Band(ppRDivergencia, report::BandKind::PageHeader,
                                       QStringLiteral("ppHeaderBand1"));
    cabecalho->setHeight(96);
    ppImageLogo = new report::Image(cabecalho, QStringLiteral("ppImageLogo"));
    ppImageLogo->setBounds(0, 0, 120, 50);
    ppImageLogo->setStretch(true);
    auto *titulo = texto(cabecalho, "ppLabelTitulo", ppRDivergencia->reportTitle(), 130, 4,
                         cabecalho->width() - 130, true);
    titulo->setAlignment(Qt::AlignRight);
    texto(cabecalho, "ppLabelEmpresa", QStringLiteral("Empresa:"), 130, 30, 60, true);
    ppLabelRazaoSocial = texto(cabecalho, "ppLabelRazaoSocial", QString(), 192, 30, 400);
    // Left edges shared by the titles and the detail fields, so both move together. Each detail
    // field ends 10 before the next column: 0 + 100 before 110, 110 + 110 before 230, 230 + 90
    // before 330, 330 + 220 before 560. The last one takes the rest of the band.
    const int colunas[] = {0, 110, 230, 330, 560};
    const char *titulos[] = {"Data Importação", "Usuário", "Cód. Divergencia",
                             "Descrição Divergencia", "Chave NFe"};
    // The temporary byte array behind constData() lives until the call ends, and texto turns the
    // name into a QString before that.
    for (int i = 0; i < 5; ++i)
        texto(cabecalho, QStringLiteral("ppLabelColuna%1").arg(i).toLatin1().constData(),
              QString::fromUtf8(titulos[i]), colunas[i], 76, i == 3 ? 220 : 110, true);

    auto *detalhe =
        new report::Band(ppRDivergencia, report::BandKind::Detail, QStringLiteral("ppDetailBand1"));
    detalhe->setHeight(20);
    dado(detalhe, "DATA_IMPORTACAO", colunas[0], 100)->setMask(QStringLiteral("dd/mm/yyyy"));
    dado(detalhe, "USUARIO_IMPORTACAO", colunas[1], 110);
    dado(detalhe, "CODIGO_RETORNO_SEFAZ", colunas[2], 90);
    dado(detalhe, "DESCRICAO_SEFAZ", colunas[3], 220);
    dado(detalhe, "CHAVE_NFE", colunas[4], detalhe->width() - colunas[4]);

    auto *rodape = new report::Band(ppRDivergencia, report::BandKind::PageFooter,
                                    QStringLiteral("ppFooterBand1"));
    rodape->setHeight(40);
    texto(rodape, "ppLabelSistema", QStringLiteral("Sistemas Corporativos - NORVA"), 0, 4, 220);
    ppLabelUsuario = texto(rodape, "ppLabelUsuario", QString(), 230, 4, 200);
    texto(rodape, "ppLabelEmissao", QStringLiteral("Emissão:"), 440, 4, 60);
    auto *emissao = new report::SysData(rodape, QStringLiteral("ppSystemVariableEmissao"));
    emissao->setKind(report::SysDataKind::DateTime);
    emissao->setBounds(500, 4, 130, 17);
    auto *pagina = new report::SysData(rodape, QStringLiteral("ppSystemVariablePagina"));
    pagina->setKind(report::SysDataKind::PageNumber);
    pagina->setText(QStringLiteral("Página "));
    pagina->setBounds(rodape->width() - 80, 4, 80, 17);
    pagina->setAlignment(Qt::AlignRight);
}

// Turns the opener's upper-case kind into the mixed-case one used inside the form. Only the exact
// "NFE" gives "NFe"; an empty or differently written kind, "NFe" included, gives "CTe".
QString TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::tipoDocumento() const
{
    // asked several times a row by the grid's rules: the three letters compared in place
    const bool nfe =
        nEspecie.size() == 3 && nEspecie[0] == u'N' && nEspecie[1] == u'F' && nEspecie[2] == u'E';
    return nfe ? QStringLiteral("NFe") : QStringLiteral("CTe");
}

// In a multi-CT-e import a refusal is raised to the caller; otherwise it is shown. The flag is
// read at each call, so it may change while the form lives.
xmlimport::ModoRecusa TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::modoRecusa() const
{
    return browse::importContext().ImportacaoMultiCTe ? xmlimport::ModoRecusa::Levanta
                                                      : xmlimport::ModoRecusa::Mostra;
}

// regrasImposto is borrowed: the form never deletes it, so whoever sets it must keep it alive as
// long as the form uses it.
xmlimport::RegrasImpostoMapeamento &TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::regras() const
{
    return regrasImposto ? *regrasImposto : xmlimport::regrasImpostoMapeamentoPadrao();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::FormCreate()
{
    TF_DetailGrid5::FormCreate();
    Confere = false;
    ExisteRegraCTE = false;
    ExisteRegraNFE = false;
    // The flag lives in the shared import context, so a multi-CT-e opener has to set it after this
    // method has run.
    browse::importContext().ImportacaoMultiCTe = false;
}

// Needs XMLDocument1 and, if the opener has one, LimiteXml set beforehand. The test is
// case-sensitive: any kind but "NFE" is read as a CT-e.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ExecutaWS(const QString &sEspecie)
{
    const xml::Document doc =
        xmlimport::documentoDaImportacao(Q_FormatoST->database(), XMLDocument1, {}, LimiteXml);
    const xml::Parties partes =
        sEspecie == QLatin1String("NFE") ? xml::NFe400(doc).parties() : xml::CTe(doc).parties();
    // Members change only after reading and parsing have succeeded; if either throws, the tax ids
    // and DocXML keep their former values.
    CNPJDestinatario = partes.recipient;
    CNPJEmitente = partes.emitter;
    DocXML = doc;
}

// The tax switch is set before the load, so the loader already works under the right state for the
// current entry date.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::FormShow()
{
    TF_DetailGrid5::FormShow();
    HabilitaDesabilitaImpostoEntradaAutomatico();
    CarregaDadosNotaFiscal();
}

// Also called directly by an opener that never shows the form, which then has to call
// HabilitaDesabilitaImpostoEntradaAutomatico itself. The emission date is cleared before loading,
// so one set earlier is lost. The columns are locked last, once the load is done.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::CarregaDadosNotaFiscal()
{
    codEmpresa = CodigoEmpresa;
    edt_DataEmi->clear();
    DataEmissao.clear();
    carregaEOrdena();
    atualizaPreenchimento();
    HabilitaDesabilitaColunasImpostoAuto();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::FormClose(QObject *Sender, ui::CloseAction &Action)
{
    // Asks for the form to be freed on closing, which is why the adapter holds it through a
    // QPointer. The base handler receives the action afterwards and can still change it.
    Action = ui::CloseAction::Free;
    TF_DetailGrid5::FormClose(Sender, Action);
}

// The hint stays until both the entry date and a category are given.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::atualizaPreenchimento()
{
    lbPreenchimento->setVisible(edt_Data->isEmpty() || categoriaDigitada() == 0);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::edt_CategoriaEntradaChange()
{
    atualizaPreenchimento();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::edt_DataPropertiesChange()
{
    atualizaPreenchimento();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::edt_DataPropertiesEditValueChanged()
{
    atualizaPreenchimento();
    HabilitaDesabilitaImpostoEntradaAutomatico();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::edt_CategoriaEntradaKeyDown(int &Key)
{
    if (Key == Qt::Key_F3)
        b_Pesquisa->click();
}

// A category picked in the lookup goes through the same exit handler as a typed one, so both have
// the same effects. Cancelling the lookup changes nothing.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::b_PesquisaClick(QObject *Sender)
{
    if (Sender != b_Pesquisa)
        return;
    if (escolheCategoria(xmlimport::deparanovosql::Categorias))
        edt_CategoriaEntradaExit(this);
}

// Confirms the typed category and brings everything that depends on it up to date. The marks are
// zeroed first, so they stay 0 for an empty category or when leCategoria raises; in the second
// case none of the later steps run. The sender is not used, which lets the lookup and the adapter
// call it directly.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::edt_CategoriaEntradaExit(QObject *)
{
    // The category's marks start over.
    vRealizaApontamentoRetornoNotaRemessa = 0;
    vIdModalidadeTransporte = 0;
    vCategoriaServico = 0;
    const int categoria = categoriaDigitada();
    if (categoria > 0) {
        // Its row and description; an unknown category is raised.
        leCategoria(categoria);
        // Comes after leCategoria, so an unknown category is never stored.
        SetSeqCategoriaEntrada(categoria);
        // The category's mappings and the purchase orders, once.
        if (old_Categoria == 0) {
            // Runs only while old_Categoria is 0. The engine uses the tax switch as the last date
            // change left it, because this handler recomputes it only at its end; the entry date
            // should therefore be set before the category.
            buscaDeParaCategoria();
            ConsolidaOrdensCompra();
        }
        // Its marks.
        vRealizaApontamentoRetornoNotaRemessa =
            db::column(*q_CategoriaEntrada, "REALIZAR_APONTAMENTO_RET_REM").asInteger();
        vCategoriaServico = db::column(*q_CategoriaEntrada, "SERVICOS").asInteger();
        vIdModalidadeTransporte =
            db::column(*q_CategoriaEntrada, "ID_MODALIDADE_TRANSPORTE").asInteger();
        // The automatic titles.
        geraTitulosAutomaticos();
    } else {
        mostraDescricaoCategoria(categoria);
    }
    // The remittance column.
    ExibeColunaNotaRemessa();
    // The reduction column and the category panels.
    if (!RxMemoryData->isEmpty()) {
        ajustaColunaReducao(QStringLiteral("ReducaoIcms"));
        // Emptying comes before configuring, so entries made for one category do not remain under
        // the next. It happens at every exit with rows loaded, even if the category is the same.
        LimpaPaineisCategoria();
        ConfiguraPaineisCategoria();
    }
    // The filling state and the automatic entry taxes.
    atualizaPreenchimento();
    HabilitaDesabilitaImpostoEntradaAutomatico();
}

// The column shows only when the mark is exactly 1, so it is hidden again once the category is
// emptied, because the marks were reset to 0.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ExibeColunaNotaRemessa()
{
    if (ui::GridColumn *c = cxGrid1DBBandedTableView1->columnByField(QStringLiteral("NotaRemessa")))
        c->setVisible(vRealizaApontamentoRetornoNotaRemessa == 1);
}

// Bundles what the engine needs to know about the automatic taxes. The environment is local and
// its callback captures this form, so both are meant for the duration of the call; through the
// callback the engine shows or hides the rule button.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::buscaDeParaCategoria()
{
    xmlimport::AmbienteRegras ambiente;
    ambiente.ativo = vImpostoEntradaAutomatico;
    ambiente.regras = &regras();
    ambiente.ufEmpresa = UfEmpresa;
    ambiente.botaoRegras = [this](bool visivel) {
        btnVisualizaRegrasImpostos->setVisible(visivel);
    };
    xmlimport::executaMotor(*this, politicaMotor(), ambiente);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::geraTitulosAutomaticos()
{
    propoeTitulosDaCategoria();
}

// Decides from the entry date and the configuration whether the automatic entry taxes apply, then
// updates the rule button and the column locks. It must run again whenever the date changes, since
// the other methods only read the stored result.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::HabilitaDesabilitaImpostoEntradaAutomatico()
{
    xmlimport::RegrasImpostoMapeamento &r = regras();
    const QDate entrada = edt_Data->date();
    // An empty entry date counts as before the start whatever the configuration says (the form
    // shows with none): the configuration is read only for a date.
    vImpostoEntradaAutomatico = entrada.isValid() && r.ImpostoEntradaAutomaticoAtivo();
    if (vImpostoEntradaAutomatico) {
        vDataImpostoEntradaAutomatico = r.InicioImpostoEntradaAutomatico();
        // The time of day is dropped. With a start of 1 March at 14:00, an entry on 1 March is
        // under the rules and one on 28 February is not. If no valid start date is configured, the
        // switch stays on.
        const QDate inicio = vDataImpostoEntradaAutomatico.toDateTime().date();
        // Whole days.
        if (inicio.isValid() && entrada < inicio)
            vImpostoEntradaAutomatico = false;
    }
    btnVisualizaRegrasImpostos->setVisible(vImpostoEntradaAutomatico);
    HabilitaDesabilitaColunasImpostoAuto();
}

// Any one of three reasons locks a column: its own read-only state, the automatic rules, or the
// core's lock on that rate. Starting from the recorded state each time makes the call repeatable:
// a column that was read-only from the start stays so after the rules are switched off.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::HabilitaDesabilitaColunasImpostoAuto()
{
    // Under the rules their columns take no typing; otherwise each has its own editing back.
    for (const auto &[coluna, somenteLeitura] : m_colunasRegra)
        coluna->setReadOnly(somenteLeitura || vImpostoEntradaAutomatico ||
                            aliquotaTravada(coluna->fieldName()));
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::aplicaEdicaoAliquotas()
{
    // every rate column is a rule column
    HabilitaDesabilitaColunasImpostoAuto();
}

// Opens the rule view on the ICMS, IPI and PIS/COFINS rule ids of the current row; without rows
// there is nothing to look up.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::btnVisualizaRegrasImpostosClick()
{
    if (RxMemoryData->isEmpty())
        return;
    // The shared rule view, as the item editor makes it: a whole form of its own, made when first
    // asked for rather than with every mapping form.
    if (!F_Nota_Entrada_Detalhe_Item_RegrasImposto)
        items::criaRegrasImposto();
    regras().ChamaTela(db::column(*RxMemoryData, "id_parametro_imp_ent_ICMS").asFloat(),
                       db::column(*RxMemoryData, "id_parametro_imp_ent_IPI").asFloat(),
                       db::column(*RxMemoryData, "id_parametro_imp_ent_PISCOFINS").asFloat());
}

// In the item grid F3 works only for an NF-e import, with the automatic taxes off, on a column
// that has a lookup (index 0 or above). Here the kind comes from the browse's context and is
// spelled "NFe", unlike nEspecie. Other grids follow the base rule.
bool TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::teclaF3(const ui::GridTableView *grade,
                                                       const ui::GridColumn *coluna) const
{
    if (grade != cxGrid1DBBandedTableView1)
        return DeParaForm::teclaF3(grade, coluna);
    return browse::importContext().TipoDocumentoImportacao == QLatin1String("NFe") &&
           !vImpostoEntradaAutomatico && pesquisaDaColunaDaGrade(coluna) >= 0;
}

// Downloads the DANFE for the access key and opens it with the desktop's program. The key is
// checked before a client is set up, and a client made here is kept in IdHTTP1 for the next click.
// Only FalhaDanfe becomes a message; any other exception passes on to the caller.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::btnPreviewClick()
{
    const QString chave = nChaveAcesso;
    try {
        xmlimport::verificaChaveDanfe(chave);
        if (!IdHTTP1)
            IdHTTP1 =
                xmlimport::clienteMiddlewareDaEmpresa(Q_Divergencia->database(), CodigoEmpresa);
        const QString arquivo = xmlimport::baixaDanfe(*IdHTTP1, chave);
        if (!os::desktopFiles().open(arquivo))
            throw xmlimport::FalhaDanfe(QStringLiteral("o arquivo não pôde ser aberto"));
    } catch (const xmlimport::FalhaDanfe &falha) {
        sink().recusa(xmlimport::textoFalhaDanfe(chave, falha.motivo()), ui::MessageKind::Error);
    }
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::B_NovoClick()
{
    // Closed first so that reopening runs the query with the new parameters and picks up
    // divergences recorded since the last preview.
    Q_Divergencia->close();
    Q_Divergencia->paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(CodigoEmpresa);
    Q_Divergencia->paramByName(QStringLiteral("DATA_IMPORTACAO")).setValue(QDate::currentDate());
    Q_Divergencia->open();
    // made at its first print: most imports never print it
    if (!ppRDivergencia)
        buildDivergencia();
    framework::showPreview(ppRDivergencia);
}

// Runs before each print and fills the parts that can differ between previews. The company name
// comes from the first row, or from a lookup by CodigoEmpresa when the query is empty.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ppRDivergenciaBeforePrint()
{
    framework::loadCompanyLogo(ppImageLogo);
    // One company's rows: the first one names it; without rows the company itself.
    ppLabelRazaoSocial->setCaption(
        Q_Divergencia->isEmpty()
            ? BuscaValor(QStringLiteral("NORVA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                         QStringLiteral("CODIGO_EMPRESA"), CodigoEmpresa)
                  .toString()
            : Q_Divergencia->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString());
    ppLabelUsuario->setCaption(QStringLiteral("Usuário: ") + UsuarioAtual());
}

namespace xmlimport {

namespace {

/// The form as the unified browse's openers drive it; the window goes with it unless it freed
/// itself on closing.
class MapeamentoV3Novo final : public browse::MapeamentoUnificado
{
public:
    // Creates the form and makes it the current one in the global pointer, replacing an earlier
    // form there without closing it.
    explicit MapeamentoV3Novo(QWidget *owner)
        : m_form(ui::createForm<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>(owner))
    {
        F_Nota_Entrada_DE_PARA_Produtos_V3_Novo = m_form;
    }
    // The QPointer turns null when the form has already freed itself, and deleting null does
    // nothing, so the form is never deleted twice.
    ~MapeamentoV3Novo() override { delete m_form.data(); }

    // Returns null once the form has been freed. The other methods go through the pointer without
    // a test, so they may be called only while the form exists.
    ui::Form *form() override { return m_form; }
    void setCodigoEmpresa(double codigo) override { m_form->CodigoEmpresa = codigo; }
    void setUfEmpresa(const QString &uf) override { m_form->UfEmpresa = uf; }
    void setChaveAcesso(const QString &chave) override { m_form->nChaveAcesso = chave; }
    void setEspecie(const QString &especie) override { m_form->nEspecie = especie; }
    void setCodigoFornecedor(double codigo) override { m_form->codigo_fornecedor = codigo; }
    void setMultiCte(double conta, double objetoCusto, const QString &descricaoConta,
                     const QString &descricaoObjeto) override
    {
        m_form->MultiCte_CONTA = conta;
        m_form->MultiCte_OBJETO_CUSTO = objetoCusto;
        m_form->MultiCte_DESCR_CONTA_CONTABIL_MC = descricaoConta;
        m_form->MultiCte_DESCR_OBJETO_CUSTO_MC = descricaoObjeto;
    }
    void setMiddleware(std::shared_ptr<net::MiddlewareClient> cliente) override
    {
        m_form->IdHTTP1 = std::move(cliente);
    }
    // Text and size limit have to be set before ExecutaWS, which reads both.
    void setXML(const QString &texto) override { m_form->XMLDocument1 = texto; }
    void setLimiteXml(qint64 bytes) override { m_form->LimiteXml = bytes; }
    void ExecutaWS(const QString &especie) override { m_form->ExecutaWS(especie); }
    QString CNPJEmitente() const override { return m_form->CNPJEmitente; }
    QString CNPJDestinatario() const override { return m_form->CNPJDestinatario; }
    void HabilitaDesabilitaImpostoEntradaAutomatico() override
    {
        m_form->HabilitaDesabilitaImpostoEntradaAutomatico();
    }
    void CarregaDadosNotaFiscal() override { m_form->CarregaDadosNotaFiscal(); }
    // Has to follow CarregaDadosNotaFiscal, which clears the emission date.
    void setDatas(const QDate &emissao, const QDate &entrada) override
    {
        m_form->edt_DataEmi->setDate(emissao);
        m_form->edt_Data->setDate(entrada);
    }
    // The exit handler is called explicitly because the category's work happens there; the change
    // handler only refreshes the hint. An unknown category raises through this call.
    void confirmaCategoria(int categoria) override
    {
        m_form->edt_CategoriaEntrada->setText(QString::number(categoria));
        m_form->edt_CategoriaEntradaExit(m_form);
    }
    void B_GravaClick() override { m_form->B_GravaClick(); }
    // The scope object is handed out as shared_ptr<void>, which still runs the right destructor.
    // The scope lasts until the caller drops its last copy, so the result must be kept, not
    // discarded.
    std::shared_ptr<void> semUsuario() override { return std::make_shared<HeadlessSinkScope>(); }

private:
    QPointer<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo> m_form;
};

} // namespace

// Gives the browse a factory instead of a form: each call creates a new adapter with its own form,
// and the caller owns the adapter.
void registerMappingFormV3Novo()
{
    browse::registerMapeamentoUnificado(
        [](QWidget *owner) { return std::make_unique<MapeamentoV3Novo>(owner); });
}

} // namespace xmlimport
