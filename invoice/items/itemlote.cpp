// The batch page: the item's batches with their expiry dates, added through the product
// choice, typed in the grid and written one by one as they are posted or deleted; their total,
// converted into the material's unit, may not exceed the item's stock quantity.

#include "itemeditor.h"
#include "itemlotesql.h"

#include <framework/lookups/C_PesquisaGlobal.h>
#include <shell/U_NORVA.h>

#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/updatesql.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbgrid.h>

#include <QScopeGuard>

namespace items {

namespace {

// True while a row is open for editing or inserting. It guards both the item row, before a batch
// is added, and the batch row, before a column exit posts it.
bool emEdicao(const db::Query &q)
{
    return q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert;
}

const QString formatoQuantidade = QStringLiteral("###,###,##0.000");

} // namespace

// Only the insert and delete statements are set here. The four row events drive the page:
// beforeInsert and beforePost may refuse, afterPost and afterDelete write the change and refresh
// the total.
void ItemEditor::wireLote()
{
    auto *atualiza =
        findChild<db::UpdateSql *>(QStringLiteral("Upd_LoteValidade"), Qt::FindDirectChildrenOnly);
    atualiza->setInsertSql(QString::fromUtf8(lotesql::LoteValidadeInsere));
    atualiza->setDeleteSql(QString::fromUtf8(lotesql::LoteValidadeExclui));

    // The formats belong to the fields of an open query, so they are set after each opening and
    // survive the reopenings done after a write.
    Q_LoteValidade->afterOpen = [](db::Query &q) {
        q.fieldByName(QStringLiteral("QUANTIDADE")).setDisplayFormat(formatoQuantidade);
        q.fieldByName(QStringLiteral("DATA_VALIDADE"))
            .setEditMask(QStringLiteral("!99/99/0000;1;_"));
    };
    Q_TotalLote->afterOpen = [](db::Query &q) {
        q.fieldByName(QStringLiteral("QUANTIDADE")).setDisplayFormat(formatoQuantidade);
    };
    Q_LoteValidade->beforeInsert = [this](db::Query &q) { Q_LoteValidadeBeforeInsert(q); };
    Q_LoteValidade->beforePost = [this](db::Query &q) { Q_LoteValidadeBeforePost(q); };
    Q_LoteValidade->afterPost = [this](db::Query &q) { Q_LoteValidadeAfterPost(q); };
    Q_LoteValidade->afterDelete = [this](db::Query &q) { Q_LoteValidadeAfterDelete(q); };

    b_AdicionaLote->onClick = [this] { b_AdicionaLoteClick(); };
    b_ModificaLote->onClick = [this] { b_ModificaLoteClick(); };
    b_ExcluiLote->onClick = [this] { b_ExcluiLoteClick(); };
    DBGrid2->onColExit = [this](ui::GridColumn *c) { DBGrid2ColExit(c); };

    // The menu's entries and their shortcuts go through the page's buttons, so a disabled button
    // stops them as well.
    PopupMenu3 = new ui::PopupMenu(this, QStringLiteral("PopupMenu3"));
    Adiciona2 = PopupMenu3->addItem(QStringLiteral("Adiciona2"), QStringLiteral("Adiciona"),
                                    QKeySequence(Qt::Key_Insert));
    Exclui2 = PopupMenu3->addItem(QStringLiteral("Exclui2"), QStringLiteral("Exclui"),
                                  QKeySequence(Qt::CTRL | Qt::Key_Delete));
    Adiciona2->onClick = [this] { Adiciona2Click(); };
    Exclui2->onClick = [this] { Exclui2Click(); };
    ui::setPopupMenu(DBGrid2, PopupMenu3);
}

// Puts the focus on the batch grid and selects the named column. A hidden or disabled grid is left
// alone, and a name that no column carries keeps the current selection.
void ItemEditor::focaColunaLote(const char *campo)
{
    if (!DBGrid2->isVisibleTo(this) || !DBGrid2->isEnabled())
        return;
    DBGrid2->setFocus();
    for (int i = 0; i < DBGrid2->columnCount(); ++i)
        if (DBGrid2->column(i)->fieldName() == QLatin1String(campo))
            DBGrid2->setSelectedIndex(i);
}

void ItemEditor::lotesSomenteLeitura()
{
    DBGrid2->setReadOnly(documentoSomenteLeitura());
    if (!documentoSomenteLeitura())
        return;
    // The buttons are only switched off here; an editable document leaves them as they are.
    for (ui::SpeedButton *b : {b_AdicionaLote, b_ModificaLote, b_ExcluiLote})
        b->setEnabled(false);
}

void ItemEditor::b_AdicionaLoteClick()
{
    // While this is set, Q_LoteValidadeBeforePost skips the checks of quantity, expiry and batch
    // number, which the placeholder row cannot pass. The guard below clears it on every way out,
    // exceptions included.
    ClickAdiciona = true;
    // Only the placeholder row goes unchecked: every later post is checked, and the header's
    // save compares the total again.
    const auto limpa = qScopeGuard([this] { ClickAdiciona = false; });
    // Batches are added to a stored item only.
    if (!MainTable || !emEdicao(*MainTable))
        return;
    Grava();
    Altera();
    // Lets the append below through: with 0 here Q_LoteValidadeBeforeInsert aborts every insert.
    Q_LoteValidade_Tag = 1;
    const QVariant material = item(QStringLiteral("CODIGO_MATERIAL")).value();
    db::Database &database = MainTable->database();
    // Counts products times base products. A single product that is its own base gives 1 x 1 = 1
    // and lists all products, as does a material without a base (0). Three products with one base
    // give 3 x 1 = 3 and list the packagings.
    const double pares = database
                             .value(QString::fromUtf8(lotesql::ContaProdutosBase),
                                    {{QStringLiteral("material"), material}})
                             .toDouble();
    // With a base product among others, the batches come in the packagings.
    F_PesquisaGlobal->Query->close();
    F_PesquisaGlobal->Query->setSql(
        QString::fromUtf8(pares <= 1 ? lotesql::PesquisaProdutos : lotesql::PesquisaEmbalagens));
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant codigo = F_PesquisaGlobal->Open({{QStringLiteral("material"), material}});
    if (!codigo.isNull()) {
        // Reads the chosen product and draws the new batch key in the same statement, so the key
        // is used up even if the row is not stored afterwards.
        const auto produto = database.optionalRow(
            QString::fromUtf8(lotesql::ProdutoEscolhido),
            {{QStringLiteral("codigo_produto"), codigo}, {QStringLiteral("material"), material}});
        if (produto) {
            db::Query &q = *Q_LoteValidade;
            q.last();
            q.append();
            auto campo = [&q](const char *name) -> db::Field & {
                return q.fieldByName(QString::fromLatin1(name));
            };
            // Must be filled before the post: Q_LoteValidadeBeforePost refuses a row without the
            // item's key, even for the placeholder.
            campo("SEQUENCIAL_ITEM_ENTRADA")
                .setValue(item(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).value());
            for (const char *name : {"ID_LOTE_VALIDADE", "SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO",
                                     "DESCRICAO", "DESCRICAO_UNIDADE_MEDIDA"})
                campo(name).setValue(produto->value(QString::fromLatin1(name).toLower()));
            // The quantity starts at 0, which only the ClickAdiciona flag lets through. The user
            // types the real one later, and that post is checked.
            campo("QUANTIDADE").setAsFloat(0);
            q.post();
            // Reads the list back from the database. It is ordered by batch key, so last() goes to
            // the highest key, normally the one just drawn from the sequence.
            reabrePorItem(Q_LoteValidade);
            Q_LoteValidade->last();
            DBGrid2->setFocus();
        }
    }
    if (!Q_LoteValidade->isEmpty())
        focaColunaLote("QUANTIDADE");
}

void ItemEditor::b_ModificaLoteClick()
{
    // An edit started here must be checked when it is posted, so the placeholder exemption is
    // cleared first.
    ClickAdiciona = false;
    Q_LoteValidade->edit();
}

void ItemEditor::b_ExcluiLoteClick()
{
    if (!Q_LoteValidade->isActive() || Q_LoteValidade->isEmpty())
        return;
    if (ui::ask(QStringLiteral("Deseja excluir registro?"), ui::Buttons::YesNo) !=
        ui::ModalResult::Yes)
        return;
    // The delete reaches the database through Q_LoteValidadeAfterDelete.
    Q_LoteValidade->deleteRecord();
}

void ItemEditor::Adiciona2Click()
{
    if (b_AdicionaLote->isEnabled())
        b_AdicionaLote->click();
}

void ItemEditor::Exclui2Click()
{
    if (b_ExcluiLote->isEnabled())
        b_ExcluiLote->click();
}

// Leaving a cell is what posts the row. The batch number and REFERENCIA2 post at once, while
// quantity and expiry wait until the row is complete.
void ItemEditor::DBGrid2ColExit(ui::GridColumn *coluna)
{
    db::Query &q = *Q_LoteValidade;
    if (!q.isActive() || q.isEmpty())
        throw db::Abort();
    const QString campo = coluna->fieldName();
    if (campo == QLatin1String("NUMERO_LOTE_FABRICA") || campo == QLatin1String("REFERENCIA2")) {
        // A row without a product code is not kept: one still being inserted is cancelled, one
        // already in the list is deleted.
        if (q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).isNull()) {
            if (q.state() == db::DataSetState::Insert)
                q.cancel();
            else
                q.deleteRecord();
            throw db::Abort();
        }
        // The post runs the full checks. Typing the batch number on a fresh placeholder is
        // therefore refused for its quantity of 0, and the focus moves to QUANTIDADE.
        if (emEdicao(q))
            q.post();
        return;
    }
    if ((campo == QLatin1String("QUANTIDADE") || campo == QLatin1String("DATA_VALIDADE")) &&
        q.state() == db::DataSetState::Edit) {
        // A quantity of 10 with no expiry date yet leaves the row in edit without a message; once
        // the date and batch number are there too, leaving the cell posts it.
        const bool completo = !q.fieldByName(QStringLiteral("DATA_VALIDADE")).isNull() &&
                              !q.fieldByName(QStringLiteral("QUANTIDADE")).isNull() &&
                              !q.fieldByName(QStringLiteral("NUMERO_LOTE_FABRICA")).isNull();
        if (completo)
            q.post();
    }
}

