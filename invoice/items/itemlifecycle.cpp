// The item editor's life: its sub-editors, the close checks, the save, "&Novo", "&Sair", the
// page changes and the checks other screens call (warehouse against reception, bulletin lock).

#include "U_NotaEntradaDetalheItemAdicao.h"
#include "U_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe.h"
#include "U_Nota_Entrada_Detalhe_Item_RegrasImposto.h"
#include "itemeditor.h"
#include "itemeditorsql.h"

#include <framework/forms/formframe.h>

#include <framework/forms/editorcycle.h>

#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/text/formats.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>

#include <QPointer>

#include <cmath>

namespace items {

namespace {

bool emEdicao(const db::Query &q)
{
    return q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert;
}

bool mesmaQuantidade(double a, double b)
{
    // Quantities are kept with four decimals.
    return std::llround(a * 10000) == std::llround(b * 10000);
}

} // namespace

// The buttons and page controls are dereferenced here, so they must exist before this runs. The
// handlers capture this editor and must not be called once it is gone.
void ItemEditor::wireLifecycle()
{
    onCreate = [this] { FormCreate(); };
    onDestroy = [this] { FormDestroy(); };
    onClose = [this](QObject *sender, ui::CloseAction &action) { FormClose(sender, action); };
    B_Grava->onClick = [this] { B_GravaClick(); };
    B_Novo->onClick = [this] { B_NovoClick(); };
    B_Sair->onClick = [this] { B_SairClick(); };
    PageControl1->onChange = [this] { PageControl1Change(PageControl1); };
    PageControl4->onChange = [this] { PageControl4Change(PageControl4); };
}

// Asks the header for its query at each call instead of keeping a pointer, so a header that
// changes its query is followed. A missing query throws, which lets callers chain on the field
// without a null test.
db::Field &ItemEditor::documento(const QString &name)
{
    db::Query *nota = m_header.documento();
    if (!nota)
        throw db::UsageError(QStringLiteral("O cabeçalho não tem o documento"));
    return nota->fieldByName(name);
}

// Throws when there is no main table. Code that has to work without one, such as FormClose, must
// test MainTable before it calls this.
db::Field &ItemEditor::item(const QString &name)
{
    if (!MainTable)
        throw db::UsageError(QStringLiteral("O editor de itens não tem o item"));
    return MainTable->fieldByName(name);
}

// A plain literal picks this overload and a QStringLiteral the other. The checks are the same, but
// here the field is found through m_campos, which gets the query along with the name.
db::Field &ItemEditor::documento(const char *name)
{
    db::Query *nota = m_header.documento();
    if (!nota)
        throw db::UsageError(QStringLiteral("O cabeçalho não tem o documento"));
    return m_campos.campo(*nota, name);
}

db::Field &ItemEditor::item(const char *name)
{
    if (!MainTable)
        throw db::UsageError(QStringLiteral("O editor de itens não tem o item"));
    return m_campos.campo(*MainTable, name);
}

// The inherited creation runs first, then the sub-editors are made to match the generation: the
// unified one gets the _Novo forms, the tax rules form and its button, the other gets the classic
// forms.
void ItemEditor::FormCreate()
{
    TF_DetailGrid2::FormCreate();
    if (m_generation.unified) {
        F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe =
            ui::createForm<TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo>(*this, m_header);
        // Both members point at one form. It is therefore deleted once, through the first name, in
        // FormDestroy.
        F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo =
            F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe;
    } else {
        auto *classico =
            ui::createForm<TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe>(*this, m_header);
        // Inside this method the member hides the global of the same name, hence the :: on the
        // next assignment. Both must be set, as code outside the editor can reach the form only
        // through the global.
        F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe = classico;
        ::F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe = classico;
    }
    F_NotaEntradaDetalheItemAdicao =
        m_generation.unified ? ui::createForm<TF_NotaEntradaDetalheItemAdicao_Novo>(*this)
                             : ui::createForm<TF_NotaEntradaDetalheItemAdicao>(*this);
    if (m_generation.unified) {
        F_Nota_Entrada_Detalhe_Item_RegrasImposto = criaRegrasImposto();
        btnVisualizaRegrasImpostos = framework::addToolBarButton(
            ToolBar1, QStringLiteral("btnVisualizaRegrasImpostos"), QStringLiteral("Regras"),
            QStringLiteral("Visualizar Regras de Impostos"));
        btnVisualizaRegrasImpostos->setVisible(false);
        btnVisualizaRegrasImpostos->onClick = [this] { btnVisualizaRegrasImpostosClick(); };
    }
}

void ItemEditor::FormDestroy()
{
    // At once: its controls are bound to this editor's sources, and the module that holds its
    // code may be unloaded before the event loop runs again.
    delete F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe;
    // Cleared right after the delete, so that a later null test or a second delete finds nothing
    // to act on.
    F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe = nullptr;
    delete F_NotaEntradaDetalheItemAdicao;
    F_NotaEntradaDetalheItemAdicao = nullptr;
}

// Decides for both the batch page and the close check, so an item that is never offered batches is
// never refused for lacking them. An item marked "S" on a document with TRANSFERENCIA 0 qualifies,
// unless the document's status begins with C or R.
bool ItemEditor::usaLoteValidade()
{
    const QString situacao = documento(QStringLiteral("SITUACAO")).asString().left(1);
    return item(QStringLiteral("UTILIZA_LOTE_VALIDADE")).asString() == QLatin1String("S") &&
           documento(QStringLiteral("TRANSFERENCIA")).asFloat() == 0 &&
           situacao != QLatin1String("C") && situacao != QLatin1String("R");
}

// Points a query at the current item. The parameter is set while the query is closed, and the
// reopening reads the rows from the database again, so changes made there by a block become
// visible.
void ItemEditor::reabrePorItem(db::Query *q)
{
    q->close();
    q->paramByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"))
        .setValue(item(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).value());
    q->open();
}

// Puts the row back in edit after a refused close, so the user can correct it. A row already in
// edit or insert is left alone, and an empty table has nothing to edit.
void ItemEditor::voltaParaEdicao()
{
    if (MainTable && MainTable->state() == db::DataSetState::Browse && !MainTable->isEmpty())
        Altera();
}

// The checks run in a fixed order, and one that fails leaves by an exception, so nothing after it
// happens. The asset hand-out and the removal of empty batches come before the question about
// unsaved changes, so they have already run whatever the user answers there.
void ItemEditor::FormClose(QObject *, ui::CloseAction &Action)
{
    // The CIAP instalments of the item's asset.
    if (!validaSomaParcelaCIAPBem())
        throw db::Abort();

    // Asset locations: the quantity checked, then the assets handed out to them.
    if (tsObjetoCusto && tsObjetoCusto->tabVisible()) {
        // qtde_objeto is kept by somaLocalizacoes and is null when the item has no locations,
        // which skips the question. The tests run left to right, so the user is asked only on a
        // real mismatch: 3 units placed against 5 bought asks, 5 against 5 does not.
        if (!qtde_objeto.isNull() && !item(QStringLiteral("QUANTIDADE_CONVERSAO")).isNull() &&
            !mesmaQuantidade(qtde_objeto.toDouble(),
                             item(QStringLiteral("QUANTIDADE_CONVERSAO")).asFloat()) &&
            ui::ask(QStringLiteral("A soma das quantidades informada na aba "
                                   "Patrimônio->Localização->Objeto Custo deverá ser igual a "
                                   "quantidade Compra do Item da Nota! Deseja continuar?"),
                    ui::Buttons::YesNo) != ui::ModalResult::Yes)
            throw db::Abort();
        // Also reached when the user accepted a mismatch. The hand-out is keyed by the current
        // item, so it needs a row.
        if (MainTable && !MainTable->isEmpty())
            entregaBensLocalizacoes();
    }

    // Batches: their total must be the stock quantity; empty ones go at once.
    if (MainTable && !MainTable->isEmpty() && usaLoteValidade()) {
        // The total is read again because the query still holds what the database had when it was
        // last opened.
        reabrePorItem(Q_TotalLote);
        if (!mesmaQuantidade(Q_TotalLote->fieldByName(QStringLiteral("QUANTIDADE")).asFloat(),
                             item(QStringLiteral("QUANTIDADE_UND")).asFloat())) {
            // The refusal carries voltaParaEdicao, so that a row left browsing can be edited again
            // and its quantity corrected.
            ui::refuse(ui::MessageKind::Error,
                       QStringLiteral("Quantidade da Nota divergente da Quantidade do Lote!"),
                       [&] { voltaParaEdicao(); });
        }
        // A batch row still open in the grid is posted before the block deletes among the item's
        // stored batches.
        if (emEdicao(*Q_LoteValidade))
            Q_LoteValidade->post();
        MainTable->database().runBlock(
            QString::fromUtf8(editorsql::ExcluiLotesZerados),
            db::Binds{{QStringLiteral("sequencial_item_entrada"),
                       item(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).value()}});
    }

    // Unsaved changes. A user without the update right who came by "Modifica" saves
    // nothing; the framework cancels the row after the close.
    const bool semDireito =
        NO_Update && MainTable && MainTable->state() != db::DataSetState::Insert;
    // A new row is asked about even without the update right, because semDireito leaves out the
    // Insert state. Updates that are cached but not yet written count as unsaved just as an open
    // row does.
    if (MainTable && !semDireito && (MainTable->updatesPending() || emEdicao(*MainTable))) {
        switch (ui::ask(QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                        ui::Buttons::YesNoCancel)) {
        // Only this answer keeps the window open by way of Action. The break still leads to the
        // end of the method, so the CIAP mark is cleared here too.
        case ui::ModalResult::Cancel:
            Action = ui::CloseAction::None;
            break;
        case ui::ModalResult::Yes:
            Grava();
            break;
        default: {
            // Tells a row that was already stored, or is waiting in the cache, from one just being
            // inserted. Only the first kind has to pass the cost split check before its changes
            // are dropped.
            const bool guardado =
                MainTable->updatesPending() || MainTable->state() == db::DataSetState::Edit;
            if (guardado) {
                const QVariant porItem = MainTable->database().value(
                    QString::fromUtf8(editorsql::ObjetoCustoCategoria),
                    {{QStringLiteral("sequencial_categoria_entrada"),
                      documento(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).value()}});
                // Either the document's category or the item itself can call for a split by item.
                // If the header then finds the split wrong, even a discard is stopped and the row
                // goes back to edit.
                if ((porItem.toDouble() == 1 ||
                     item(QStringLiteral("APLICACAO_DIRETA")).asFloat() == 1) &&
                    !m_header.Verifica_RateioItem()) {
                    voltaParaEdicao();
                    throw db::Abort();
                }
            } else if (m_generation.descarteLimpaMaterial &&
                       MainTable->state() == db::DataSetState::Insert) {
                // Done before Cancela(), while the inserted row still exists to be written to.
                item(QStringLiteral("CODIGO_MATERIAL")).clear();
            }
            Cancela();
            devolveDescontoDaNota();
            break;
        }
        }
    }

    // The CIAP box's mark is cleared.
    if (cbGerarCIAP)
        cbGerarCIAP->setTag(0);
}

// Everything before the inherited save prepares or checks the row, so an exception on the way
// leaves it unsaved.
void ItemEditor::B_GravaClick()
{
    // The checks below read the row: what the focused edit holds goes into it first.
    ExecutaOnExit();
    Valor_Total();
    Valor_Unitario(B_Grava);
    // Not every header need have this query, so a null one is skipped. Otherwise it is reopened
    // for this document, so that its total is current when the save goes on.
    if (db::Query *total = m_header.query(QStringLiteral("Q_Total_Custo"))) {
        total->close();
        total->paramByName(QStringLiteral("sequencial_nota_entrada"))
            .setValue(documento(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value());
        total->open();
    }
    // One missing code is enough to refuse: with the flag at 1, a tax type of 3 and a service type
    // of 0 stop the save. With any other flag value the two codes are not looked at.
    if (item(QStringLiteral("PREV_POSSUI_CONTRIBUICAO")).asFloat() == 1 &&
        (item(QStringLiteral("CODIGO_TIPO_IMPOSTO")).asFloat() == 0 ||
         item(QStringLiteral("CODIGO_TIPO_SERVICO")).asFloat() == 0)) {
        ui::refuse(ui::MessageKind::Warning,
                   QStringLiteral("Atenção! Esta Nota exige que seja informado o Tipo "
                                  "Imposto e Tipo Serviço do item da Nota de Entrada!"));
    }
    TF_DetailGrid2::B_GravaClick();
}

void ItemEditor::B_NovoClick()
{
    // The flag is up only while the inherited handler runs, so code called from there can tell
    // that a new item is being started. The catch lowers it before passing the error on; otherwise
    // it would stay up after a failed start.
    Novo = true;
    if (cbGerarCIAP)
        cbGerarCIAP->setTag(0);
    try {
        TF_DetailGrid2::B_NovoClick();
    } catch (...) {
        Novo = false;
        throw;
    }
    Novo = false;
    // The previous item may have left these controls locked. A new one must be free to choose its
    // warehouse, material and supplier.
    DBEdit11->setEnabled(true);
    b_almoxarifado->setEnabled(true);
    item(QStringLiteral("CODIGO_MATERIAL")).setReadOnly(false);
    b_fornecedor->setEnabled(true);
}

// With the save button disabled, an open row is cancelled here, so the close finds no open row to
// ask about. With it enabled, nothing is dropped and FormClose asks the user.
void ItemEditor::B_SairClick()
{
    if (!B_Grava->isEnabled() && MainTable) {
        if (m_generation.sairCancelaPendentes)
            Cancela();
        // Tested after Cancela(), which may already have taken the row out of edit.
        if (emEdicao(*MainTable))
            MainTable->cancel();
    }
    close();
}

void ItemEditor::PageControl1Change(QObject *)
{
    if (!MainTable)
        return;
    // Every lower page works on a stored item.
    if (MainTable->state() == db::DataSetState::Insert) {
        // The row is stored so that lower pages have an item to refer to, then reopened so the
        // user can go on typing. If the save throws, the page is not loaded.
        Grava();
        Altera();
        Q_LoteValidade_Tag = 1;
    }
    if (PageControl1->activePage() != TabLoteValidade || !usaLoteValidade())
        return;
    DBGrid2->setEnabled(true);
    // For origin "R" the buttons are not switched off here, they just keep the state they had.
    if (documento(QStringLiteral("ORIGEM")).asString() != QLatin1String("R"))
        for (ui::SpeedButton *b : {b_AdicionaLote, b_ModificaLote, b_ExcluiLote})
            b->setEnabled(true);
    // Must follow the enabling above, which would otherwise undo the locks it sets.
    lotesSomenteLeitura();
    reabrePorItem(Q_LoteValidade);
    // Batches are proposed only when the item has none, so coming back to the page never replaces
    // what is there. On a first visit with no rows the block runs; on the next one the rows are
    // found and the method ends here.
    if (!Q_LoteValidade->isEmpty())
        return;
    // The proposal commits on its own, with whatever the connection has pending.
    MainTable->database().runBlock(
        QString::fromUtf8(editorsql::GeraLoteValidade),
        db::Binds{
            {QStringLiteral("sequencial_item"),
             item(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).value()},
            {QStringLiteral("codigo_material"), item(QStringLiteral("CODIGO_MATERIAL")).value()}});
    // The block wrote straight to the database, so both open queries are out of date until they
    // are read again.
    reabrePorItem(Q_LoteValidade);
    reabrePorItem(Q_TotalLote);
    // The block may have proposed nothing, and then there is no row to put the cursor on.
    if (!Q_LoteValidade->isEmpty()) {
        DBGrid2->setFocus();
        DBGrid2->setSelectedIndex(0);
    }
}

// Moves the focus to the first useful edit of the page just shown. A page that is not in the table
// leaves the focus where it was, and tbDifal has a handler of its own.
void ItemEditor::PageControl4Change(QObject *)
{
    static const struct
    {
        // These are object names matched at run time. If a control is renamed without changing
        // this table, nothing fails to compile and the page simply stops getting the focus.
        const char *page, *edit;
    } entradas[] = {
        {"TabSheet10", "DBEdit20"}, {"TSICMSST", "DbEdtAliquotaAproveitamentoICMSST"},
        {"TabSheet12", "DBEdit38"}, {"TabSheet13", "DBEdit51"},
        {"TabSheet14", "DBEdit58"}, {"TabIVA", "DBEditRubro"},
    };
    ui::TabSheet *ativa = PageControl4->activePage();
    if (!ativa)
        return;
    if (ativa == tbDifal) {
        tbDifalShow(ativa);
        return;
    }
    for (const auto &e : entradas) {
        if (ativa->objectName() != QLatin1String(e.page))
            continue;
        auto *edit = findChild<ui::DBEdit *>(QLatin1String(e.edit));
        // isVisibleTo(this) asks whether the edit would show once the editor does, so it also
        // works while the window itself is still hidden.
        if (edit && edit->isEnabled() && edit->isVisibleTo(this))
            edit->setFocus();
        return;
    }
}

// Gives true or refuses; it has no path that returns false. If the reception has material 100 in
// warehouse 5, an item with material 100 in warehouse 7 is refused, while material 200 in
// warehouse 7 passes because the row says nothing about it.
bool ItemEditor::ValidaNotaAlmoxarifado()
{
    db::Query &q = *Q_ValidaNotaAlmoxarifado;
    q.close();
    q.paramByName(QStringLiteral("CODIGO_EMPRESA"))
        .setValue(documento(QStringLiteral("CODIGO_EMPRESA")).value());
    q.paramByName(QStringLiteral("NOTA_ENTRADA"))
        .setValue(documento(QStringLiteral("NOTA_ENTRADA")).value());
    q.paramByName(QStringLiteral("SERIE")).setValue(documento(QStringLiteral("SERIE")).value());
    q.paramByName(QStringLiteral("ENTIDADE"))
        .setValue(documento(QStringLiteral("CODIGO_FORNECEDOR")).value());
    q.open();
    // An empty list reads as zeros.
    auto numero = [&](const char *name) {
        return q.isEmpty() ? 0.0 : db::column(q, name).asFloat();
    };
    if (item(QStringLiteral("CODIGO_MATERIAL")).isNull())
        return true;
    // With no reception row this compares with 0. An item that has a warehouse then goes on to the
    // next test, where its nonzero material differs from 0 and passes.
    if (item(QStringLiteral("CODIGO_ALMOXARIFADO")).asFloat() == numero("ALMOXARIFADO_RECEPCAO"))
        return true;
    if (numero("CODIGO_MATERIAL") != item(QStringLiteral("CODIGO_MATERIAL")).asFloat())
        return true;
    ui::refuse(
        ui::MessageKind::Error,
        QStringLiteral("O Almoxarifado: %1 - %2 está Divergente do Almoxarifado %3 - %4 Informado "
                       "nos Itens da Nota: %5 Série: %6 Emitida Dia: %7 Por Favor, Verifique o "
                       "Almoxarifado!")
            .arg(DBEdit11->text(), item(QStringLiteral("NOME_ALMOXARIFADO")).asString(),
                 db::column(q, "ALMOXARIFADO_RECEPCAO").asString(),
                 db::column(q, "NOME_ALMOXARIFADO").asString(),
                 db::column(q, "NOTA_ENTRADA").asString(), db::column(q, "SERIE").asString(),
                 text::formatDateTime(QStringLiteral("ddddd"),
                                      db::column(q, "DATA_EMISSAO").asDateTime())));
}

// Works only for headers that ask for the bulletin; otherwise the edits are not touched. It both
// locks and unlocks, so a document without a bulletin frees what an earlier one locked.
void ItemEditor::verificaBoletimNotaEntrada()
{
    if (m_header.fields().FsolicitarBoletimOcorrencia != 1)
        return;
    db::Query *bo = m_header.query(QStringLiteral("Q_BO"));
    // A query that is missing or not open counts as no bulletin.
    const bool bloqueia = bo && bo->isActive() && !bo->isEmpty();
    if (bloqueia)
        ui::showWarning(QStringLiteral("Não é possível alterar o \"Valor Produtos\", pois existe "
                                       "Boletim de Ocorrencia vinculado na Nota de Entrada "));
    for (const char *name : {"DBEdit13", "DBEdit3", "DBEdit14"})
        if (auto *edit = findChild<ui::DBEdit *>(QLatin1String(name)))
            edit->setEnabled(!bloqueia);
}

} // namespace items
