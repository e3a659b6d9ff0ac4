// The item editor's show sequence: its steps by name and in order, the read-only modes of the
// document's situation and import flag, the window fitted on show and on every move, and the
// colouring of the material lookup.

#include "itemeditor.h"
#include "itemeditorsql.h"
#include "itemmaterialsql.h"
#include "windowfit.h"

#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/label.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/radiogroup.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/dblookupcombobox.h>
#include <platform/uidata/gridcellstyle.h>
#include <shell/U_NORVA.h>

#include <QBoxLayout>
#include <QLabel>
#include <QMoveEvent>
#include <QScreen>

namespace items {

// The table is a function-local static handed out by reference, so the address of an entry stays
// the same between calls. FormShow relies on that when it skips the step it has already run.
const std::vector<ItemEditor::PassoExibicao> &ItemEditor::passosExibicao()
{
    using E = ItemEditor;
    // The order carries dependencies. SuspendeVerificaSituacao switches off a flag that
    // TipoTributacao switches on again; AliquotaEstadoOrigem fills a rate that ValoresIniciais
    // then records; QuantidadeCaixa loads the category row read by PaginasPatrimonio and
    // PaginaImportacao; AjustaForm measures pages that PaginaDistribuicao shows or hides. Moving
    // an entry means checking what it reads and who set it.
    static const std::vector<PassoExibicao> passos{
        {"FechaFormatoICMSSTRetido", &E::exibicaoFechaFormatoICMSSTRetido},
        {"AbreFormatoICMSSTRetido", &E::exibicaoAbreFormatoICMSSTRetido},
        {"SuspendeVerificaSituacao", &E::exibicaoSuspendeVerificaSituacao},
        {"QuantidadeEstoqueDigitada", &E::exibicaoQuantidadeEstoqueDigitada},
        {"QuadroPelaSituacao", &E::exibicaoQuadroPelaSituacao},
        {"ConfiguracaoPais", &E::exibicaoConfiguracaoPais},
        {"AliquotaEstadoOrigem", &E::exibicaoAliquotaEstadoOrigem},
        {"ValoresIniciais", &E::exibicaoValoresIniciais},
        {"TipoTributacao", &E::exibicaoTipoTributacao},
        {"AbreCategoria", &E::exibicaoAbreCategoria},
        {"SituacoesDoItem", &E::exibicaoSituacoesDoItem},
        {"ValoresIniciaisCfopBem", &E::exibicaoValoresIniciaisCfopBem},
        {"PlanoContasUnificado", &E::exibicaoPlanoContasUnificado},
        {"AplicacaoDiretaMaterial", &E::exibicaoAplicacaoDiretaMaterial},
        {"Almoxarifado", &E::exibicaoAlmoxarifado},
        {"ItensSoValor", &E::exibicaoItensSoValor},
        {"MaterialFoco", &E::exibicaoMaterialFoco},
        {"ObservacaoLivros", &E::exibicaoObservacaoLivros},
        {"PrimeiroCampo", &E::exibicaoPrimeiroCampo},
        {"Utilizacao", &E::exibicaoUtilizacao},
        {"DadosDoItem", &E::exibicaoDadosDoItem},
        {"FimNovo", &E::exibicaoFimNovo},
        {"PaginaDistribuicao", &E::exibicaoPaginaDistribuicao},
        {"PaginaLoteValidade", &E::exibicaoPaginaLoteValidade},
        {"FimClickAdiciona", &E::exibicaoFimClickAdiciona},
        {"QuantidadeCaixa", &E::exibicaoQuantidadeCaixa},
        {"OrigemRetorno", &E::exibicaoOrigemRetorno},
        {"Detalhes", &E::exibicaoDetalhes},
        {"PaineisSuperiores", &E::exibicaoPaineisSuperiores},
        {"VerificaAplicacaoDireta", &E::VerificaAplicacaoDireta},
        {"GrupoTributacao", &E::exibicaoGrupoTributacao},
        {"PaginasPatrimonio", &E::exibicaoPaginasPatrimonio},
        {"PaginasAtivas", &E::exibicaoPaginasAtivas},
        {"PaginaImportacao", &E::exibicaoPaginaImportacao},
        {"SomenteLeitura", &E::exibicaoSomenteLeitura},
        {"ParcelasCiap", &E::exibicaoParcelasCiap},
        {"SeriePlaca", &E::exibicaoSeriePlaca},
        {"AjustaForm", &E::exibicaoAjustaForm},
        {"ValorAdicionalRenovacao", &E::exibicaoValorAdicionalRenovacao},
        {"PercentualDesconto", &E::exibicaoPercentualDesconto},
        {"ValorDesconto", &E::exibicaoValorDesconto},
        {"DespesaViagem", &E::exibicaoDespesaViagem},
        {"Intermediador", &E::exibicaoIntermediador},
        {"QuantidadeEstoque", &E::exibicaoQuantidadeEstoque},
        {"CaixasLiberacao", &E::exibicaoCaixasLiberacao},
        {"FocoMaterial", &E::exibicaoFocoMaterial},
        {"SaidasSituacoes", &E::exibicaoSaidasSituacoes},
        {"DifalRetencao", &E::exibicaoDifalRetencao},
        {"Desoneracao", &E::exibicaoDesoneracao},
        {"DiferencialAliquota", &E::exibicaoDiferencialAliquota},
    };
    return passos;
}

// Runs the table from top to bottom. When the generation wants the category opened before anything
// else, that one step is pulled to the front and then left out of the loop, so it still runs once;
// otherwise categoria stays null and nothing is left out.
void ItemEditor::FormShow()
{
    const std::vector<PassoExibicao> &passos = passosExibicao();
    const PassoExibicao *categoria = nullptr;
    if (m_generation.categoriaAntesDaExibicao) {
        // The category step is recognised by its member pointer, not by its name. The table must
        // keep that entry, because the pointer found here is dereferenced right after the search.
        for (const PassoExibicao &p : passos)
            if (p.executa == &ItemEditor::exibicaoAbreCategoria)
                categoria = &p;
        (this->*categoria->executa)();
    }
    // An entry without a method is passed over. The comparison is by address, which works because
    // passos refers to the shared table and is not a copy of it.
    for (const PassoExibicao &p : passos)
        if (p.executa && &p != categoria)
            (this->*p.executa)();
}

namespace {

// Gives the focus only to a widget able to take it; otherwise the form's active control stays as
// it was. A widget with a ui::Control answers through canFocus, a plain one must be both enabled
// and visible.
void focaSePuder(ui::Form *form, QWidget *w)
{
    const ui::Control *c = ui::control(w);
    if (w && (c ? c->canFocus() : w->isEnabled() && w->isVisible()))
        form->setActiveControl(w);
}

} // namespace

// Shows or hides a widget together with the labels that name it as their buddy, so no caption is
// left standing beside a hidden field. A null widget is ignored, and one without labels is simply
// shown or hidden.
void ItemEditor::mostraComRotulo(QWidget *w, bool visivel)
{
    if (!w)
        return;
    w->setVisible(visivel);
    // The child labels are scanned once, on the first call, and grouped by buddy. A label created
    // or given its buddy after that is not in the map and will not follow its field.
    if (!m_rotulosListados) {
        for (QLabel *l : findChildren<QLabel *>())
            if (const QWidget *nomeado = l->buddy())
                m_rotulos[nomeado].append(l);
        m_rotulosListados = true;
    }
    // The map holds guarded pointers, which turn null when a label is destroyed, hence the test.
    for (const QPointer<QLabel> &l : m_rotulos.value(w))
        if (l)
            l->setVisible(visivel);
}

// Tells whether the item's dataset is in Edit or Insert state, that is, open for writing; it does
// not compare values. The steps use it as the guard before they assign to a field of the item, so
// that showing an item that is merely being browsed writes nothing.
bool ItemEditor::itemAlterado() const
{
    return MainTable && MainTable->isActive() &&
           (MainTable->state() == db::DataSetState::Edit ||
            MainTable->state() == db::DataSetState::Insert);
}

// Returns the first character of the document's situation, or an empty string when there is no
// document, its query is closed or the column is absent. An empty result matches none of the
// letters tested by the callers, so such a document counts as not locked.
QString ItemEditor::situacaoDocumento() const
{
    db::Query *nota = m_header.documento();
    const db::Field *f =
        nota && nota->isActive() ? nota->findField(QStringLiteral("SITUACAO")) : nullptr;
    return f ? f->asString().left(1) : QString();
}

// F, C and R lock the editor in both generations, O only where the generation has
// situacaoEmAnalise. For instance, a document in O gives true with that flag set and false without
// it.
bool ItemEditor::documentoSomenteLeitura() const
{
    const QString s = situacaoDocumento();
    return s == QLatin1String("F") || s == QLatin1String("C") || s == QLatin1String("R") ||
           (m_generation.situacaoEmAnalise && s == QLatin1String("O"));
}

// Closing here and opening in the next step makes the query run again, so the list is read afresh
// at each showing. Opening alone would not re-read a query that was still open.
void ItemEditor::exibicaoFechaFormatoICMSSTRetido()
{
    Q_FormatoICMSSTRetido->close();
}

void ItemEditor::exibicaoAbreFormatoICMSSTRetido()
{
    Q_FormatoICMSSTRetido->open();
}

// Old and new start from the same stored value, so a comparison between them finds no change until
// one is edited. A missing table or column gives 0 for the operation and an empty asset code.
void ItemEditor::exibicaoValoresIniciaisCfopBem()
{
    const db::Field *cfop =
        MainTable ? MainTable->findField(QStringLiteral("CODIGO_NATUREZA_OPERACAO")) : nullptr;
    Cfop_Old = CFOP_new = cfop ? cfop->asFloat() : 0;
    const db::Field *bem =
        MainTable ? MainTable->findField(QStringLiteral("CODIGO_BEM_INICIAL")) : nullptr;
    codBemOld = codBemNew = bem ? bem->asString() : QString();
}

// Holds back the situation check while the first steps fill the editor; exibicaoTipoTributacao
// releases it. The stock quantity starts as computed, which the next step may revoke.
void ItemEditor::exibicaoSuspendeVerificaSituacao()
{
    executaVerificaSituacao = false;
    vCalculaQtdeEstoque = true;
}

// Can only switch vCalculaQtdeEstoque off. The true set by the previous step stands when the
// header setting is not 1, or when the list, reopened for this entry note, has at least one row.
// exibicaoQuantidadeEstoque reads the outcome later in the sequence.
void ItemEditor::exibicaoQuantidadeEstoqueDigitada()
{
    // Typed by hand when the document's occurrence bulletins ship no order item loose; a
    // header without the list has none.
    if (m_header.fields().vInformarQtdeAuxMovEstoque != 1)
        return;
    db::Query *bo = m_header.query(QStringLiteral("Q_ItemPedidoBO"));
    if (bo) {
        bo->close();
        bo->paramByName(QStringLiteral("sequencial_nota_entrada"))
            .setValue(documento("SEQUENCIAL_NOTA_ENTRADA").value());
        bo->open();
    }
    if (!bo || bo->isEmpty())
        vCalculaQtdeEstoque = false;
}

void ItemEditor::exibicaoQuadroPelaSituacao()
{
    // A situation that locks the editor is left to the read-only step; the others open the
    // frame, an imported document only for what its file cannot tell.
    if (documentoSomenteLeitura())
        return;
    auto *pnlCodigo = controle<QWidget>("pnlCodigo");
    auto *pnlValores = controle<QWidget>("pnlValores");
    db::Query *nota = m_header.documento();
    const db::Field *importada = nota ? nota->findField(QStringLiteral("IMPORTADA")) : nullptr;
    if (importada && importada->asFloat() == 1) {
        HabilitaControles(pnlCodigo, false);
        HabilitaControles(pnlValores, false);
        // These three are opened after their panels have been locked, since the reverse order
        // would let the panel lock close them again. Enabled and read-only are separate states, so
        // both are set.
        for (const char *name : {"DBLookupComboBox1", "DBEdit19", "DBEdit15"}) {
            auto *w = controle<QWidget>(name);
            w->setEnabled(true);
            if (ui::Control *c = ui::control(w))
                c->setReadOnly(false);
        }
        return;
    }
    // Together with the format list and the history menu items below, this includes what
    // exibicaoSomenteLeitura disables. A control added to one of the two steps usually belongs in
    // the other as well, or it would stay locked once a locked document had been shown.
    for (QWidget *w :
         {controle<QWidget>("Panel1"), static_cast<QWidget *>(PageControl1), pnlCodigo, pnlValores})
        HabilitaControles(w, true);
    DBLCBFormatoICMSST->setEnabled(true);
    for (ui::MenuItem *m : {AdicionaHistorico1, ExcluiHistorico1})
        m->setEnabled(true);
}

// Records the item's values as they stand when the editor opens, so later code can compare old
// with new. Both members of a pair take the same value: a VALOR_FRETE of 12.5 leaves
// valor_frete_Old and valor_frete_New at 12.5. Without a table or a column, numbers become 0 and
// texts empty.
void ItemEditor::exibicaoValoresIniciais()
{
    db::Query *q = MainTable;
    auto campo = [q](const char *coluna) {
        return q ? q->findField(QString::fromLatin1(coluna)) : nullptr;
    };
    // One row ties a column to its old and new members. A null old pointer marks a pair this
    // generation does not record.
    const struct
    {
        const char *coluna;
        double *antes, *depois;
    } numeros[] = {
        {"VALOR_MERCADORIA", &valor_total_Old, &valor_total_New},
        {"VALOR_FRETE", &valor_frete_Old, &valor_frete_New},
        {"QUANTIDADE_CONVERSAO", &quantidade_Old, &quantidade_new},
        {"VALOR_UNITARIO_ITEM", &valor_unitario_Old, &valor_unitario_new},
        {"VALOR_IPI", &valor_ipi_Old, &valor_ipi_New},
        {"PERCENTUAL_DESCONTO_ITEM", &desconto_Old, &desconto_New},
        {"VALOR_DESCONTO_ITEM", &valorDescontoOld, &valorDescontoNew},
        {"BASE_CALCULO_ICMS", &base_Old, &base_New},
        {"ICMS", &aliq_Old, &aliq_New},
        {"REDUCAO_ICMS", &aliq_red_Old, &aliq_red_New},
        {"VALOR_BASE_CIAP_BEM", &valorBaseCiapOld, &valorBaseCiapNew},
        {"VALOR_UNITARIO", &Custo_medio_unit_old, &Custo_medio_unit_new},
        {"ALIQUOTA_DESONERACAO", m_generation.snapshotDesoneracao ? &aliq_Desoneracao_Old : nullptr,
         &aliq_Desoneracao_New},
        {"ALIQUOTA_ESTADO_ORIGEM", &aliq_estado_origem_old, &aliq_estado_origem_new},
        {"ALIQUOTA_ICMS_INTERNO", &aliq_icms_interno_old, &aliq_icms_interno_new},
    };
    for (const auto &n : numeros) {
        // The whole pair is skipped, so without snapshotDesoneracao aliq_Desoneracao_New also
        // keeps whatever it held before.
        if (!n.antes)
            continue;
        const db::Field *f = campo(n.coluna);
        *n.antes = *n.depois = f ? f->asFloat() : 0;
    }
    // The tax situations are codes and are kept as text, exactly as stored, so that leading zeros
    // survive the comparison.
    const struct
    {
        const char *coluna;
        QString *antes, *depois;
    } textos[] = {
        {"CODIGO_SITUACAO_TRIBUTARIA", &sit_trib_Old, &sit_trib_New},
        {"SITUACAO_TRIBUTARIA_PIS", &sit_trib_pis_cofins_old, &sit_trib_pis_cofins_new},
        {"SITUACAO_TRIBUTARIA_IPI", &sitTribIPIOld, &sitTribIPINew},
    };
    for (const auto &t : textos) {
        const db::Field *f = campo(t.coluna);
        *t.antes = *t.depois = f ? f->asString() : QString();
    }
}

// The taxation type counts only when the item has a tax situation: a blank or missing situation
// gives -1 even if a type is stored. With a situation present and type 3 stored, the result is 3.
void ItemEditor::exibicaoTipoTributacao()
{
    db::Query *q = MainTable;
    const db::Field *situacao =
        q ? q->findField(QStringLiteral("CODIGO_SITUACAO_TRIBUTARIA")) : nullptr;
    const db::Field *tipo = q ? q->findField(QStringLiteral("CODIGO_TIPO_TRIBUTACAO")) : nullptr;
    V_CodigoTipoTributacao =
        situacao && !situacao->asString().trimmed().isEmpty() && tipo ? tipo->asInteger() : -1;
    // Called while executaVerificaSituacao is still false, so the situation check stays suspended
    // during this call; the flag is raised only afterwards.
    HabilitaIcmsDestacado(V_CodigoTipoTributacao);
    executaVerificaSituacao = true;
}

// Reopens the category query for the document's current category. It needs a document that carries
// SEQUENCIAL_CATEGORIA_ENTRADA. FormShow may run it ahead of the whole table, so it must not rely
// on anything set by another step.
void ItemEditor::exibicaoAbreCategoria()
{
    db::Query *nota = m_header.documento();
    Q_Categoria->close();
    Q_Categoria->paramByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"))
        .setValue(nota->fieldByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).value());
    Q_Categoria->open();
}

