// The orders of a document on the unified header: purchase orders through the order-link editor,
// cattle orders chosen from the open ones, the supplier's supply orders, and the history of the
// current item's purchase order.
#include "ordersroom.h"

#include "historicoordem.h"
#include "ordenssql.h"

#include <invoice/header/context/services/subformservices.h>

#include <framework/forms/C_DetailGrid2.h>
#include <framework/lookups/C_PesquisaGlobal5.h>
#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>
#include <shell/U_NORVA.h>

#include <QDate>
#include <QFontMetrics>

#include <algorithm>

namespace osql = header::ordenssql;

namespace {

QString textoSql(const char *sql)
{
    return QString::fromUtf8(sql);
}

// Works on an open query, whose fields exist; a column that is absent is skipped, so one list can
// serve results that differ.
void formata(db::Query &q, std::initializer_list<const char *> campos, const char *formato)
{
    for (const char *c : campos)
        if (db::Field *f = q.findField(QString::fromLatin1(c)))
            f->setDisplayFormat(QString::fromLatin1(formato));
}

// The classic lists are wide enough to show every title whole; the unified ones keep narrow
// columns and scroll.
ui::GridTableView *gradeDe(QWidget *parent, const char *name, db::DataSource *ds,
                           std::initializer_list<std::pair<const char *, const char *>> colunas,
                           bool titulosInteiros = false)
{
    // Creates a read-only grid over ds. Each column's name is the grid's name followed by its
    // field, so a grid G has a column GPRAZO_PAGAMENTO, and two grids with different names can
    // show the same field without sharing a column name.
    auto *g = new ui::GridTableView(parent, QString::fromLatin1(name));
    g->setReadOnly(true);
    g->setDataSource(ds);
    const QFontMetrics medida(g->font());
    for (const auto &[campo, titulo] : colunas) {
        const QString texto = QString::fromUtf8(titulo);
        // A whole title gets its measured width plus 16, with 60 as the minimum: 80 pixels of text
        // give 96, while 30 would give 46 and so become 60. Otherwise every column is 60 wide.
        const int largura =
            titulosInteiros ? std::max(60, medida.horizontalAdvance(texto) + 16) : 60;
        g->createColumn(QString::fromLatin1(name) + QString::fromLatin1(campo),
                        QString::fromLatin1(campo), texto, largura);
    }
    return g;
}

} // namespace

