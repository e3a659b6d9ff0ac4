// The import-invoices tab of the unified header: rows typed in the grid, the invoice chosen by
// its cell's button, a repeated invoice discarded, every row stored as soon as it is posted.
#include "importinvoicesroom.h"
#include "invoicessql.h"

#include <framework/lookups/C_PesquisaGlobal5.h>
#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/param.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/ui/control.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/form.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/grideditproperties.h>
#include <platform/uidata/gridtableview.h>
#include <shell/U_NORVA.h>

#include <QTableView>

// Builds the tab's grid columns, pop-up and button handlers, and hooks the events of
// Q_NotaEntradaInvoice. Calling it a second time would create the columns and the pop-up again.
void header::ImportInvoicesRoom::wireInvoices()
{
    // "Valor Despesa" and its footer come with the totals.
    cxGrid1DBTableView1NUMERO_INVOICE = grd_NotaEntradaInvoice->createColumn(
        QStringLiteral("view_NotaEntradaInvoiceNUMERO_INVOICE"), QStringLiteral("NUMERO_INVOICE"),
        QStringLiteral("Número Invoice"), 140);
    auto *botao = new ui::GridEditProperties(
        grd_NotaEntradaInvoice, QStringLiteral("cxGrid1DBTableView1NUMERO_INVOICEProperties"),
        ui::GridEditProperties::Kind::Button);
    // The handler gets the column and row of the click, but the lookup works on the dataset's
    // current row and ignores both.
    botao->onButtonClick = [this](ui::GridColumn *c, int linha) {
        cxGrid1DBTableView1NUMERO_INVOICEPropertiesButtonClick(c, linha);
    };
    cxGrid1DBTableView1NUMERO_INVOICE->setProperties(botao);
    // The number is not typed: the button's handler fills it together with the order and the
    // description, so the three texts belong to the ID_INVOICE stored beside them.
    cxGrid1DBTableView1NUMERO_INVOICE->setReadOnly(true);
    grd_NotaEntradaInvoice
        ->createColumn(QStringLiteral("view_NotaEntradaInvoiceID_ORDEM_VENDA"),
                       QStringLiteral("ID_ORDEM_VENDA"), QStringLiteral("Ordem de Venda"), 100)
        ->setReadOnly(true);
    grd_NotaEntradaInvoice
        ->createColumn(QStringLiteral("view_NotaEntradaInvoiceDESCRICAO"),
                       QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 300)
        ->setReadOnly(true);
    // The grid as a whole stays editable so that the value per invoice can be typed; the columns
    // filled by the lookup are locked one by one above.
    grd_NotaEntradaInvoice->setReadOnly(false);
    SpeedButton4->onClick = [this] { SpeedButton4Click(); };
    SpeedButton6->onClick = [this] { SpeedButton6Click(); };
    PopupMenu11 = new ui::PopupMenu(headerForm(), QStringLiteral("PopupMenu11"));
    AdicionaInvoice =
        PopupMenu11->addItem(QStringLiteral("AdicionaInvoice"), QStringLiteral("Adiciona"),
                             QKeySequence(Qt::Key_Insert));
    ExcluiInvoice = PopupMenu11->addItem(QStringLiteral("ExcluiInvoice"), QStringLiteral("Exclui"),
                                         QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // The menu items and their shortcuts share the buttons' handlers, so saving the document first
    // and testing the button's state apply to them as well.
    AdicionaInvoice->onClick = [this] { SpeedButton4Click(); };
    ExcluiInvoice->onClick = [this] { SpeedButton6Click(); };
    ui::setPopupMenu(grd_NotaEntradaInvoice, PopupMenu11);
    Q_NotaEntradaInvoice->afterInsert = [this](db::Query &q) {
        Q_NotaEntradaInvoiceAfterInsert(q);
    };
    Q_NotaEntradaInvoice->afterOpen = [this](db::Query &q) { Q_NotaEntradaInvoiceAfterOpen(q); };
    Q_NotaEntradaInvoice->beforePost = [this](db::Query &q) { Q_NotaEntradaInvoiceBeforePost(q); };
    Q_NotaEntradaInvoice->afterPost = [this](db::Query &q) { Q_NotaEntradaInvoiceAfterPost(q); };
    Q_NotaEntradaInvoice->afterDelete = [this](db::Query &q) {
        Q_NotaEntradaInvoiceAfterDelete(q);
    };
}

void header::ImportInvoicesRoom::SpeedButton4Click()
{
    // The Insert key and the menu item arrive here without passing through the button, so its own
    // enabled state is tested by hand.
    if (!ui::ownEnabled(SpeedButton4))
        return;
    // Must come before the insert: the AfterInsert event writes documentKey() into the new row,
    // and the row has to hang on a saved document.
    saveAndEdit();
    QTableView *tabela = grd_NotaEntradaInvoice->tableView();
    // The focus moves to the grid when it can take it; the row is inserted in either case.
    if (ui::control(grd_NotaEntradaInvoice)->canFocus())
        headerForm()->setActiveControl(tabela);
    Q_NotaEntradaInvoice->insert();
}

void header::ImportInvoicesRoom::SpeedButton6Click()
{
    if (!ui::ownEnabled(SpeedButton6))
        return;
    // The save comes before the question, so answering No still leaves the document saved.
    saveAndEdit();
    // With no rows there is nothing to delete, and the question is not asked.
    if (Q_NotaEntradaInvoice->isEmpty())
        return;
    if (ui::dialogs().message(ui::MessageKind::Confirmation,
                              QStringLiteral("Deseja excluir registro?"),
                              ui::Buttons::YesNo) == ui::ModalResult::Yes)
        Q_NotaEntradaInvoice->deleteRecord();
}

// Takes the key of the chosen invoice, puts the row into edit if needed and copies the invoice's
// texts through Q_Invoice. Nothing is posted here; the repetition test waits for BeforePost.
void header::ImportInvoicesRoom::cxGrid1DBTableView1NUMERO_INVOICEPropertiesButtonClick(
    ui::GridColumn *, int)
{
    const QVariant escolhida = F_PesquisaGlobal5->Open(
        QString::fromUtf8(invoicessql::PesquisaInvoice), 1, 2, 3, pgStyle::pgWordSearch);
    // Leaving the lookup without a choice must not touch the row, so this test stands before the
    // dataset is put into edit.
    if (escolhida.isNull())
        return;
    db::Query &q = *Q_NotaEntradaInvoice;
    // A row just inserted is already open for writing; calling edit is needed only for a row being
    // browsed.
    if (q.state() != db::DataSetState::Edit && q.state() != db::DataSetState::Insert)
        q.edit();
    db::column(q, "ID_INVOICE").setValue(escolhida);
    // Closed and reopened so that the parameter takes effect and the loop below copies from the
    // invoice just chosen, not from the previous one.
    Q_Invoice->close();
    Q_Invoice->paramByName(QStringLiteral("id_invoice")).setValue(escolhida);
    Q_Invoice->open();
    for (const char *campo : {"NUMERO_INVOICE", "ID_ORDEM_VENDA", "DESCRICAO"})
        db::column(q, campo).setValue(db::column(*Q_Invoice, campo).value());
}

void header::ImportInvoicesRoom::Q_NotaEntradaInvoiceAfterInsert(db::Query &q)
{
    // Both keys are set at insert because BeforePost needs them: one limits the search to this
    // document, the other leaves this row out of it.
    db::column(q, "SEQUENCIAL_NOTA_ENTRADA").setValue(documentKey());
    db::column(q, "ID_NOTA_ENTRADA_INVOICE")
        .setValue(ProximoSequencial(QStringLiteral("norva_mat.sq_nota_entrada_invoice")));
}

void header::ImportInvoicesRoom::Q_NotaEntradaInvoiceAfterOpen(db::Query &q)
{
    // Groups the thousands and shows two decimals; the zeros of the mask keep a value of 0 visible
    // as zero with its decimals. The stored value is not rounded by it.
    db::column(q, "VALOR").setDisplayFormat(QStringLiteral("###,###,##0.00"));
}

void header::ImportInvoicesRoom::Q_NotaEntradaInvoiceBeforePost(db::Query &q)
{
    if (!TabInvoice->tabVisible())
        return;
    // The row's own key is passed so that posting a stored row again does not find itself. For
    // example, row 7 holding invoice 30 is refused if row 5 of the same document holds 30, but not
    // because of row 7.
    const std::optional<QVariantMap> repetida = q.database().optionalRow(
        QString::fromUtf8(invoicessql::InvoiceRepetida),
        {{QStringLiteral("sequencial_nota_entrada"), documentKey()},
         {QStringLiteral("id_invoice"), db::column(q, "ID_INVOICE").value()},
         {QStringLiteral("id_nota_entrada_invoice"),
          db::column(q, "ID_NOTA_ENTRADA_INVOICE").value()}});
    if (!repetida)
        return;
    ui::dialogs().message(ui::MessageKind::Warning, policy().repeatedInvoiceMessage(),
                          ui::Buttons::Ok);
    // A new row is discarded; a stored row keeps what it held.
    q.cancel();
    // Ends the post after the message; without it the event would return normally, as if the row
    // had been accepted.
    throw db::Abort();
}

void header::ImportInvoicesRoom::Q_NotaEntradaInvoiceAfterPost(db::Query &q)
{
    // Sends the row's pending change to the database now instead of leaving it for a later save of
    // the document.
    q.writePendingNow();
}

void header::ImportInvoicesRoom::Q_NotaEntradaInvoiceAfterDelete(db::Query &q)
{
    // A deletion is pending too until written, so it is sent at once like a post.
    q.writePendingNow();
}