// Decides whether the material can still be changed and which field gets the focus. The setting
// compra_grade splits it in two: with any value but 1 the material stays open unless the item
// already has a distribution; with 1 it is open only during insertion and greyed for a stored
// item.
void ItemEditor::exibicaoMaterialFoco()
{
    db::Query *q = MainTable;
    const bool inserindo = q && q->state() == db::DataSetState::Insert;
    // A distribution query that is closed counts the same as one without rows: nothing has been
    // distributed yet, so the material may change.
    const bool semDistribuicao =
        !Q_Objeto_Custo_Empenho->isActive() || Q_Objeto_Custo_Empenho->isEmpty();
    const db::Field *material = q ? q->findField(QStringLiteral("CODIGO_MATERIAL")) : nullptr;
    const bool estoque = m_header.fields().Estoque == 1;
    auto *unidade = controle<QWidget>("DBLookupComboBox1");
    if (LeConfiguracao(QStringLiteral("compra_grade")).toInt() != 1) {
        DBEdit1->setEnabled(semDistribuicao);
        DBEdit1->setColor(ui::clWhite);
        // An item opened by "Modifica" keeps its material.
        b_fornecedor->setEnabled(!(material && material->isReadOnly()));
        // A new item has to receive its material, so insertion overrides both restrictions set
        // just above and goes straight to the material field.
        if (inserindo) {
            DBEdit1->setEnabled(true);
            b_fornecedor->setEnabled(true);
            focaSePuder(this, DBEdit1);
            return;
        }
        auto *caixas = controle<QWidget>("DBEdit19");
        db::Query *nota = m_header.documento();
        const bool retorno =
            nota && nota->fieldByName(QStringLiteral("ORIGEM")).asString() == QLatin1String("R");
        // isVisibleTo asks whether the field would show once the form does, so the answer does not
        // depend on the form being on screen yet. Boxes come first when they are in use; with
        // Estoque other than 1 the unit is chosen in place of a quantity; a document of origin R
        // goes to the batch page.
        if (caixas->isVisibleTo(this))
            focaSePuder(this, estoque ? caixas : unidade);
        else if (!retorno)
            focaSePuder(this, estoque ? static_cast<QWidget *>(DBEdit13) : unidade);
        else
            focaSePuder(this, TabLoteValidade ? static_cast<QWidget *>(TabLoteValidade)
                                              : controle<QWidget>("TabLoteValidade"));
        return;
    }
    // With compra_grade at 1, insertion does not override an existing distribution: the material
    // field is enabled only while there is none.
    if (inserindo) {
        DBEdit1->setEnabled(semDistribuicao);
        DBEdit1->setColor(ui::clWhite);
        b_fornecedor->setEnabled(true);
        focaSePuder(this, DBEdit1);
        return;
    }
    DBEdit1->setEnabled(false);
    DBEdit1->setColor(ui::clMenu);
    b_fornecedor->setEnabled(false);
    focaSePuder(this, ui::ownEnabled(DBEdit11) ? static_cast<QWidget *>(DBEdit11) : DBEdit13);
}