// Serves both layouts: the policy supplies the control names and the classic flag changes sizes,
// positions and shortcuts. The group boxes, buttons and datasets must exist before this runs,
// since handlers are assigned through their pointers.
void header::OrdersRoom::wireOrdens()
{
    // The list is read by position and must hold at least ten names: 0 is the purchase grid, 1 the
    // cattle grid, 2 to 5 the cattle menu and its three items, 6 the supply grid, 7 to 9 the
    // supply menu and its two items.
    const QStringList nomes = policy().orderListNames();
    const bool classica = policy().orderListsOfClassicLayout();
    // Returns a temporary byte array. The constData() taken from it lives only until the end of
    // the calling statement, which is enough because gradeDe turns the name into QStrings of its
    // own.
    const auto nome = [&nomes](int i) { return nomes.at(i).toLatin1(); };
    view_OC = gradeDe(GroupBox1, nome(0).constData(), DS_Ordem_Compra_Entregue,
                      {{"ANO_ORDEM_COMPRA", "Ano"},
                       {"NUMERO_ORDEM_COMPRA", "Número"},
                       {"CODIGO_EMPENHO", "Conta Contábil"},
                       {"PRAZO_PAGAMENTO", "Prazo Pagamento"}},
                      classica);
    view_OC->setBounds(6, 42, classica ? 370 : 160, 70);
    // the grid's menu is the form's own (PopupMenu2)
    TF_DetailGrid2 &form = editor();
    ui::setPopupMenu(view_OC, form.PopupMenu2);
    form.Adiciona1->onClick = [this] { Adiciona1Click(); };
    form.Exclui1->onClick = [this] { Exclui1Click(); };
    b_add_ordem->onClick = [this] { b_add_ordemClick(); };
    b_exclui_ordem->onClick = [this] { b_exclui_ordemClick(); };
    Q_Ordem_Compra_Entregue->afterOpen = [this](db::Query &q) {
        Q_Ordem_Compra_EntregueAfterOpen(q);
    };
    Q_Ordem_Compra_Entregue->afterInsert = [this](db::Query &q) {
        Q_Ordem_Compra_EntregueAfterInsert(q);
    };
    // The check sits on the dataset rather than on a button, so it runs for a post from whatever
    // place starts it.
    Q_Ordem_Compra_Entregue->beforePost = [this](db::Query &q) {
        Q_Ordem_Compra_EntregueBeforePost(q);
    };

    view_OrdCompAnimais = gradeDe(groupOrdemCompraAnimais, nome(1).constData(), dsOrdCompAnimais,
                                  {{"ID_ORDEM_COMPRA_GADO", classica ? "Número" : "Núumero"},
                                   {"PECUARISTA", "Pecuarista"},
                                   {"PROPRIEDADE", "Propriedade"},
                                   {"VALOR_TOTAL", "Valor Total"}});
    // the classic grids sit below their buttons, the unified ones beside them
    view_OrdCompAnimais->setBounds(classica ? 6 : 32, classica ? 44 : 16, classica ? 160 : 134, 70);
    PopupMenu15 = new ui::PopupMenu(headerForm(), nomes.at(2));
    MenuItem16 =
        PopupMenu15->addItem(nomes.at(3), QStringLiteral("Adiciona"), QKeySequence(Qt::Key_Insert));
    MenuItem17 = PopupMenu15->addItem(nomes.at(4), QStringLiteral("Modifica"));
    MenuItem18 = PopupMenu15->addItem(nomes.at(5), QStringLiteral("Exclui"),
                                      QKeySequence(Qt::CTRL | Qt::Key_Delete));
    MenuItem16->onClick = [this] { btnAdicionaOcClick(); };
    MenuItem18->onClick = [this] { btnExcluiOcClick(); };
    ui::setPopupMenu(view_OrdCompAnimais, PopupMenu15);
    btnAdicionaOc->onClick = [this] { btnAdicionaOcClick(); };
    btnExcluiOc->onClick = [this] { btnExcluiOcClick(); };
    qryOrdCompAnimais->afterInsert = [this](db::Query &q) { qryOrdCompAnimaisAfterInsert(q); };
    qryOrdCompAnimais->afterOpen = [this](db::Query &q) { qryOrdCompAnimaisAfterOpen(q); };

    view_OrdemAbastecimento =
        gradeDe(gbOrdemAbastecimento, nome(6).constData(), DS_OrdemAbastecimento,
                {{"CODIGO_ORDEM_ABASTECIMENTO", "Abastecimento"},
                 {"ID_CTE_VIAGEM", "Viagem"},
                 {"DATA_EMISSAO", "Data Emissão"}});
    view_OrdemAbastecimento->setBounds(classica ? 6 : 32, classica ? 42 : 16, classica ? 160 : 134,
                                       70);
    PopupMenu12 = new ui::PopupMenu(headerForm(), nomes.at(7));
    // The supply menu has its Insert and Ctrl+Delete shortcuts only in the classic layout, whereas
    // the cattle menu above has them in both.
    MenuItem14 = PopupMenu12->addItem(nomes.at(8), QStringLiteral("Adiciona"),
                                      classica ? QKeySequence(Qt::Key_Insert) : QKeySequence());
    MenuItem15 =
        PopupMenu12->addItem(nomes.at(9), QStringLiteral("Exclui"),
                             classica ? QKeySequence(Qt::CTRL | Qt::Key_Delete) : QKeySequence());
    MenuItem14->onClick = [this] { btnAdicionaOrdemAbastecimentoClick(); };
    MenuItem15->onClick = [this] { MenuItem15Click(); };
    ui::setPopupMenu(view_OrdemAbastecimento, PopupMenu12);
    btnAdicionaOrdemAbastecimento->onClick = [this] { btnAdicionaOrdemAbastecimentoClick(); };
    btnExcluiOrdemAbastecimento->onClick = [this] { btnExcluiOrdemAbastecimentoClick(); };
    Q_OrdemAbastecimento->afterOpen = [this](db::Query &q) { Q_OrdemAbastecimentoAfterOpen(q); };

    // The classic layout stops here, so the order history below is wired for the unified one
    // alone.
    if (classica) {
        // "Modifica" has no handler: hidden, so it cannot be chosen
        MenuItem17->setVisible(false);
        MenuItem17->setEnabled(false);
        return;
    }
    Q_ItensOrdemCompra->afterScroll = [this](db::Query &) { AtualizaBotaoHistoricoOC(); };
    b_Historico_OC->onClick = [this] { b_Historico_OCClick(); };
}