void ItemEditor::Q_LoteValidadeBeforeInsert(db::Query &)
{
    // The grid appends no row of its own: only a stored item takes batches.
    if (Q_LoteValidade_Tag == 0)
        throw db::Abort();
}

void ItemEditor::Q_LoteValidadeBeforePost(db::Query &q)
{
    // Each refusal carries the column to focus, so the user lands on the cell that has to be
    // corrected.
    auto recusa = [this](const QString &texto, const char *coluna) {
        ui::refuse(ui::MessageKind::Error, texto, [this, coluna] { focaColunaLote(coluna); });
    };
    if (!ClickAdiciona) {
        const db::Field &quantidade = q.fieldByName(QStringLiteral("QUANTIDADE"));
        const db::Field &validade = q.fieldByName(QStringLiteral("DATA_VALIDADE"));
        if (quantidade.isNull() || quantidade.asFloat() == 0)
            recusa(QStringLiteral("Quantidade do Lote não pode ser zero! "), "QUANTIDADE");
        if (validade.isNull())
            recusa(QStringLiteral("Data de Validade não pode ser nula! "), "DATA_VALIDADE");
        if (q.fieldByName(QStringLiteral("NUMERO_LOTE_FABRICA")).asString().isEmpty())
            recusa(QStringLiteral("Número do Lote não pode ser nulo! "), "NUMERO_LOTE_FABRICA");
        // The expiry must lie strictly after the current time. Today's date typed without a time
        // is midnight, so it is refused; tomorrow's passes.
        if (validade.asDateTime() <= DataHoraServidor())
            recusa(QStringLiteral("Data de Validade tem que ser maior que a Data Atual !"),
                   "DATA_VALIDADE");
    }
    // This check stands outside the ClickAdiciona exemption and so applies to the placeholder row
    // too.
    if (q.fieldByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA")).isNull())
        ui::refuse(ui::MessageKind::Error,
                   QStringLiteral("Sequencial Item Entrada não pode ser nulo !"));
}

void ItemEditor::Q_LoteValidadeAfterPost(db::Query &q)
{
    if (q.fieldByName(QStringLiteral("CODIGO_PRODUTO")).isNull()) {
        q.deleteRecord();
        throw db::Abort();
    }
    // The row has to be in the database before the total is reopened, since the total is summed
    // there and would otherwise miss this change.
    q.applyUpdates();
    q.commitUpdates();
    // The comparison uses converted quantities: if 3 boxes convert to 36 units, an item of 36
    // accepts them and an item of 30 is refused.
    reabrePorItem(Q_TotalLote);
    // The row stays stored as typed; the close and the header's save refuse until they agree.
    if (Q_TotalLote->fieldByName(QStringLiteral("QUANTIDADE")).asFloat() >
        item(QStringLiteral("QUANTIDADE_UND")).asFloat())
        ui::refuse(
            ui::MessageKind::Error,
            QStringLiteral("Quantidade do Lote não pode ser maior que a Quantidade da Nota !"));
}

void ItemEditor::Q_LoteValidadeAfterDelete(db::Query &q)
{
    // Same order as after a post, write first and total second, but the new total is not compared
    // with the item's quantity.
    q.applyUpdates();
    q.commitUpdates();
    reabrePorItem(Q_TotalLote);
}

} // namespace items