// Picks the first enabled field of material, DBEdit11 and DBEdit13, or leaves null when none is
// enabled. It has to follow the steps that enable or disable those fields, exibicaoAlmoxarifado
// and exibicaoMaterialFoco among them, and it settles the choice before the base class's FormShow
// runs.
void ItemEditor::exibicaoPrimeiroCampo()
{
    FirstTabField = nullptr;
    for (QWidget *w : {static_cast<QWidget *>(DBEdit1), static_cast<QWidget *>(DBEdit11),
                       static_cast<QWidget *>(DBEdit13)})
        if (ui::ownEnabled(w)) {
            FirstTabField = w;
            break;
        }
    TF_DetailGrid2::FormShow();
}

// Novo is cleared only here, so the steps up to exibicaoDadosDoItem still see whether the item was
// opened as new, while the steps after this one do not.
void ItemEditor::exibicaoFimNovo()
{
    Novo = false;
}

void ItemEditor::exibicaoPaginaLoteValidade()
{
    // A document awaiting analysis takes no batches either.
    TabLoteValidade->setTabVisible(
        usaLoteValidade() &&
        !(m_generation.situacaoEmAnalise && situacaoDocumento() == QLatin1String("O")));
    // The batches and their total are reopened even when the page is hidden, and the read-only
    // rule is applied after both are in place.
    reabrePorItem(Q_LoteValidade);
    reabrePorItem(Q_TotalLote);
    lotesSomenteLeitura();
}