// --- Purchase orders -----------------------------------------------------------------------------

bool header::OrdersRoom::permiteVariasOrdens()
{
    const std::optional<QVariantMap> linha = documento()->database().optionalRow(
        textoSql(osql::PermiteVariasOrdens),
        {{QStringLiteral("codigo_empresa"), campo("CODIGO_EMPRESA").value()}});
    // a company without parameters allows them
    return !linha || linha->value(QStringLiteral("permite_varias_ordens_compra")).isNull() ||
           linha->value(QStringLiteral("permite_varias_ordens_compra")).toInt() != 0;
}

void header::OrdersRoom::recusaVariasOrdens()
{
    refuse(QStringLiteral("Operação não permitida! Está configurado nos Parâmetros Nota Entrada "
                          "que não permite Várias Ordens de Compra para a mesma nota fiscal. Por "
                          "favor verifique."));
}

// Saves the document, lets the link editor add the order, then recalculates weight and totals and
// saves again. The order of these steps matters: the new row needs the document's key, and the
// recalculation needs the row.
void header::OrdersRoom::b_add_ordemClick()
{
    if (!ui::ownEnabled(b_add_ordem))
        return;
    db::Query itens(documento()->database());
    itens.setSql(textoSql(osql::ItensDaNota));
    itens.paramByName(QStringLiteral("sequencial_nota_entrada")).setValue(documentKey());
    itens.open();
    // Asked only when the document already has stored items. Any answer but Yes leaves before the
    // first save, so nothing has changed.
    if (!itens.isEmpty() &&
        ui::dialogs().message(ui::MessageKind::Confirmation,
                              QStringLiteral("Atencão! Existem itens lançados na Nota de Entrada. "
                                             "Confirmar a Operação ?"),
                              ui::Buttons::YesNo) != ui::ModalResult::Yes)
        return;
    saveAndEdit();
    // Refuses before the editor opens, going by the rows already loaded. If the dataset is closed
    // nothing is refused here, and Q_Ordem_Compra_EntregueBeforePost settles it against the
    // database.
    if (!permiteVariasOrdens() && Q_Ordem_Compra_Entregue->isActive() &&
        !Q_Ordem_Compra_Entregue->isEmpty())
        recusaVariasOrdens();
    // The key is read after the save above.
    Q_Ordem_Compra_Entregue->paramByName(QStringLiteral("sequencial_nota_entrada"))
        .setValue(documentKey());
    if (OrdemServices *editor = subForms() ? subForms()->ordem() : nullptr)
        editor->editor()->NovoRegistro(Q_Ordem_Compra_Entregue);
    // The save may have ended the edit state, so it is entered again before the recalculations.
    // Valor_Total has its own test because it runs only if the document is still being edited
    // after DBEdit7Exit.
    emEdicao();
    PesoNota();
    DBEdit7Exit();
    if (emEdicaoOuInsercao())
        Valor_Total();
    saveAndEdit();
}

// Does nothing without a current row, so the link editor is never asked to delete from a closed or
// empty list.
void header::OrdersRoom::b_exclui_ordemClick()
{
    if (!ui::ownEnabled(b_exclui_ordem) || !Q_Ordem_Compra_Entregue->isActive() ||
        Q_Ordem_Compra_Entregue->isEmpty())
        return;
    if (OrdemServices *editor = subForms() ? subForms()->ordem() : nullptr)
        editor->editor()->ExcluiRegistro(Q_Ordem_Compra_Entregue);
}

// The menu goes through the button's click, so both share one handler and a disabled button
// disables the menu command too. Exclui1Click works the same way.
void header::OrdersRoom::Adiciona1Click()
{
    if (ui::ownEnabled(b_add_ordem))
        b_add_ordem->click();
}

void header::OrdersRoom::Exclui1Click()
{
    if (ui::ownEnabled(b_exclui_ordem))
        b_exclui_ordem->click();
}

void header::OrdersRoom::Q_Ordem_Compra_EntregueAfterOpen(db::Query &q)
{
    formata(q, {"VALOR_TOTAL"}, "###,###,##0.00");
}

// Ties the new row to the document; the user types only the order.
void header::OrdersRoom::Q_Ordem_Compra_EntregueAfterInsert(db::Query &q)
{
    q.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).setValue(documentKey());
}

