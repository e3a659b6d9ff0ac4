// The equipment-history tab of the unified header: the notes on the document's fixed assets
// through the asset-history editor.
#include "equipmenthistoryroom.h"
#include "historicosql.h"
#include <invoice/header/context/services/subformservices.h>

#include <framework/forms/C_DetailGrid2.h>
#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/form.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>
#include <shell/U_NORVA.h>

// Connects the tab once its components exist: columns first, then buttons, pop-up and dataset
// events. Call it once, since each run creates another pop-up menu and creates the columns again.
// The handlers capture this, so the room has to live as long as the controls and the dataset that
// call them.
void header::EquipmentHistoryRoom::wireHistoricoEquip()
{
    // The classic list is DBGrid9, the unified one view_HistoricoEquip: the columns take its name.
    const QString lista = view_HistoricoEquip->objectName();
    // Each tuple holds field, title and width. The column's object name is the grid's name
    // followed by the field, so the classic grid gets DBGrid9CODIGO_BEM for a column bound to
    // CODIGO_BEM.
    for (const auto &[campo, titulo, largura] :
         {std::tuple{"CODIGO_BEM", "Bem", 80}, std::tuple{"DESCRICAO", "Descrição", 300},
          std::tuple{"OBSERVACAO", "Observação", 300}})
        view_HistoricoEquip->createColumn(lista + QLatin1String(campo), QLatin1String(campo),
                                          QString::fromUtf8(titulo), largura);
    // Nothing is typed into the grid itself; changes pass through the editor.
    view_HistoricoEquip->setReadOnly(true);
    b_AdicionaHistorico->onClick = [this] { b_AdicionaHistoricoClick(); };
    b_ModificaHist->onClick = [this] { b_ModificaHistClick(); };
    b_ExcluiHistorico->onClick = [this] { b_ExcluiHistoricoClick(); };
    view_HistoricoEquip->onDblClick = [this] { view_HistoricoEquipDblClick(); };
    PopupMenu9 = new ui::PopupMenu(headerForm(), QStringLiteral("PopupMenu9"));
    MenuItem6 = PopupMenu9->addItem(QStringLiteral("MenuItem6"), QStringLiteral("Adiciona"),
                                    QKeySequence(Qt::Key_Insert));
    MenuItem7 = PopupMenu9->addItem(QStringLiteral("MenuItem7"), QStringLiteral("Modifica"),
                                    QKeySequence(Qt::Key_Return));
    MenuItem8 = PopupMenu9->addItem(QStringLiteral("MenuItem8"), QStringLiteral("Exclui"),
                                    QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // The menu items and their shortcuts end in the same methods as the buttons, so the checks at
    // the top of those methods cover both ways in.
    MenuItem6->onClick = [this] { MenuItem6Click(); };
    MenuItem7->onClick = [this] { MenuItem7Click(); };
    MenuItem8->onClick = [this] { MenuItem8Click(); };
    ui::setPopupMenu(view_HistoricoEquip, PopupMenu9);
    // These two events hold the rules of a note, whoever inserts or posts it: the first fills its
    // keys, the second checks its asset and can refuse the post.
    Q_HistoricoEquip->afterInsert = [this](db::Query &q) { Q_HistoricoEquipAfterInsert(q); };
    Q_HistoricoEquip->beforePost = [this](db::Query &q) { Q_HistoricoEquipBeforePost(q); };
}

void header::EquipmentHistoryRoom::b_AdicionaHistoricoClick()
{
    // The menu and the Insert key call this method without passing the button, so the button's
    // state is tested here.
    if (!ui::ownEnabled(b_AdicionaHistorico))
        return;
    // The save comes before the editor opens because the new note takes documentKey(), and its
    // asset is checked against lines read from the database.
    gravaDocumento();
    // Either the sub-forms or this service may be absent; the document is then saved and no editor
    // opens.
    if (HistoricoEquipamentoServices *h = subForms() ? subForms()->historicoEquipamento() : nullptr)
        h->editor()->NovoRegistro(Q_HistoricoEquip);
}

void header::EquipmentHistoryRoom::b_ModificaHistClick()
{
    // An empty list has no current note for the editor to change.
    if (!ui::ownEnabled(b_ModificaHist) || Q_HistoricoEquip->isEmpty())
        return;
    if (HistoricoEquipamentoServices *h = subForms() ? subForms()->historicoEquipamento() : nullptr)
        h->editor()->AlteraRegistro(Q_HistoricoEquip);
    // The list is read again whatever the editor did, even when there was no editor to open.
    Q_HistoricoEquip->close();
    Q_HistoricoEquip->open();
}

void header::EquipmentHistoryRoom::b_ExcluiHistoricoClick()
{
    if (!ui::ownEnabled(b_ExcluiHistorico) || Q_HistoricoEquip->isEmpty())
        return;
    // The current row of the list is the one handed over; the removal itself is the editor's work,
    // and the list is not reopened here.
    if (HistoricoEquipamentoServices *h = subForms() ? subForms()->historicoEquipamento() : nullptr)
        h->editor()->ExcluiRegistro(Q_HistoricoEquip);
}

void header::EquipmentHistoryRoom::view_HistoricoEquipDblClick()
{
    // The double click goes through the button's own click, so it follows the same path as
    // pressing it and does nothing while the button is disabled.
    if (b_ModificaHist->isEnabled())
        b_ModificaHist->click();
}

void header::EquipmentHistoryRoom::MenuItem6Click()
{
    b_AdicionaHistoricoClick();
}

void header::EquipmentHistoryRoom::MenuItem7Click()
{
    b_ModificaHistClick();
}

void header::EquipmentHistoryRoom::MenuItem8Click()
{
    b_ExcluiHistoricoClick();
}

void header::EquipmentHistoryRoom::Q_HistoricoEquipAfterInsert(db::Query &q)
{
    // The document's key is set here and not by the user, so a note belongs to the document on
    // screen from the moment it is inserted.
    db::column(q, "SEQUENCIAL_NOTA_ENTRADA").setValue(documentKey());
    db::column(q, "ID_HISTORICO_NOTA_EQUIPAMENTO")
        .setValue(ProximoSequencial(QStringLiteral("NORVA_MAT.SQ_HISTORICO_NOTA_EQUIPAMENTO")));
}

void header::EquipmentHistoryRoom::Q_HistoricoEquipBeforePost(db::Query &q)
{
    // The check queries the stored cost-object lines with the note's ID_BEM. A note without an
    // asset finds no row either, because a null never compares equal in SQL, and is refused in the
    // same way.
    const std::optional<QVariantMap> bem =
        q.database().optionalRow(QString::fromUtf8(historicosql::BemDaNota),
                                 {{QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), documentKey()},
                                  {QStringLiteral("ID_BEM"), db::column(q, "ID_BEM").value()}});
    if (!bem) {
        ui::dialogs().message(
            ui::MessageKind::Information,
            QStringLiteral("Bem Inválido! Não existe lançamentos para o mesmo nesta nota !"),
            ui::Buttons::Ok);
        // The cursor is put back on the editor's DBEdit4 before the post is given up. The tests
        // cover a missing editor, a missing control and a control that cannot take the focus.
        HistoricoEquipamentoServices *h = subForms() ? subForms()->historicoEquipamento() : nullptr;
        if (h && h->DBEdit4 && ui::control(h->DBEdit4)->canFocus())
            h->form()->setActiveControl(h->DBEdit4);
        // The exception leaves the event before the post is carried out, so the refused note is
        // not written.
        throw db::Abort();
    }
    // OBSERVACAO is derived again at each accepted post, so a value put there by other means is
    // overwritten. A note of 55 characters gives its first 40 and one of 12 is taken whole;
    // OBSERVACOES keeps the full text.
    db::column(q, "OBSERVACAO").setValue(db::column(q, "OBSERVACOES").asString().left(40));
}