// Acts on a stored item only; during insertion the memo keeps its state. The material's type is
// read from the database by its code, and a material that is not found counts as no service, which
// disables and greys the memo.
void ItemEditor::exibicaoDetalhes()
{
    // Only a service describes itself in the memo.
    if (!MainTable || MainTable->state() != db::DataSetState::Edit)
        return;
    const auto tipo = MainTable->database().optionalRow(
        QString::fromUtf8(materialsql::LoteTipoMaterial),
        {{QStringLiteral("codigo_material"), item("CODIGO_MATERIAL").value()}});
    const bool servico =
        tipo && tipo->value(QStringLiteral("tipo_material")).toString() == QLatin1String("S");
    auto *memo = controle<QWidget>("DBMemo1");
    memo->setEnabled(servico);
    ui::control(memo)->setColor(servico ? ui::clWhite : ui::clMenu);
}

// Like Novo, this flag is lowered in mid-sequence: a step that needs to know about the click must
// stand before this one.
void ItemEditor::exibicaoFimClickAdiciona()
{
    ClickAdiciona = false;
}

void ItemEditor::exibicaoPaineisSuperiores()
{
    // The layout keeps the remittance note, the manufacturer's code and "Aplicação Direta" in
    // that order, so only the remittance note comes and goes.
    controle<QWidget>("pnlNotaSaida")
        ->setVisible(m_header.fields().vRealizaApontamentoRetornoNotaRemessa == 1);
}