// Runs from cheap to specific: the several-orders rule, the number, the order itself, then the
// dates. Each refusal stops the post, so the row is stored only when all of them pass.
void header::OrdersRoom::Q_Ordem_Compra_EntregueBeforePost(db::Query &q)
{
    db::Field &numero = q.fieldByName(QStringLiteral("NUMERO_ORDEM"));
    db::Database &database = documento()->database();
    // Asks the database with a query of its own, so the row being posted does not count, only
    // those already stored. With the parameter at 0, the first order passes and a second one is
    // refused.
    if (!permiteVariasOrdens() && !numero.isNull()) {
        db::Query entregues(database);
        entregues.setSql(textoSql(header::sql::Q_Ordem_Compra_Entregue));
        entregues.paramByName(QStringLiteral("sequencial_nota_entrada")).setValue(documentKey());
        entregues.open();
        if (!entregues.isEmpty())
            recusaVariasOrdens();
    }
    // An empty number cancels the post without a message from here.
    if (numero.isNull())
        throw db::Abort();
    // The supplier's family by the head office's tax id when the supplier names one.
    db::Query ordem(database);
    ordem.setSql(textoSql(osql::OrdemDoFornecedor));
    ordem.paramByName(QStringLiteral("numero_ordem")).setValue(numero.asString());
    ordem.paramByName(QStringLiteral("fornecedor"))
        .setValue(osql::fornecedorDaFamilia(*documento()));
    ordem.open();
    // The lines below read the order's row, so this relies on refuse not returning.
    if (ordem.isEmpty())
        refuse(QStringLiteral(
            "Ordem compra inexistente ou não pertence ao mesmo fornecedor da nota !"));
    // These four values come from the order found and replace whatever the row held, so the link
    // agrees with its order.
    for (const char *c :
         {"NUMERO_ORDEM_COMPRA", "ANO_ORDEM_COMPRA", "CODIGO_EMPENHO", "PRAZO_PAGAMENTO"})
        q.fieldByName(QString::fromLatin1(c))
            .setValue(ordem.fieldByName(QString::fromLatin1(c)).value());
    const db::Field &emissaoOrdem = ordem.fieldByName(QStringLiteral("DATA_EMISSAO"));
    const db::Field &emissaoNota = campo("DATA_EMISSAO");
    // The dates are compared without their times, so an order issued on the same day as the
    // invoice passes. A missing date on either side, or validar_emissao_compra() returning false,
    // skips the comparison.
    if (validar_emissao_compra() && !emissaoOrdem.isNull() && !emissaoNota.isNull() &&
        emissaoNota.asDateTime().date() < emissaoOrdem.asDateTime().date()) {
        const QString formato = QStringLiteral("dd/MM/yyyy");
        refuse(QStringLiteral("A emissão da ordem compra (") +
               emissaoOrdem.asDateTime().date().toString(formato) +
               QStringLiteral(") não pode ser maior que a emissão da nota (") +
               emissaoNota.asDateTime().date().toString(formato) + QStringLiteral(") !"));
    }
}

// --- Cattle orders -------------------------------------------------------------------------------

void header::OrdersRoom::btnAdicionaOcClick()
{
    if (!ui::ownEnabled(btnAdicionaOc))
        return;
    emEdicao();
    // The flag is down only while Grava runs and is raised on both ways out. Without the catch, a
    // failed save would leave it down for the next one.
    valida_ordem_compra_animais = false;
    try {
        editor().Grava();
    } catch (...) {
        valida_ordem_compra_animais = true;
        throw;
    }
    valida_ordem_compra_animais = true;
    emEdicao();
    if (ui::control(view_OrdCompAnimais)->canFocus())
        headerForm()->setActiveControl(view_OrdCompAnimais);
    const QVariant escolhida = F_PesquisaGlobal5->Open(
        textoSql(osql::PesquisaOrdemGado), 1, 4, 1, pgStyle::pgSingle, QString(),
        {{QStringLiteral("sequencial_nota_entrada"), documentKey()}});
    // A cancelled lookup gives Null: no row is added, but the list is still read again below.
    if (!escolhida.isNull()) {
        // append triggers qryOrdCompAnimaisAfterInsert, which fills the key and the document, so
        // only the order is set here. post keeps the row in the dataset, applyUpdates sends it to
        // the database and commitUpdates clears the pending change.
        qryOrdCompAnimais->append();
        qryOrdCompAnimais->fieldByName(QStringLiteral("ID_ORDEM_COMPRA_GADO")).setValue(escolhida);
        qryOrdCompAnimais->post();
        qryOrdCompAnimais->applyUpdates();
        qryOrdCompAnimais->commitUpdates();
    }
    reopenByKey(qryOrdCompAnimais);
}

