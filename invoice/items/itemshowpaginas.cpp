// The show sequence's steps about the editor's pages and panels: the item's datasets re-read,
// the quantity-per-box controls, the batches of a return document, the taxation group by
// country, the asset pages by the category's operation, the active pages, the import page, the
// stored CIAP instalment count, the series and plates, and the trip-expense button.

#include "itemeditor.h"
#include "itemshowpaginassql.h"

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/updatesql.h>
#include <platform/ui/control.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/gridcolumn.h>

#include <QLabel>

namespace items {

namespace {

/// The company country whose items carry IVA instead of the Brazilian taxes.
constexpr int kPaisIvaPaginas = 5860;

/// The query closed, its parameters set by name, and opened again.
void reabrePaginas(db::Query *q, std::initializer_list<std::pair<const char *, QVariant>> binds)
{
    q->close();
    for (const auto &[nome, valor] : binds)
        q->paramByName(QString::fromLatin1(nome)).setValue(valor);
    q->open();
}

} // namespace

// Despite the name, this works on fields and buttons, taking their labels along; whole tabs are
// handled by mostraPagina.
void ItemEditor::mostraPaginas(std::initializer_list<const char *> nomes, bool visivel)
{
    for (const char *nome : nomes)
        mostraComRotulo(controle<QWidget>(nome), visivel);
}

// Changes only whether the tab can be seen, not which page is active. A name without a sheet is
// ignored.
void ItemEditor::mostraPagina(const char *nome, bool visivel)
{
    if (auto *page = controle<ui::TabSheet>(nome))
        page->setTabVisible(visivel);
}

// Prepares what the page steps rely on and so has to run before the first showing:
// exibicaoDadosDoItem opens Q_Adicao, and exibicaoOrigemRetorno reads m_lotesSomenteLeitura.
void ItemEditor::wirePaginas()
{
    // The query must already exist as a direct child of the editor under exactly this name,
    // because the result is used at once.
    auto query = [this](const char *name, const char *sql) {
        auto *q = findChild<db::Query *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        q->setSql(QString::fromUtf8(sql));
        return q;
    };
    query("Q_Localizacao_Bem", paginassql::Q_Localizacao_Bem);
    Q_Adicao = query("Q_Adicao", paginassql::Q_Adicao);
    Q_Total_Custo =
        findChild<db::Query *>(QStringLiteral("Q_Total_Custo"), Qt::FindDirectChildrenOnly);
    query("Q_SeriePlaca", paginassql::Q_SeriePlaca);
    // Keeps the read-only state the batch columns start with. exibicaoOrigemRetorno overwrites it
    // for a return document and needs these values to restore the grid for the next ordinary one.
    for (const ui::GridColumn *c : DBGrid2->columns())
        m_lotesSomenteLeitura.insert(c->fieldName(), c->isReadOnly());
    // The distribution page lays them out beside its grid.
    b_exc_obj_custo_empenho = new ui::SpeedButton(
        TabSheet2, QStringLiteral("b_exc_obj_custo_empenho"), QStringLiteral("Exclui   "));
    btnDespesa =
        new ui::SpeedButton(TabSheet2, QStringLiteral("btnDespesa"), QStringLiteral("Despesa"));
}

// Reads again what hangs on the item's key and material, then records quantity and unit as the old
// values. The queries are closed and reopened even if already open, so rows of a previously shown
// item do not remain.
void ItemEditor::exibicaoDadosDoItem()
{
    const QVariant itemEntrada = item("SEQUENCIAL_ITEM_ENTRADA").value();
    reabrePaginas(Q_Localizacao_Bem, {{"sequencial_item_entrada", itemEntrada}});
    reabrePaginas(Q_Adicao, {{"SEQUENCIAL_ITEM_ENTRADA", itemEntrada}});
    // The material code is read as a floating number and bound as a whole one, so 1204.0 reaches
    // the query as 1204.
    reabrePaginas(Q_Unidade,
                  {{"material", QVariant(qlonglong(item("CODIGO_MATERIAL").asFloat()))}});
    Qtde_Old = Redonda(item("QUANTIDADE_CONVERSAO").asFloat(), 4);
    UNIDADE_MEDIDA_OLD = item("CODIGO_UNIDADE_MEDIDA").asString();
    abreDistribuicao();
}

// One flag drives both sides, so the IVA page and the Brazilian tax pages do not show together.
// For country 5860 the five tax tabs disappear and TabIVA is selected; for another country TabIVA
// is hidden and TabSheet10 is selected.
void ItemEditor::exibicaoConfiguracaoPais()
{
    // A company of the country 5860 takes no Brazilian credit and records IVA.
    const bool iva = paisEmpresa() == kPaisIvaPaginas;
    mostraPaginas({"cbIcms", "cbIpi", "cbPis", "cbCofins", "CBICMSST", "cbxDifAliquota"}, !iva);
    if (m_generation.outrasDespesas) {
        mostraPaginas({"DBEdit9"}, !iva);
        controle<QWidget>("lblUsoModuloCustos")->setVisible(!iva);
    }
    for (const char *nome : {"TabSheet10", "TSICMSST", "TabSheet12", "TabSheet13", "TabSheet14"})
        mostraPagina(nome, !iva);
    mostraPagina("TabIVA", iva);
    // Selected after the visibility has been set, so the page made active is one that can be seen.
    PageControl4->setActivePage(controle<ui::TabSheet>(iva ? "TabIVA" : "TabSheet10"));
    dispoeEstoque();
}

void ItemEditor::exibicaoItensSoValor()
{
    // An item that moves no stock, of no delivered order or bulletin, carries its value only.
    auto vazia = [this](const char *nome) {
        // A query the header does not have, one that is closed and one without rows all mean the
        // same here: no order or bulletin behind the item.
        const db::Query *q = m_header.query(QString::fromLatin1(nome));
        return !q || !q->isActive() || q->isEmpty();
    };
    // The conditions must all hold. The last one exempts categories with NOTA_TRANSFERENCIA_ICMS
    // at 1, except in a generation where soValorNaTransferencia is set, which treats them as
    // value-only too.
    const bool soValor =
        m_header.fields().Estoque == 0 && vazia("Q_Ordem_Compra_Entregue") && vazia("Q_BO") &&
        (m_generation.soValorNaTransferencia || flagCategoria("NOTA_TRANSFERENCIA_ICMS") != 1);
    for (const char *nome : {"DBEdit19", "DBEdit13", "DBEdit3", "DBEdit12", "DBEdit17"})
        habilitaBranco(controle<QWidget>(nome), !soValor);
    // The edits above are set for any item, but zeroing the columns needs a value-only item open
    // for writing.
    if (!soValor || !itemAlterado())
        return;
    for (const char *coluna :
         {"QUANTIDADE_CAIXA", "QUANTIDADE_CONVERSAO", "QUANTIDADE_UND", "VALOR_UNITARIO_ITEM",
          "PERCENTUAL_DESCONTO_ITEM", "VALOR_DESCONTO_ITEM"}) {
        // Null counts as different from 0: a null quantity and a quantity of 5 are both set to 0,
        // while a stored 0 is left untouched.
        db::Field &campo = item(coluna);
        // Written only when it differs, so a stored value-only item is not changed by opening.
        if (campo.isNull() || campo.asFloat() != 0)
            campo.setAsFloat(0);
    }
}

// Has to run before exibicaoPaginasPatrimonio and exibicaoPaginaImportacao, which read the map
// filled here. Without a category row the map is emptied, so values of an earlier document do not
// linger and the flags read as 0: boxes, asset pages and import page are hidden.
void ItemEditor::exibicaoQuantidadeCaixa()
{
    // The category is read here once for this step and the asset and import pages.
    db::Query *nota = m_header.documento();
    const std::optional<QVariantMap> categoria =
        nota->database().optionalRow(QString::fromUtf8(paginassql::CategoriaPaginas),
                                     {{QStringLiteral("sequencial_categoria_entrada"),
                                       documento("SEQUENCIAL_CATEGORIA_ENTRADA").value()}});
    m_categoriaPaginas = categoria.value_or(QVariantMap());
    mostraPaginas({"DBEdit19"},
                  m_categoriaPaginas.value(QStringLiteral("utiliza_quantidade_caixa")).toInt() ==
                      1);
}

// Origin R narrows the editor to one task, correcting the expiry of batches: adding and deleting
// are disabled and modifying stays enabled. The steps are set both ways, so an ordinary document
// shown afterwards gets its controls back.
void ItemEditor::exibicaoOrigemRetorno()
{
    const bool retorno = documento("ORIGEM").asString() == QLatin1String("R");
    auto *modifica =
        findChild<db::UpdateSql *>(QStringLiteral("Upd_LoteValidade"), Qt::FindDirectChildrenOnly);
    // The update statement is switched along with the grid's columns; the two must agree on what
    // can be changed in a batch.
    modifica->setModifySql(QString::fromUtf8(retorno ? paginassql::LoteValidadeModificaValidade
                                                     : paginassql::LoteValidadeModifica));
    controle<QWidget>("Panel1")->setEnabled(!retorno);
    TabSheet2->setEnabled(!retorno);
    b_AdicionaLote->setEnabled(!retorno);
    b_ExcluiLote->setEnabled(!retorno);
    b_ModificaLote->setEnabled(true);
    // Of a returned batch only the expiry can be changed.
    for (ui::GridColumn *c : DBGrid2->columns())
        c->setReadOnly(retorno ? c->fieldName() != QLatin1String("DATA_VALIDADE")
                               : m_lotesSomenteLeitura.value(c->fieldName()));
}

// The document's own country decides when its row has the column; otherwise the country of its
// company is looked up, and a company not found gives 0.
void ItemEditor::exibicaoGrupoTributacao()
{
    db::Query *nota = m_header.documento();
    const db::Field *pais = nota->findField(QStringLiteral("CODIGO_PAIS"));
    // A document row without the column: the country of its company.
    const int codigoPais = pais ? pais->asInteger()
                                : nota->database()
                                      .optionalRow(QString::fromUtf8(paginassql::PaisEmpresa),
                                                   {{QStringLiteral("codigo_empresa"),
                                                     documento("CODIGO_EMPRESA").value()}})
                                      .value_or(QVariantMap())
                                      .value(QStringLiteral("codigo_pais"))
                                      .toInt();
    // Either condition is enough. Document country 55 shows the group; document country 1 shows it
    // only if the company's country is 5860.
    controle<QWidget>("GroupBox1")
        ->setVisible(codigoPais == 55 || paisEmpresa() == kPaisIvaPaginas);
}

// Arranges the asset pages by the first letter of the category's operation: A, T or R. Without
// asset control the pages are hidden, the operation is cleared and nothing else is touched. With
// another letter the per-operation arrangement is skipped and the controls keep their state.
void ItemEditor::exibicaoPaginasPatrimonio()
{
    controle_patrimonial = m_categoriaPaginas.value(QStringLiteral("controle_patrimonial")).toInt();
    if (controle_patrimonial != 1) {
        for (const char *nome : {"TabSheet1", "tsAgregado", "tsObjetoCusto"})
            mostraPagina(nome, false);
        vOperacaoControlePatrimonial.clear();
        return;
    }
    mostraPagina("TabSheet1", true);
    vOperacaoControlePatrimonial =
        m_categoriaPaginas.value(QStringLiteral("operacao_controle_patrimonial"))
            .toString()
            .left(1);
    const QString &operacao = vOperacaoControlePatrimonial;
    const bool aquisicao = operacao == QLatin1String("A");
    const bool transferencia = operacao == QLatin1String("T");
    const bool retorno = operacao == QLatin1String("R");
    auto *pcPatrimonio = controle<ui::PageControl>("pcPatrimonio");
    // A and T work with the initial asset code, R with the code of an existing asset; only one of
    // the two fields shows. Either can be typed only while the item has no code stored in it.
    if (aquisicao || transferencia) {
        mostraPaginas({"DBEdit34"}, true);
        habilitaBranco(controle<QWidget>("DBEdit34"),
                       item("CODIGO_BEM_INICIAL").asString().isEmpty());
        mostraPaginas({"DBEdit29", "SpeedButton8"}, false);
    } else if (retorno) {
        mostraPaginas({"DBEdit34"}, false);
        mostraPaginas({"DBEdit29", "SpeedButton8"}, true);
        const bool semBem = item("CODIGO_BEM").asString().isEmpty();
        habilitaBranco(DBEdit29, semBem);
        SpeedButton8->setEnabled(semBem);
    }
    if (aquisicao || transferencia || retorno) {
        auto *descricao = controle<ui::DBEdit>("DBEdit21");
        descricao->setReadOnly(retorno);
        descricao->setColor(retorno ? ui::clMenu : ui::clWhite);
        mostraPaginas({"DBEdit22", "DBTxtCategoriaBem", "DBChkCalcularDepreciacao", "DBEdit25",
                       "DBTxtMarcaBem", "DBEdit24", "DBTxtModeloBem", "DBEdit30", "SpeedButton3",
                       "B_Marca", "SpeedButton4"},
                      !retorno);
        mostraPagina("tsDepreciacao", !retorno);
        mostraPaginas({"DBEdit32"}, !aquisicao);
        // The aggregate page needs an acquisition of exactly one unit: a quantity of 1 shows it, 2
        // or 0.5 hides it.
        mostraPagina("tsAgregado", aquisicao && item("QUANTIDADE_CONVERSAO").asFloat() == 1);
        mostraPagina("tsObjetoCusto", !retorno);
        mostraPaginas({"DBEdit23", "DBTxtObjetoCustoBem", "SpeedButton7"}, retorno);
        habilitaBranco(controle<QWidget>("DBEdit23"), retorno);
        controle<QWidget>("SpeedButton7")->setEnabled(retorno);
        mostraPagina("TabSheet7", !retorno);
        mostraPagina("tsCiap", true);
        controle<QWidget>("pnlCiap")->setVisible(!retorno);
        if (retorno) {
            // The CIAP tab is chosen and then hidden, so one of the pages left shows.
            pcPatrimonio->setActivePage(controle<ui::TabSheet>("tsCiap"));
            mostraPagina("tsCiap", false);
        } else {
            pcPatrimonio->setActivePageIndex(0);
        }
    }
    // isHidden looks at the field's own state and not at that of the pages around it, so an
    // inactive page does not count as hidden. Operation R has just hidden this field, so a return
    // ends here, without depreciation or the CIAP click.
    if (controle<QWidget>("DBEdit22")->isHidden())
        return;
    if (item("CALCULAR_DEPRECIACAO").asFloat() == 1) {
        mostraPagina("tsDepreciacao", true);
        const std::optional<QVariantMap> categoria = m_header.documento()->database().optionalRow(
            QString::fromUtf8(paginassql::CategoriaBem),
            {{QStringLiteral("id_categoria"), item("ID_CATEGORIA_BEM").value()}});
        // A category with a rate of its own, say 10, locks the two depreciation fields. A rate of
        // 0, or a category that is not found, leaves them to be typed.
        const bool taxaPropria =
            categoria && categoria->value(QStringLiteral("taxa_depreciacao")).toDouble() != 0;
        for (const char *nome : {"DBEdit27", "DBEdit31"})
            habilitaBranco(controle<QWidget>(nome), !taxaPropria);
    } else {
        mostraPagina("tsDepreciacao", false);
        mostraPaginas({"DBEdit30"}, false);
    }
    // The tag is 0 only during this replayed click and 1 afterwards, which sets the call made on
    // showing apart from later clicks.
    cbGerarCIAP->setTag(0);
    cbGerarCIAPClick(cbGerarCIAP);
    cbGerarCIAP->setTag(1);
}

// Runs after the steps that show or hide tabs and selects a page only once it is known to be
// visible. The tax page is chosen again by country because earlier steps may have changed the
// active one.
void ItemEditor::exibicaoPaginasAtivas()
{
    if (tsObjetoCusto->tabVisible())
        controle<ui::PageControl>("pcLocalizacao")->setActivePage(tsObjetoCusto);
    if (TabSheet2->tabVisible())
        PageControl1->setActivePage(TabSheet2);
    if (paisEmpresa() == kPaisIvaPaginas)
        PageControl4->setActivePage(controle<ui::TabSheet>("TabIVA"));
    else
        PageControl4->setActivePageIndex(0);
}

// Depends on the category map filled by exibicaoQuantidadeCaixa; an empty map hides the page.
void ItemEditor::exibicaoPaginaImportacao()
{
    TS_Importacao->setTabVisible(m_categoriaPaginas.value(QStringLiteral("importacao")).toInt() ==
                                 1);
}

void ItemEditor::exibicaoParcelasCiap()
{
    if (!itemAlterado())
        return;
    const std::optional<QVariantMap> gravado = m_header.documento()->database().optionalRow(
        QString::fromUtf8(paginassql::ParcelaCiapGravada),
        {{QStringLiteral("item_entrada"), item("SEQUENCIAL_ITEM_ENTRADA").value()}});
    // Three cases are kept apart: no stored row gives 0, a stored null stays null, and a stored
    // number is used as it is. With 48 stored, a field already at 48 is not written, while a null
    // field receives 48.
    const QVariant parcelas =
        gravado ? gravado->value(QStringLiteral("numero_parcela_ciap_bem")) : QVariant(0);
    db::Field &campo = item("NUMERO_PARCELA_CIAP_BEM");
    // Written only when it differs, so a stored item is not changed by being opened.
    if (campo.isNull() != parcelas.isNull() ||
        (!parcelas.isNull() && campo.asFloat() != parcelas.toDouble()))
        campo.setValue(parcelas);
}

// An item being inserted has no stored series or plates to read, so the query is left as it was.
void ItemEditor::exibicaoSeriePlaca()
{
    if (MainTable->state() == db::DataSetState::Insert)
        return;
    reabrePaginas(Q_SeriePlaca,
                  {{"SEQUENCIAL_ITEM_ENTRADA", item("SEQUENCIAL_ITEM_ENTRADA").value()}});
}

// Copies the delete button's state at this moment; the two buttons are not linked, so a later
// change to one has to be repeated on the other.
void ItemEditor::exibicaoDespesaViagem()
{
    btnDespesa->setEnabled(ui::ownEnabled(b_exc_obj_custo_empenho));
}

} // namespace items