// Locks the frame but does not unlock it; opening it again belongs to exibicaoQuadroPelaSituacao.
// The new and save commands are set both ways here, so they recover when an editable document
// follows a locked one.
void ItemEditor::exibicaoSomenteLeitura()
{
    const bool somenteLeitura = documentoSomenteLeitura();
    if (somenteLeitura) {
        HabilitaControles(controle<QWidget>("Panel1"), false);
        HabilitaControles(PageControl1, false);
        DBLCBFormatoICMSST->setEnabled(false);
        for (ui::MenuItem *m : {AdicionaHistorico1, ExcluiHistorico1})
            m->setEnabled(false);
    }
    // The two links follow processosPrevidenciaFechados, not the document's situation, so they are
    // set whether or not the editor is locked.
    for (ui::Label *link : {lblPrevProcessoPrincipal, lblPrevProcessoAdicional})
        link->setEnabled(!processosPrevidenciaFechados());
    B_Novo->setEnabled(!somenteLeitura);
    B_Grava->setEnabled(!somenteLeitura);
    Novo1->setEnabled(!somenteLeitura);
    Grava1->setEnabled(!somenteLeitura);
}

// Copies the derived rate into the item only when its own rate is blank, the derived one is above
// 0 and the item is open for writing. It runs before exibicaoValoresIniciais: a blank rate with 12
// derived becomes 12 and is recorded as 12 in both old and new, so filling it does not look like a
// change.
void ItemEditor::exibicaoAliquotaEstadoOrigem()
{
    // The item list derives the origin rate of a stored item that lacks it.
    db::Query *q = MainTable;
    const db::Field *derivada = q ? q->findField(QStringLiteral("ALIQUOTAESTADOORIGEM")) : nullptr;
    if (!derivada || !itemAlterado() ||
        !item("ALIQUOTA_ESTADO_ORIGEM").asString().trimmed().isEmpty())
        return;
    if (derivada->asFloat() > 0)
        item("ALIQUOTA_ESTADO_ORIGEM").setAsFloat(derivada->asFloat());
}