void header::OrdersRoom::btnExcluiOcClick()
{
    if (!ui::ownEnabled(btnExcluiOc) || !qryOrdCompAnimais->isActive() ||
        qryOrdCompAnimais->isEmpty())
        return;
    if (ui::dialogs().message(ui::MessageKind::Confirmation,
                              QStringLiteral("Deseja excluir registro?"),
                              ui::Buttons::YesNo) != ui::ModalResult::Yes)
        return;
    // The delete is only pending until applyUpdates sends it. If the database refuses,
    // cancelUpdates brings the row back to the list before the error goes on, so the grid does not
    // hide a row that still exists.
    qryOrdCompAnimais->deleteRecord();
    try {
        qryOrdCompAnimais->applyUpdates();
    } catch (...) {
        qryOrdCompAnimais->cancelUpdates();
        throw;
    }
    qryOrdCompAnimais->commitUpdates();
}

// The key is taken from the sequence as soon as the row is created, so a row given up afterwards
// leaves a gap in the numbers.
void header::OrdersRoom::qryOrdCompAnimaisAfterInsert(db::Query &q)
{
    q.fieldByName(QStringLiteral("ID_NOTA_ENTRADA_ORD_COMP_GADO"))
        .setValue(ProximoSequencial(QStringLiteral("NORVA_MAT.SQ_NOTA_ENTRADA_ORD_COMP_GADO")));
    q.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).setValue(documentKey());
}

void header::OrdersRoom::qryOrdCompAnimaisAfterOpen(db::Query &q)
{
    formata(q, {"VALOR_TOTAL"}, "###,###,##0.00");
}

// --- Supply orders -------------------------------------------------------------------------------

void header::OrdersRoom::btnAdicionaOrdemAbastecimentoClick()
{
    if (!ui::ownEnabled(btnAdicionaOrdemAbastecimento))
        return;
    if (ui::control(view_OrdemAbastecimento)->canFocus())
        headerForm()->setActiveControl(view_OrdemAbastecimento);
    // Without a supplier there is nobody's order to offer.
    const db::Field &fornecedor = campo("CODIGO_FORNECEDOR");
    // Tested before the save, so this refusal leaves the document as it was. Where the policy does
    // not require a supplier, the lookup runs with a Null one.
    if (policy().supplyLookupNeedsSupplier() && fornecedor.isNull())
        refuse(QStringLiteral("Informe o Fornecedor!"), ui::MessageKind::Warning);
    // The document is saved before the lookup opens, so cancelling the lookup does not undo that
    // save.
    saveAndEdit();
    const QVariant escolhida = F_PesquisaGlobal5->Open(
        textoSql(osql::PesquisaOrdemAbastecimento), 1, 1, 1, pgStyle::pgSingle, QString(),
        {{QStringLiteral("codigo_fornecedor"), fornecedor.value()}});
    if (escolhida.isNull())
        return;
    // The statement bypasses Q_OrdemAbastecimento, so the list has to be read again to show the
    // link. This is done on failure as well, before the error is passed on.
    try {
        documento()->database().exec(textoSql(osql::VinculaOrdemAbastecimento),
                                     {{QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), documentKey()},
                                      {QStringLiteral("CODIGO_ORDEM_ABASTECIMENTO"), escolhida}});
    } catch (...) {
        reopenByKey(Q_OrdemAbastecimento);
        throw;
    }
    reopenByKey(Q_OrdemAbastecimento);
}

void header::OrdersRoom::btnExcluiOrdemAbastecimentoClick()
{
    if (ui::dialogs().message(
            ui::MessageKind::Confirmation,
            QStringLiteral("Deseja remover a Ordem de Abastecimento selecionada?"),
            ui::Buttons::YesNo) != ui::ModalResult::Yes)
        return;
    // The question comes before this test, so an empty list also asks and then merely reads itself
    // again. The link is removed by the key of its own row, ID_CTE_VIAGEM_ABASTECIMENTO, not by
    // the order's code.
    const bool comLinha = Q_OrdemAbastecimento->isActive() && !Q_OrdemAbastecimento->isEmpty();
    if (comLinha)
        documento()->database().exec(
            textoSql(osql::DesvinculaOrdemAbastecimento),
            {{QStringLiteral("ID_CTE_VIAGEM_ABASTECIMENTO"),
              Q_OrdemAbastecimento->fieldByName(QStringLiteral("ID_CTE_VIAGEM_ABASTECIMENTO"))
                  .value()}});
    reopenByKey(Q_OrdemAbastecimento);
}

