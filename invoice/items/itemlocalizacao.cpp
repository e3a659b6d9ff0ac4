// The asset page's per-unit sub-pages: the series and plates the database made for the item's
// assets (edited only, each row written at once) and the location history (cost objects with
// the quantity of units placed in each, written at once), whose cost objects the close hands out
// to the item's assets.

#include "itemeditor.h"
#include "itemlocalizacaosql.h"

#include <framework/lookups/C_PesquisaGlobal2.h>
#include <shell/U_NORVA.h>

#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/db/updatesql.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/datasetmodel.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/grideditproperties.h>
#include <platform/uidata/gridtableview.h>

#include <QBoxLayout>
#include <QTableView>

namespace items {

namespace {

bool emEdicao(const db::Query &q)
{
    return q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert;
}

// A blank code gives a null name without asking the database. Only active cost objects are looked
// up, the same limit the search list has.
QVariant nomeObjetoCusto(const QVariant &codigo)
{
    if (codigo.isNull() || codigo.toString().trimmed().isEmpty())
        return {};
    return BuscaValor(QStringLiteral("NORVA_GER.OBJETO_CUSTO"), QStringLiteral("DESCRICAO"),
                      QStringLiteral("CODIGO_OBJETO_CUSTO"), codigo, QStringLiteral("ATIVO = 1"));
}

/// The page's rows: the grid put first takes the room the page's closing stretch held.
QBoxLayout *linhasComGrade(QWidget *pagina)
{
    // The page must already have a box layout, as the cast is not tested. The walk goes backwards
    // because takeAt() moves later items down, and what it takes belongs to the caller, hence the
    // delete.
    auto *linhas = qobject_cast<QBoxLayout *>(pagina->layout());
    for (int i = linhas->count() - 1; i >= 0; --i)
        if (linhas->itemAt(i)->spacerItem())
            delete linhas->takeAt(i);
    return linhas;
}

} // namespace

// Runs once the queries, data sources and pages exist, since it looks them up by name and uses
// them directly. Both queries cache their updates and send them after each post, so their rows are
// stored on their own, without waiting for the item's save.
void ItemEditor::wireLocalizacao()
{
    // Only direct children of the editor are searched, so a component with the same name deeper in
    // a sub-form is not picked up.
    auto update = [this](const char *nome) {
        return findChild<db::UpdateSql *>(QString::fromLatin1(nome), Qt::FindDirectChildrenOnly);
    };
    auto *seriePlaca = update("UPD_SeriePlaca");
    seriePlaca->setModifySql(QString::fromUtf8(localizacaosql::SeriePlacaModifica));
    seriePlaca->setInsertSql(QString::fromUtf8(localizacaosql::SeriePlacaInsere));
    seriePlaca->setDeleteSql(QString::fromUtf8(localizacaosql::SeriePlacaExclui));
    Q_SeriePlaca->setCachedUpdates(true);
    Q_SeriePlaca->setUpdateObject(seriePlaca);
    // The rows are the database's: none is added or removed here.
    Q_SeriePlaca->beforeInsert = [](db::Query &) { throw db::Abort(); };
    Q_SeriePlaca->beforeDelete = [](db::Query &) { throw db::Abort(); };
    // The item's key is stamped on at every post, so the row is written under the item being
    // edited.
    Q_SeriePlaca->beforePost = [this](db::Query &q) {
        db::column(q, "SEQUENCIAL_ITEM_ENTRADA").setValue(item("SEQUENCIAL_ITEM_ENTRADA").value());
    };
    // With cached updates a post only keeps the change in memory. This call sends it to the
    // database through the update object's statements.
    Q_SeriePlaca->afterPost = [](db::Query &q) { q.writePendingNow(); };

    auto *localizacao = update("Upd_Localizacao_Bem");
    localizacao->setInsertSql(QString::fromUtf8(localizacaosql::LocalizacaoInsere));
    localizacao->setModifySql(QString::fromUtf8(localizacaosql::LocalizacaoModifica));
    localizacao->setDeleteSql(QString::fromUtf8(localizacaosql::LocalizacaoExclui));
    Q_Localizacao_Bem->setCachedUpdates(true);
    Q_Localizacao_Bem->setUpdateObject(localizacao);
    // The key comes from the sequence as soon as the row is opened, before anything is typed. A
    // row given up leaves a gap in the numbers, which does no harm to the key.
    Q_Localizacao_Bem->afterInsert = [this](db::Query &q) {
        db::column(q, "ID_LOCALIZACAO_BEM")
            .setAsFloat(ProximoSequencial(QStringLiteral("norva_fis.sq_localizacao_bem")));
        db::column(q, "SEQUENCIAL_ITEM_ENTRADA").setValue(item("SEQUENCIAL_ITEM_ENTRADA").value());
    };
    // Opening only recounts. The excess message is kept for posts and deletes, so just looking at
    // an item does not raise it.
    Q_Localizacao_Bem->afterOpen = [this](db::Query &) { somaLocalizacoes(false); };
    // The row is written before the sum is checked, so the excess message is a warning about a
    // location that is already stored, not a bar to storing it.
    Q_Localizacao_Bem->afterPost = [this](db::Query &q) {
        q.writePendingNow();
        somaLocalizacoes(true);
    };
    Q_Localizacao_Bem->afterDelete = [this](db::Query &q) {
        q.writePendingNow();
        somaLocalizacoes(true);
    };
    Q_Bens->setSql(QString::fromUtf8(localizacaosql::Q_Bens));

    // "Série e Placa (Registro)".
    auto *TabSheet7 = controle<ui::TabSheet>("TabSheet7");
    dbgSeriePlaca = new ui::DBGrid(TabSheet7, QStringLiteral("dbgSeriePlaca"));
    dbgSeriePlaca->setDataSource(findChild<db::DataSource *>(QStringLiteral("DS_SeriePlaca")));
    // The sequence and asset code are for reading only, and the modify statement does not write
    // them. The series and plate numbers are what the user fills in here.
    dbgSeriePlaca->addColumn(QStringLiteral("SEQ"), QStringLiteral("Seq"), 40)->setReadOnly(true);
    dbgSeriePlaca->addColumn(QStringLiteral("CODIGO_BEM"), QStringLiteral("Código Bem"), 90)
        ->setReadOnly(true);
    dbgSeriePlaca->addColumn(QStringLiteral("NUMERO_SERIE"), QStringLiteral("Número de Série"),
                             250);
    dbgSeriePlaca->addColumn(QStringLiteral("NUMERO_PLACA_REGISTRO"),
                             QStringLiteral("Número Placa (Registro)"), 200);
    linhasComGrade(TabSheet7)->insertWidget(0, dbgSeriePlaca, 1);

    // "Objeto Custo": the grid with its buttons beside it.
    cxGrid1 = new ui::GridTableView(tsObjetoCusto, QStringLiteral("cxGrid1"));
    cxGrid1->setDataSource(findChild<db::DataSource *>(QStringLiteral("DS_Localizacao_Bem")));
    ui::GridColumn *objetoCusto = cxGrid1->createColumn(
        QStringLiteral("cxGrid1DBTableView1CODIGO_OBJETO_CUSTO"),
        QStringLiteral("CODIGO_OBJETO_CUSTO"), QStringLiteral("Objeto Custo"), 100);
    // A cost object can be picked with the button or typed. The two ways have separate handlers,
    // and both must fill in the description.
    auto *botao = new ui::GridEditProperties(
        cxGrid1, QStringLiteral("cxGrid1DBTableView1CODIGO_OBJETO_CUSTOProperties"),
        ui::GridEditProperties::Kind::Button);
    botao->onButtonClick = [this](ui::GridColumn *, int) {
        cxGrid1DBTableView1CODIGO_OBJETO_CUSTOPropertiesButtonClick(cxGrid1);
    };
    botao->onValidate = [this](ui::GridColumn *, int, QVariant &texto, QString &, bool &) {
        cxGrid1DBTableView1CODIGO_OBJETO_CUSTOPropertiesValidate(texto);
    };
    objetoCusto->setProperties(botao);
    cxGrid1
        ->createColumn(QStringLiteral("cxGrid1DBTableView1DESCRICAO"), QStringLiteral("DESCRICAO"),
                       QStringLiteral("Descrição"), 300)
        ->setReadOnly(true);
    // This footer is more than display: somaLocalizacoes takes its total from it, so removing the
    // sum would break the quantity checks.
    cxGrid1
        ->createColumn(QStringLiteral("cxGrid1DBTableView1QUANTIDADE"),
                       QStringLiteral("QUANTIDADE"), QStringLiteral("Quantidade"), 90)
        ->setFooter(ui::FooterKind::Sum, QStringLiteral("0"));
    cxGrid1->setFooterVisible(true);
    cxGrid1->setReadOnly(false);
    b_AdicionaHistorico = new ui::SpeedButton(tsObjetoCusto, QStringLiteral("b_AdicionaHistorico"),
                                              QStringLiteral("Adiciona"));
    b_ExcluiHistorico = new ui::SpeedButton(tsObjetoCusto, QStringLiteral("b_ExcluiHistorico"),
                                            QStringLiteral("Exclui"));
    auto *objetoLinha = new QHBoxLayout;
    objetoLinha->setSpacing(4);
    objetoLinha->addWidget(cxGrid1, 1);
    auto *botoes = new QVBoxLayout;
    botoes->addWidget(b_AdicionaHistorico);
    botoes->addWidget(b_ExcluiHistorico);
    botoes->addStretch(1);
    objetoLinha->addLayout(botoes);
    linhasComGrade(tsObjetoCusto)->insertLayout(0, objetoLinha, 1);
    b_AdicionaHistorico->onClick = [this] { b_AdicionaHistoricoClick(b_AdicionaHistorico); };
    b_ExcluiHistorico->onClick = [this] { b_ExcluiHistoricoClick(b_ExcluiHistorico); };
    auto *menu = new ui::PopupMenu(this, QStringLiteral("PopupMenuHistorico"));
    AdicionaHistorico1 = menu->addItem(QStringLiteral("AdicionaHistorico1"),
                                       QStringLiteral("Adiciona"), QKeySequence(Qt::Key_Insert));
    ExcluiHistorico1 = menu->addItem(QStringLiteral("ExcluiHistorico1"), QStringLiteral("Exclui"),
                                     QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // The menu items share the buttons' handlers, so a change to either action holds for the mouse
    // and the shortcuts alike.
    AdicionaHistorico1->onClick = [this] { b_AdicionaHistoricoClick(AdicionaHistorico1); };
    ExcluiHistorico1->onClick = [this] { b_ExcluiHistoricoClick(ExcluiHistorico1); };
    ui::setPopupMenu(cxGrid1, menu);

    auto *pcPatrimonio = controle<ui::PageControl>("pcPatrimonio");
    pcPatrimonio->onChange = [this, pcPatrimonio] { pcPatrimonioChange(pcPatrimonio); };
}

// Acts on two of the pages: the CIAP page gets its value's editing set up, and the series page is
// loaded. Any other page needs nothing.
void ItemEditor::pcPatrimonioChange(QObject *)
{
    auto *pcPatrimonio = controle<ui::PageControl>("pcPatrimonio");
    if (MainTable && pcPatrimonio->activePage() == controle<ui::TabSheet>("tsCiap"))
        edicaoValorCiap();
    if (!MainTable || pcPatrimonio->activePage() != controle<ui::TabSheet>("TabSheet7"))
        return;
    // The key is read from the item at each call, because the rereading after a save must use the
    // key the stored row has by then.
    auto releSeriePlaca = [this] {
        Q_SeriePlaca->close();
        Q_SeriePlaca->paramByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"))
            .setValue(item("SEQUENCIAL_ITEM_ENTRADA").value());
        Q_SeriePlaca->open();
    };
    // The first read is enough for an item already stored. If it finds nothing and the item has
    // changes, the item is saved and the list read once more; an unchanged item with no assets
    // just shows an empty grid.
    releSeriePlaca();
    // The rows come from the database once the item is stored.
    if (Q_SeriePlaca->isEmpty() && itemAlterado()) {
        gravaItemSemEventos();
        releSeriePlaca();
    }
    // Set at each visit, in both directions, so the grid is locked for a document in status F and
    // opened again for others.
    dbgSeriePlaca->setReadOnly(situacaoDocumento() == QLatin1String("F"));
}

void ItemEditor::b_AdicionaHistoricoClick(QObject *)
{
    if (!MainTable)
        return;
    // The location row is keyed by the item: the item is stored first.
    if (itemAlterado())
        gravaItemSemEventos();
    // The grid takes the focus before the insert, so the user can type straight into the new row.
    if (ui::control(cxGrid1)->canFocus())
        setActiveControl(cxGrid1->tableView());
    // The afterInsert handler gives the row its own key and the item's.
    Q_Localizacao_Bem->insert();
}

void ItemEditor::b_ExcluiHistoricoClick(QObject *)
{
    if (!MainTable)
        return;
    // The item is stored before the list is even looked at, so pending changes are saved also when
    // there is no location to delete or the user then answers No.
    if (itemAlterado()) {
        Grava();
        Altera();
    }
    if (!Q_Localizacao_Bem->isActive() || Q_Localizacao_Bem->isEmpty())
        return;
    // Confirmed deletions go on through afterDelete, which writes them to the database and counts
    // the quantities again.
    if (ui::ask(QStringLiteral("Deseja excluir registro?"), ui::Buttons::YesNo) ==
        ui::ModalResult::Yes)
        Q_Localizacao_Bem->deleteRecord();
}

// A null result means nothing was chosen and leaves the row as it was. Otherwise a browsing row is
// put in edit first, since its fields cannot be set before that.
void ItemEditor::cxGrid1DBTableView1CODIGO_OBJETO_CUSTOPropertiesButtonClick(QObject *)
{
    const QVariant escolhido = F_PesquisaGlobal2->Open(
        QString::fromUtf8(localizacaosql::PesquisaObjetoCusto), 2, 1, 1, pgWordSearch);
    if (escolhido.isNull())
        return;
    db::Query &q = *Q_Localizacao_Bem;
    if (!emEdicao(q))
        q.edit();
    db::column(q, "CODIGO_OBJETO_CUSTO").setValue(escolhido);
    // The description is filled only for the grid to show. The statements that store the location
    // save the code and not the name.
    db::column(q, "DESCRICAO").setValue(nomeObjetoCusto(escolhido));
}

// Does nothing unless the row is being changed, so a validation on a browsing row cannot alter it.
// The name is looked up from the field after the assignment, so it matches the code as the field
// holds it.
void ItemEditor::cxGrid1DBTableView1CODIGO_OBJETO_CUSTOPropertiesValidate(const QVariant &codigo)
{
    db::Query &q = *Q_Localizacao_Bem;
    if (!emEdicao(q))
        return;
    db::column(q, "CODIGO_OBJETO_CUSTO").setValue(codigo);
    db::column(q, "DESCRICAO")
        .setValue(nomeObjetoCusto(db::column(q, "CODIGO_OBJETO_CUSTO").value()));
}

// Keeps qtde_objeto, which FormClose compares with the purchase quantity. No rows make it null
// rather than 0, so that an item without locations is not asked about. For a purchase of 5, rows
// of 2 and 3 give 5 and pass; one more unit gives 6 and shows the message when confere is true.
void ItemEditor::somaLocalizacoes(bool confere)
{
    db::Query &q = *Q_Localizacao_Bem;
    if (!q.isActive() || q.isEmpty()) {
        qtde_objeto.clear();
        return;
    }
    const ui::GridColumn *quantidade = cxGrid1->columnByField(QStringLiteral("QUANTIDADE"));
    const double soma = cxGrid1->dataModel()->footerValue(quantidade->index());
    qtde_objeto = soma;
    if (!confere || !MainTable || soma <= 0 || soma <= item("QUANTIDADE_CONVERSAO").asFloat())
        return;
    ui::showError(QStringLiteral("A soma das quantidades não poderá ultrapassar a quantidade "
                                 "Compra do Item da Nota! "));
    if (ui::control(cxGrid1)->canFocus())
        setActiveControl(cxGrid1->tableView());
}

// Shares the item's assets out among its locations in key order. With locations of 2 and 3 units
// the running totals are 2 and 5: assets 1 and 2 get the first cost object, 3 to 5 the second, and
// a sixth keeps the one it had.
void ItemEditor::entregaBensLocalizacoes()
{
    const QVariant itemEntrada = item("SEQUENCIAL_ITEM_ENTRADA").value();
    for (db::Query *q : {Q_Localizacao_Bem, Q_Bens}) {
        q->close();
        q->paramByName(QStringLiteral("sequencial_item_entrada")).setValue(itemEntrada);
        q->open();
        q->first();
    }
    // The statement works on the stored rows, not on the two queries opened above. It therefore
    // relies on each location having been written at its post.
    MainTable->database().exec(QString::fromUtf8(localizacaosql::EntregaBens),
                               {{QStringLiteral("sequencial_item_entrada"), itemEntrada}});
}

} // namespace items