// Text that is missing or not a number converts to 0, which hides the panel; only 1 shows it.
void ItemEditor::exibicaoPlanoContasUnificado()
{
    plano_contas_unificado = LeConfiguracao(QStringLiteral("plano_contas_unificado")).toInt();
    controle<QWidget>("Panel5")->setVisible(plano_contas_unificado == 1);
}

// The application box is opened only outside Edit; for a stored item it keeps its state. The
// material field is enabled either way for now, because exibicaoMaterialFoco runs later and has
// the last word on it.
void ItemEditor::exibicaoAplicacaoDiretaMaterial()
{
    if (!MainTable || MainTable->state() != db::DataSetState::Edit)
        controle<QWidget>("cbTipoAplicacao")->setEnabled(true);
    DBEdit1->setEnabled(true);
}

// Covers insertion in a visible editor. A stored item gets the corresponding treatment in
// exibicaoSituacoesDoItem, through the click handler of the same check box.
void ItemEditor::exibicaoObservacaoLivros()
{
    if (!MainTable || MainTable->state() != db::DataSetState::Insert || !isVisible())
        return;
    HabilitaObsLivros(false);
    dbCheckImprimeObsLivros->setEnabled(false);
}

// The additional value belongs to the first option of the group. With another option, or without
// the group, the field and its label are hidden.
void ItemEditor::exibicaoValorAdicionalRenovacao()
{
    const auto *via = controle<ui::RadioGroup>("rgViaTransporteIntermediador");
    mostraComRotulo(controle<QWidget>("DBEditValorAdicionalRenov"), via && via->itemIndex() == 0);
}

// The item's discount is free when the header has no discount edit, when that edit is disabled, or
// when the document's discount is 0. With the edit enabled, a document discount of 50 locks both
// the percentage and the value of the item, and 0 leaves them open.
bool ItemEditor::descontoDoItemLivre()
{
    // The item's discount is typed unless the document's own discount governs it.
    const ui::DBEdit *descontoNota = m_header.noteDiscountEdit();
    db::Query *nota = m_header.documento();
    return !descontoNota || !descontoNota->isEnabled() ||
           (nota && nota->fieldByName(QStringLiteral("DESCONTOS")).asFloat() == 0);
}

void ItemEditor::exibicaoPercentualDesconto()
{
    controle<QWidget>("DBEdit12")->setEnabled(descontoDoItemLivre());
}

void ItemEditor::exibicaoValorDesconto()
{
    controle<QWidget>("DBEdit17")->setEnabled(descontoDoItemLivre());
}

void ItemEditor::exibicaoIntermediador()
{
    mostraIntermediador(int(item("IMPORT_TIPO_INTERMEDIADOR").asFloat()));
}

void ItemEditor::exibicaoQuantidadeEstoque()
{
    // Computed, the stock quantity reads as a label; typed, it is an ordinary edit and the boxes
    // give way to it.
    auto *quantidade = controle<QWidget>("DBTxtQdtEstoque");
    ui::Control *c = ui::control(quantidade);
    // The flag is copied before anything is changed and the copy is used throughout, so the look
    // of the field and the final layout agree.
    const bool calculada = vCalculaQtdeEstoque;
    c->setReadOnly(calculada);
    c->setTabStop(!calculada);
    c->setColor(calculada ? ui::clBtnFace : ui::clWhite);
    c->setFontColor(calculada ? ui::clNavy : ui::clBlack);
    c->setFontBold(calculada);
    if (!calculada) {
        mostraComRotulo(controle<QWidget>("DBEdit19"), false);
        // Clearing a field needs the dataset open for writing; an item that is only being browsed
        // keeps its stored number of boxes.
        if (itemAlterado())
            item("QUANTIDADE_CAIXA").clear();
    }
    // The copied value is put back before the layout call, so nothing triggered by the changes
    // above can leave the flag different from what the field shows.
    vCalculaQtdeEstoque = calculada;
    dispoeEstoque();
}

// Calls the click handlers without a click, to bring the editor into line with the stored state of
// the release boxes. Names not registered in m_caixasLiberacao are skipped. The box
// CKLIBERABASEDIF has a handler of its own and is handled between the taxes and the relief.
void ItemEditor::exibicaoCaixasLiberacao()
{
    for (const char *nome : {"chkLiberadaBaseICMS", "chkLiberadoICMS", "chkLiberadoIPI",
                             "chkLiberadoPIS", "chkLiberadoCOFINS", "chkLiberadoISS"})
        if (ui::DBCheckBox *box = m_caixasLiberacao.value(QString::fromLatin1(nome)))
            chkLiberadoICMSClick(box);
    CKLIBERABASEDIFClick(controle<QObject>("CKLIBERABASEDIF"));
    if (ui::DBCheckBox *box =
            m_caixasLiberacao.value(QStringLiteral("chkLiberadaValorDesoneracao")))
        chkLiberadoICMSClick(box);
}