// The button's enabled state is tested here because the button's own handler does not test it.
void header::OrdersRoom::MenuItem15Click()
{
    if (ui::ownEnabled(btnExcluiOrdemAbastecimento))
        btnExcluiOrdemAbastecimento->click();
}

void header::OrdersRoom::Q_OrdemAbastecimentoAfterOpen(db::Query &q)
{
    // Pads the code to five digits: 42 shows as 00042, and a longer code keeps all its digits.
    formata(q, {"CODIGO_ORDEM_ABASTECIMENTO"}, "#00000");
}

// --- Order-item history --------------------------------------------------------------------------

void header::OrdersRoom::exibeHistoricoOrdemCompra()
{
    if (policy().neutral(Routine::exibeHistoricoOrdemCompra))
        return;
    AtualizaBotaoHistoricoOC();
}

// Shows the history button only when the current item's material is found in the document's
// purchase orders. It returns at once in a layout without the button, and hides it when there is
// no order or no item to compare.
void header::OrdersRoom::AtualizaBotaoHistoricoOC()
{
    if (!b_Historico_OC)
        return;
    if (!Q_Ordem_Compra_Entregue->isActive() || Q_Ordem_Compra_Entregue->isEmpty() ||
        !Q_Item_Entrada->isActive() || Q_Item_Entrada->isEmpty()) {
        b_Historico_OC->setVisible(false);
        return;
    }
    // MaterialDasOrdens is wrapped as a subquery and cut to one constant row, since only its
    // existence matters. Its binds stay valid inside the wrapper, but its text must remain a plain
    // SELECT that can stand between parentheses.
    const std::optional<QVariantMap> material = documento()->database().optionalRow(
        QStringLiteral("SELECT 1 EXISTE FROM (") + textoSql(osql::MaterialDasOrdens) +
            QStringLiteral(") M FETCH FIRST 1 ROWS ONLY"),
        {{QStringLiteral("codigo_material"),
          Q_Item_Entrada->fieldByName(QStringLiteral("CODIGO_MATERIAL")).value()},
         {QStringLiteral("sequencial_nota_entrada"), documentKey()}});
    b_Historico_OC->setVisible(material.has_value());
}

// Reads the orders of the current item's material and opens the history on the first row found.
// The query is closed first so that it runs again with the current document and material.
void header::OrdersRoom::b_Historico_OCClick()
{
    Q_ItensOrdemCompra->close();
    Q_ItensOrdemCompra->paramByName(QStringLiteral("sequencial_nota_entrada"))
        .setValue(documentKey());
    Q_ItensOrdemCompra->paramByName(QStringLiteral("codigo_material"))
        .setValue(Q_Item_Entrada->fieldByName(QStringLiteral("CODIGO_MATERIAL")).value());
    Q_ItensOrdemCompra->open();
    // The window belongs to this method and is destroyed when it ends, after mostra returns.
    std::unique_ptr<HistoricoOrdemServices> historico = createHistoricoOrdem(*this);
    historico->abre(Q_ItensOrdemCompra->fieldByName(QStringLiteral("ANO_ORDEM_COMPRA")).value(),
                    Q_ItensOrdemCompra->fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).value(),
                    Q_ItensOrdemCompra->fieldByName(QStringLiteral("CODIGO_MATERIAL")).value());
    // The masks are set on the open query, before the window is shown. Values show two decimals;
    // quantities show four and end in "UN".
    formata(*Q_ItensOrdemCompra,
            {"VALOR_UNITARIO", "FRETE", "VALOR_IMPOSTOS", "ACRESCIMO_VALOR", "DESCONTO_VALOR",
             "VALOR_TOTAL"},
            "#,###,###,##0.00");
    formata(*Q_ItensOrdemCompra, {"QUANTIDADE", "QUANTIDADE_RECEBIDA", "QUANTIDADE_SALDO"},
            "#,###,###,##0.0000 UN");
    historico->mostra();
}