void ItemEditor::exibicaoSituacoesDoItem()
{
    // A stored item's tax edits follow its situations; nothing is recomputed.
    if (!MainTable || MainTable->state() != db::DataSetState::Edit)
        return;
    // Passing FormShow as the caller tells aplicaSituacoes that the editor is being shown, not
    // edited. exibicaoTipoTributacao has already run by now, so the taxation type is set.
    aplicaSituacoes(ChamadorSituacao::FormShow);
    dbCheckImprimeObsLivrosClick(dbCheckImprimeObsLivros);
}

// Runs the exit handlers of three fields as if the user had left them. There is no sender here, so
// these handlers must go on accepting a null one.
void ItemEditor::exibicaoSaidasSituacoes()
{
    DBEdit20Exit(nullptr);
    DBEdit38Exit(nullptr);
    DBEdit51Exit(nullptr);
}

// Not an entry of the table: exibicaoDifalRetencao calls it in both generations, at a different
// point in each.
void ItemEditor::exibicaoRetencao()
{
    TotalizaRetencaoPrevidencia();
    controle<ui::PageControl>("pgctrlPrevidRetencoes")
        ->setActivePage(controle<ui::TabSheet>("tbPrincipal"));
}

// Only db::Abort is absorbed here. Any other exception leaves the step and ends FormShow's loop,
// so the remaining steps would not run.
void ItemEditor::exibicaoContribuicao()
{
    // a closed document's silent refusal ends the click, not the rest of the showing
    try {
        chkPossuiContribuicaoClick(chkPossuiContribuicao);
    } catch (const db::Abort &) {
    }
    // Read after the handler has run, so that the two release boxes follow the box as the handler
    // left it.
    const bool possui = chkPossuiContribuicao->isChecked();
    for (const char *nome : {"chkLiberaRetencaoPrincipal", "chkLiberaRetencaoAdicional"})
        controle<QWidget>(nome)->setEnabled(possui);
}

// The generations do the same work in different orders. The classic one updates the stated ICMS
// first and finishes with the rate difference in this step. The unified one totals the
// withholdings first, applies the automatic entry tax rule, and leaves the rate difference to a
// later step, after exibicaoDesoneracao.
void ItemEditor::exibicaoDifalRetencao()
{
    HabilitaAbaDifal();
    if (!m_generation.unified) {
        // The classic end: the stated ICMS, the withholdings, then the rate difference.
        AtualizaIcmsDestacado();
        exibicaoRetencao();
        exibicaoContribuicao();
        exibicaoDiferencialAliquotaFim();
        return;
    }
    exibicaoRetencao();
    regrasEntrada().HabilitaDesabilitaImpostoEntradaAutomatico(*this);
    AtualizaIcmsDestacado();
    exibicaoContribuicao();
}

void ItemEditor::exibicaoDiferencialAliquota()
{
    // The classic end ran it after the withholdings.
    if (m_generation.unified)
        exibicaoDiferencialAliquotaFim();
}

// Reached once per showing, from exibicaoDifalRetencao in the classic generation and from
// exibicaoDiferencialAliquota in the unified one. The value is locked and greyed first, so the two
// updates start from the same state at each showing.
void ItemEditor::exibicaoDiferencialAliquotaFim()
{
    auto *valor = controle<ui::DBEdit>("Edt_ValorDiferencialAliquota");
    valor->setEnabled(false);
    valor->setColor(ui::clInactiveBorder);
    AtualizaDiferencialAliquota();
    MarcaCreditoDiferencial();
}

// The warehouse can be chosen only while inserting. This stands before the steps that pick the
// focus and the first tab field, because both test whether DBEdit11 is enabled.
void ItemEditor::exibicaoAlmoxarifado()
{
    // A category that asks for occurrence bulletins leaves the warehouse as it was.
    if (m_header.fields().solicita_boletim_ocorrencia != 0)
        return;
    const bool inserindo = MainTable && MainTable->state() == db::DataSetState::Insert;
    DBEdit11->setEnabled(inserindo);
    DBEdit11->setColor(inserindo ? ui::clWhite : ui::clMenu);
    b_almoxarifado->setEnabled(inserindo);
}

// An empty use defaults to C, for a stored item opened for editing as well as for a new one.
void ItemEditor::exibicaoUtilizacao()
{
    if (itemAlterado() && item("UTILIZACAO").asString().isEmpty())
        item("UTILIZACAO").setAsString(QStringLiteral("C"));
}

void ItemEditor::exibicaoPaginaDistribuicao()
{
    // The header's category query lacks the flag; a document without category has none.
    const auto categoria = MainTable ? MainTable->database().optionalRow(
                                           QString::fromUtf8(editorsql::ObjetoCustoCategoria),
                                           {{QStringLiteral("sequencial_categoria_entrada"),
                                             documento("SEQUENCIAL_CATEGORIA_ENTRADA").value()}})
                                     : std::nullopt;
    // A category that is not found, or a missing table, counts as not distributing per item, so
    // the page then depends on the direct application box alone.
    const bool porItem =
        categoria &&
        categoria->value(QStringLiteral("objeto_custo_item_nota_entrada")).toDouble() != 0;
    const auto *aplicacaoDireta = controle<ui::DBCheckBox>("cbTipoAplicacao");
    const bool visivel = porItem || (aplicacaoDireta && aplicacaoDireta->isChecked());
    TabSheet2->setTabVisible(visivel);
    // The page's show handler is called by hand because making the tab visible does not select it;
    // exibicaoPaginasAtivas does that later.
    if (visivel)
        TabSheet2Show(TabSheet2);
}

// Comes late in the sequence and moves the focus to the material if that field can take it.
// Otherwise the focus chosen by exibicaoMaterialFoco stands.
void ItemEditor::exibicaoFocoMaterial()
{
    focaSePuder(this, DBEdit1);
}

void ItemEditor::exibicaoDesoneracao()
{
    // The classic editor has no relief fields.
    if (!m_generation.unified)
        return;
    HabilitaCamposDesoneracao(
        controle<ui::DBEdit>("Edt_AliquotaDesoneracao"),
        controle<ui::DBEdit>("Edt_ValorDesoneracao"),
        m_caixasLiberacao.value(QStringLiteral("chkLiberadaValorDesoneracao")),
        flagCategoria("POSSUI_REGIME_ESPECIAL"));
}

// validaBaseCiap is raised only after the window has been fitted, so the CIAP click replayed
// earlier by exibicaoPaginasPatrimonio comes before it.
void ItemEditor::exibicaoAjustaForm()
{
    AjustaForm();
    validaBaseCiap = true;
}

namespace {

browse::Generation geracao(const ItemGeneration &g)
{
    return g.unified ? browse::Generation::Unified : browse::Generation::Classic;
}

} // namespace

// Passes the captions of the visible pages to fitWindow, which works out the window's rectangle
// from them, the current frame and the screen. It must be called again when a page is shown or
// hidden later, since nothing here watches the tabs.
void ItemEditor::AjustaForm()
{
    QStringList visiveis;
    for (ui::TabSheet *page : PageControl1->sheets())
        if (page->tabVisible())
            visiveis << page->caption();
    // Without a page to show, the empty page control leaves the short window: the taxes keep
    // their height and what is left stays blank below them, not spread between the rows above.
    PageControl1->setVisible(!visiveis.isEmpty());
    // Only the last row of the layout gets the stretch, and it goes back to 0 as soon as there is
    // a page. A parent without a box layout is left alone.
    if (auto *linhas = qobject_cast<QBoxLayout *>(PageControl1->parentWidget()->layout()))
        linhas->setStretch(linhas->count() - 1, visiveis.isEmpty() ? 1 : 0);
    const QScreen *tela = screen();
    if (!tela)
        return;
    aplicaJanela(fitWindow(frameGeometry(), tela->geometry(), visiveis, geracao(m_generation),
                           WindowFit::AjustaForm));
}

// Fits the window again after a move, without page captions. The guard flag matters: aplicaJanela
// itself moves the window, and without the flag that move would come back here and start another
// fit. Moves made before the window is visible are ignored.
void ItemEditor::moveEvent(QMoveEvent *event)
{
    TF_DetailGrid2::moveEvent(event);
    const QScreen *tela = screen();
    if (m_ajustandoJanela || !isVisible() || !tela)
        return;
    aplicaJanela(
        fitWindow(frameGeometry(), tela->geometry(), {}, geracao(m_generation), WindowFit::WMMove));
}

// Applies the position and the height of the rectangle; the width stays as it is. An unchanged
// rectangle returns at once, which spares a needless resize and move.
void ItemEditor::aplicaJanela(const QRect &janela)
{
    const QRect atual = frameGeometry();
    if (janela == atual)
        return;
    // Raised around both calls so moveEvent ignores them. With a frame 640 high around a client
    // area of 600 and a target of 700, the new client height is 600 + 700 - 640 = 660, and the
    // frame comes out at 700.
    m_ajustandoJanela = true;
    // The frame's height is the window's: the client area takes the difference.
    resize(width(), height() + janela.height() - atual.height());
    move(janela.topLeft());
    m_ajustandoJanela = false;
}

// Colours the text of the whole row, since the column is not consulted. The selected row of a
// focused grid turns white and skips the red test, so the text stays readable on the highlight; in
// an unfocused grid a blocked material stays red even when selected.
void ItemEditor::CorGridPesquisa(ui::DBGrid *Sender, int Row, ui::GridColumn *,
                                 ui::GridCellStyle &State)
{
    if (State.selected && Sender->hasFocus()) {
        State.textColor = QColor(Qt::white);
        return;
    }
    db::Query *q = Sender->dataSource() ? Sender->dataSource()->dataSet() : nullptr;
    const db::Field *situacao = q ? q->findField(QStringLiteral("Situação")) : nullptr;
    // The value is taken from the row being painted, not from the query's current record. A lookup
    // without this column keeps its normal colours.
    if (situacao && q->valueAt(Row, situacao->index()).toString() == QLatin1String("Bloqueado"))
        State.textColor = QColor(Qt::red);
}

} // namespace items
