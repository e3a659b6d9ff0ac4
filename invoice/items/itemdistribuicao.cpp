// The item's cost distribution page: its lines listed with their total, added, changed and
// removed through the line editor after the item is stored, the lines made from a distribution
// table, the line's save checks and the columns the document's category asks for.
#include "U_Nota_Entrada_Detalhe_Item_Despesa.h"
#include "U_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_sql.h"
#include "itemdistribuicaosql.h"
#include "itemeditor.h"

#include <framework/lookups/C_PesquisaGlobal2.h>
#include <invoice/header/nature/naturezasql.h>
#include <shell/U_NORVA.h>

#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/param.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/db/updatesql.h>
#include <platform/ui/control.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/edit.h>
#include <platform/ui/label.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>

#include <QBoxLayout>
#include <QLabel>
#include <QScopeGuard>

#include <cmath>
#include <memory>
#include <optional>
#include <utility>

namespace items {

namespace {

// Insert counts as editing too, so gravaItemDistribuicao does not call Altera over an item that is
// still being created.
bool emEdicao(const db::Query &q)
{
    return q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert;
}

/// A table id as a whole number; nothing for a text that is not one.
std::optional<qlonglong> inteiro(const QString &texto)
{
    bool ok = false;
    // Surrounding blanks are dropped first: " 12 " gives 12, while "", "12a" and "12,5" give
    // nothing because toLongLong clears ok.
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    return ok ? std::optional<qlonglong>(n) : std::nullopt;
}

/// Cents as the balance check compares them: Round(x * 100) / 100, halves to the even cent.
double centavos(double valor)
{
    // Both sides of the check pass through here, so binary noise cannot refuse a line: 0.1 + 0.2
    // is slightly above 0.3, but times 100 it rounds to 30 and compares equal to 0.3.
    return std::nearbyint(valor * 100) / 100;
}

// Reads one number from the query's current row. A null, closed or empty query gives 0, so a
// caller cannot tell a missing row from a real zero by this value alone.
double numero(const db::Query *q, const char *coluna)
{
    if (!q || !q->isActive() || q->isEmpty())
        return 0;
    return db::column(*q, coluna).asFloat();
}

} // namespace

// Gives the page's queries their statements and events, then builds the table bar, the grid and
// the button column. The update object, the queries, the data source and the two older buttons
// must already exist, since they are used here without a null test.
void ItemEditor::wireDistribuicao()
{
    auto *upd = findChild<db::UpdateSql *>(QStringLiteral("UPD_Objeto_Custo_Empenho"),
                                           Qt::FindDirectChildrenOnly);
    // The list joins several tables, so the three writing statements are given separately and
    // touch only the lines' own table.
    upd->setInsertSql(QString::fromUtf8(distribuicaosql::InsereLinha));
    upd->setModifySql(QString::fromUtf8(distribuicaosql::ModificaLinha));
    upd->setDeleteSql(QString::fromUtf8(distribuicaosql::ExcluiLinha));
    db::Query &linhas = *Q_Objeto_Custo_Empenho;
    linhas.setSql(QString::fromUtf8(distribuicaosql::Q_Objeto_Custo_Empenho));
    linhas.setCachedUpdates(true);
    linhas.setUpdateObject(upd);
    linhas.beforeOpen = [this](db::Query &q) { Q_Objeto_Custo_EmpenhoBeforeOpen(q); };
    linhas.afterOpen = [this](db::Query &q) { Q_Objeto_Custo_EmpenhoAfterOpen(q); };
    linhas.afterInsert = [this](db::Query &q) { Q_Objeto_Custo_EmpenhoAfterInsert(q); };
    linhas.beforePost = [this](db::Query &q) { Q_Objeto_Custo_EmpenhoBeforePost(q); };
    linhas.beforeDelete = [this](db::Query &q) { Q_Objeto_Custo_EmpenhoBeforeDelete(q); };
    // The trip-expense detail follows the current line.
    linhas.afterScroll = [this](db::Query &) { abreViagemDespesa(); };
    // Once the lines are closed there is no current line, so the trip-expense detail closes with
    // them instead of keeping the rows of the last one.
    linhas.afterClose = [this](db::Query &) { Q_Viagem_Despesa->close(); };
    Q_Total_Custo->setSql(QString::fromUtf8(distribuicaosql::Q_Total_Custo));
    Q_Total_Custo->beforeOpen = [this](db::Query &q) { Q_Total_CustoBeforeOpen(q); };
    // The formats are set after each opening, when the result's columns are there to be looked up.
    Q_Total_Custo->afterOpen = [](db::Query &q) {
        for (const char *c : {"VALOR_DISTRIBUIDO", "A_DISTRIBUIR"})
            db::column(q, c).setDisplayFormat(QStringLiteral(",0.00"));
    };
    // Only direct children are searched, so an object of the same name nested deeper in the editor
    // is not picked up.
    auto query = [this](const char *name) {
        return findChild<db::Query *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    };
    Q_Viagem_Despesa = query("Q_Viagem_Despesa");
    Q_Viagem_Despesa->setSql(QString::fromUtf8(distribuicaosql::Q_Viagem_Despesa));
    Q_VerificaOrdemServicoIndustrial = query("Q_VerificaOrdemServicoIndustrial");
    Q_VerificaOrdemServicoIndustrial->setSql(
        QString::fromUtf8(linhasql::Q_VerificaOrdemServicoIndustrial));

    // The table bar above the grid.
    auto *barra = new QHBoxLayout;
    barra->setSpacing(4);
    auto *rotulo = new QLabel(QStringLiteral("Tabela"), TabSheet2);
    Edit2 = new ui::Edit(TabSheet2, QStringLiteral("Edit2"));
    rotulo->setBuddy(Edit2);
    SpeedButton1 =
        new ui::SpeedButton(TabSheet2, QStringLiteral("SpeedButton1"), QStringLiteral("..."));
    SpeedButton2 =
        new ui::SpeedButton(TabSheet2, QStringLiteral("SpeedButton2"), QStringLiteral("Aplicar"));
    Label29 = new ui::Label(TabSheet2, QStringLiteral("Label29"));
    barra->addWidget(rotulo);
    barra->addWidget(Edit2);
    barra->addWidget(SpeedButton1);
    barra->addWidget(SpeedButton2);
    barra->addWidget(Label29, 1);
    SpeedButton1->onClick = [this] { SpeedButton1Click(SpeedButton1); };
    SpeedButton2->onClick = [this] { SpeedButton2Click(SpeedButton2); };
    // Leaving the box looks up the table's description, which the Aplicar button later quotes in
    // its question.
    Edit2->onExit = [this] { Edit2Exit(Edit2); };
    // F3 acts as a click on the search button, and does nothing while that button is disabled.
    Edit2->onKeyDown = [this](QObject *, int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3 && SpeedButton1->isEnabled())
            SpeedButton1->click();
    };

    // The lines, read-only, with the value's sum below.
    cxGridDistribuicao = new ui::GridTableView(TabSheet2, QStringLiteral("cxGridDistribuicao"));
    cxGridDistribuicao->setDataSource(
        findChild<db::DataSource *>(QStringLiteral("DS_Objeto_Custo_Empenho")));
    // One row per grid column: object name, field, title and width. TabSheet2Show picks the
    // columns to hide by the field text, so a field renamed here must be renamed there too.
    const struct
    {
        const char *nome, *coluna, *titulo;
        int largura;
    } colunas[] = {
        {"cxGridDistribuicaoDBTableView1CODIGO_OBJETO_CUSTO", "CODIGO_OBJETO_CUSTO", "Objeto Custo",
         80},
        {"cxGridDistribuicaoDBTableView1DESCRICAO_OBJETO_CUSTO", "DESCRICAO_OBJETO_CUSTO",
         "Descrição", 160},
        {"cxGridDistribuicaoDBTableView1CODIGO_EMPENHO", "CODIGO_EMPENHO", "Empenho", 80},
        {"cxGridDistribuicaoDBTableView1DESCRICAO_EMPENHO", "DESCRICAO_EMPENHO", "Descrição", 160},
        {"cxGridDistribuicaoDBTableView1CODIGO_BEM", "CODIGO_BEM", "Bem", 70},
        {"cxGridDistribuicaoDBTableView1VALOR", "VALOR", "Valor", 90},
        {"cxGridDistribuicaoDBTableView1QUANTIDADE_COMBUSTIVEL", "QUANTIDADE_COMBUSTIVEL",
         "Qtde. Comb", 80},
        {"cxGridDistribuicaoDBTableView1KM_ATUAL", "KM_ATUAL", "Km Atual", 70},
        {"cxGridDistribuicaoDBTableView1NUM_OS_SERVICO", "NUM_OS_SERVICO", "OS", 70},
        {"cxGridDistribuicaoDBTableView1QUANTIDADE_OS_MANUTENCAO", "QUANTIDADE_OS_MANUTENCAO",
         "Qtde. OS", 70},
    };
    for (const auto &c : colunas) {
        // Names and fields are plain ASCII, but the titles carry accents ("Descrição") and so are
        // read as UTF-8.
        ui::GridColumn *coluna = cxGridDistribuicao->createColumn(
            QString::fromLatin1(c.nome), QString::fromLatin1(c.coluna), QString::fromUtf8(c.titulo),
            c.largura);
        coluna->setReadOnly(true);
        if (QLatin1String(c.coluna) == QLatin1String("VALOR"))
            coluna->setFooter(ui::FooterKind::Sum, QStringLiteral(",0.00"));
    }
    cxGridDistribuicao->setFooterVisible(true);
    cxGridDistribuicao->setReadOnly(true);
    // A double click goes through the modify button, so it follows the same path as the button and
    // the menu.
    cxGridDistribuicao->onDblClick = [this] { b_modify_obj_custo_empenho->click(); };

    // The buttons beside it (the delete and trip-expense ones were made with the page).
    b_add_obj_custo_empenho = new ui::SpeedButton(
        TabSheet2, QStringLiteral("b_add_obj_custo_empenho"), QStringLiteral("Adiciona"));
    b_add_obj_custo_empenho->setHint(QStringLiteral("Adiciona um novo registro"));
    b_modify_obj_custo_empenho = new ui::SpeedButton(
        TabSheet2, QStringLiteral("b_modify_obj_custo_empenho"), QStringLiteral("Modifica"));
    b_modify_obj_custo_empenho->setHint(QStringLiteral("Edita o registro corrente"));
    b_exc_obj_custo_empenho->setHint(QStringLiteral("Exclui o registro corrente"));
    btnDespesa->setHint(QStringLiteral("Incluir despesas de viagem"));
    auto *botoes = new QVBoxLayout;
    for (ui::SpeedButton *b : {b_add_obj_custo_empenho, b_modify_obj_custo_empenho,
                               b_exc_obj_custo_empenho, btnDespesa}) {
        b->show();
        botoes->addWidget(b);
    }
    botoes->addStretch(1);
    b_add_obj_custo_empenho->onClick = [this] {
        b_add_obj_custo_empenhoClick(b_add_obj_custo_empenho);
    };
    b_modify_obj_custo_empenho->onClick = [this] {
        b_modify_obj_custo_empenhoClick(b_modify_obj_custo_empenho);
    };
    b_exc_obj_custo_empenho->onClick = [this] {
        b_exc_obj_custo_empenhoClick(b_exc_obj_custo_empenho);
    };
    btnDespesa->onClick = [this] { btnDespesaClick(btnDespesa); };
    // The menu entries click the buttons instead of calling the handlers, which keeps one route
    // for both; Despesa1 below calls its handler directly.
    Adiciona1->onClick = [this] { b_add_obj_custo_empenho->click(); };
    Modifica1->onClick = [this] { b_modify_obj_custo_empenho->click(); };
    Exclui1->onClick = [this] { b_exc_obj_custo_empenho->click(); };
    Despesa1 = PopupMenu2->addItem(QStringLiteral("Despesa1"), QStringLiteral("Despesa"));
    Despesa1->onClick = [this] { btnDespesaClick(Despesa1); };
    ui::setPopupMenu(cxGridDistribuicao, PopupMenu2);

    auto *grade = new QHBoxLayout;
    grade->setSpacing(4);
    grade->addWidget(cxGridDistribuicao, 1);
    grade->addLayout(botoes);
    // The cast needs the page to have a box layout already, because the bar and the grid are added
    // to it without a test.
    auto *pagina = qobject_cast<QBoxLayout *>(TabSheet2->layout());
    // The page's spacers are removed so that the grid row, added with stretch 1, takes the free
    // height. The loop runs backwards because takeAt shifts the later indexes down, and a taken
    // item belongs to the caller, hence the delete.
    for (int i = pagina->count() - 1; i >= 0; --i)
        if (pagina->itemAt(i)->spacerItem())
            delete pagina->takeAt(i);
    pagina->addLayout(barra);
    pagina->addLayout(grade, 1);
}

// Reads the lines and their total again from the database. Closing first makes the BeforeOpen
// handlers run again and bind the item's current key. The trip-expense detail follows through the
// lines' own events.
void ItemEditor::abreDistribuicao()
{
    Q_Objeto_Custo_Empenho->close();
    Q_Objeto_Custo_Empenho->open();
    Q_Total_Custo->close();
    Q_Total_Custo->open();
}

// Reloads the trip expenses of the current line. Without lines the id is bound as null, which the
// statement's equality never matches, so the detail ends up open and empty, not holding the
// previous line's rows.
void ItemEditor::abreViagemDespesa()
{
    Q_Viagem_Despesa->close();
    const db::Query &linhas = *Q_Objeto_Custo_Empenho;
    Q_Viagem_Despesa->paramByName(QStringLiteral("id_objeto_custo_item_entrada"))
        .setValue(linhas.isEmpty() ? QVariant()
                                   : db::column(linhas, "ID_OBJETO_CUSTO_ITEM_ENTRADA").value());
    Q_Viagem_Despesa->open();
}

void ItemEditor::Q_Objeto_Custo_EmpenhoBeforeOpen(db::Query &q)
{
    // The item's key, to the parameters the list's statement has.
    for (const auto &[param, coluna] :
         {std::pair{"ALMOXARIFADO", "CODIGO_ALMOXARIFADO"},
          std::pair{"MATERIAL", "CODIGO_MATERIAL"},
          std::pair{"SEQUENCIAL_NOTA_ENTRADA", "SEQUENCIAL_NOTA_ENTRADA"}})
        if (db::Param *p = q.params().find(QString::fromLatin1(param)))
            p->setValue(item(coluna).value());
}

// Besides the display formats, this loads the trip-expense detail for the line the list opens on,
// and empties it when the list has none.
void ItemEditor::Q_Objeto_Custo_EmpenhoAfterOpen(db::Query &q)
{
    db::column(q, "VALOR").setDisplayFormat(QStringLiteral(",0.00"));
    db::column(q, "QUANTIDADE_COMBUSTIVEL").setDisplayFormat(QStringLiteral("##,###,##0.00"));
    db::column(q, "KM_ATUAL").setDisplayFormat(QStringLiteral("##,###,##0"));
    db::column(q, "QUANTIDADE_OS_MANUTENCAO").setDisplayFormat(QStringLiteral("###,###,##0.00"));
    abreViagemDespesa();
}

void ItemEditor::Q_Total_CustoBeforeOpen(db::Query &q)
{
    // The discount comes from the item in the editor, so a value not yet stored counts; the
    // statement adds it to the discounts of the document's other items, which it reads from the
    // table.
    q.paramByName(QStringLiteral("VALOR_DESCONTO")).setValue(item("VALOR_DESCONTO_ITEM").value());
    q.paramByName(QStringLiteral("MATERIAL")).setValue(item("CODIGO_MATERIAL").value());
    q.paramByName(QStringLiteral("NOTA_ENTRADA")).setValue(item("SEQUENCIAL_NOTA_ENTRADA").value());
    q.paramByName(QStringLiteral("SEQUENCIAL_ITEM_ENTRADA"))
        .setValue(item("SEQUENCIAL_ITEM_ENTRADA").value());
}

// Prepares a new line: its id comes from the sequence before the post, and the item's key is
// copied in, since the list finds its lines by document, material and warehouse.
void ItemEditor::Q_Objeto_Custo_EmpenhoAfterInsert(db::Query &q)
{
    db::column(q, "ID_OBJETO_CUSTO_ITEM_ENTRADA")
        .setAsFloat(ProximoSequencial(QStringLiteral("norva_mat.sq_objeto_custo_item_entrada")));
    // The proposed value is the balance still open. With 1000.00 to share and 600.00 already
    // distributed, the new line starts at 400.00. It relies on Q_Total_Custo being fresh, which
    // the add button sees to just before.
    db::column(q, "VALOR").setAsFloat(numero(Q_Total_Custo, "A_DISTRIBUIR"));
    db::column(q, "CODIGO_MATERIAL").setValue(item("CODIGO_MATERIAL").value());
    db::column(q, "CODIGO_ALMOXARIFADO").setValue(item("CODIGO_ALMOXARIFADO").value());
    db::column(q, "SEQUENCIAL_NOTA_ENTRADA").setValue(item("SEQUENCIAL_NOTA_ENTRADA").value());
}

// Checks a line before it is posted: the balance for any line, then the asset, fuel and service
// order rules, each applied only when the line editor shows those fields. The steps count on
// ui::refuse not returning, so the first broken rule ends the post.
void ItemEditor::Q_Objeto_Custo_EmpenhoBeforePost(db::Query &q)
{
    // Which rules apply is asked of the line editor. Without one, the balance check is the only
    // one made.
    const TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo *linha =
        F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe;
    const QVariant chave = db::column(q, "ID_OBJETO_CUSTO_ITEM_ENTRADA").value();
    // The sum leaves out this line by its id, so when a line is changed its old stored value is
    // not counted against its new one.
    const double outras =
        q.database()
            .value(QString::fromUtf8(distribuicaosql::SaldoOutrasLinhas),
                   {{QStringLiteral("nota_entrada"), item("SEQUENCIAL_NOTA_ENTRADA").value()},
                    {QStringLiteral("material"), item("CODIGO_MATERIAL").value()},
                    {QStringLiteral("almoxarifado"), item("CODIGO_ALMOXARIFADO").value()},
                    {QStringLiteral("id_objeto_custo_item_entrada"), chave}})
            .toDouble();
    // The ceiling is built from the item's own amounts. Merchandise 1000.00, IPI 50.00 and freight
    // 20.00, with 600.00 on other lines, leave 470.00: a line of 470.00 passes and one of 470.01
    // is refused. It is worked out apart from A_DISTRIBUIR, which starts from VALOR_TOTAL and
    // takes off a share of the document's discount.
    const double limite = item("VALOR_MERCADORIA").asFloat() +
                          item("DESPESAS_ACESSORIAS").asFloat() + item("VALOR_IPI").asFloat() +
                          item("VALOR_FRETE").asFloat() - outras + item("VALOR_ICMS_ST").asFloat();
    if (centavos(db::column(q, "VALOR").asFloat()) > centavos(limite))
        ui::refuse(ui::MessageKind::Warning,
                   QStringLiteral("Valor maior que saldo a ser Distribuído!!!"));
    if (linha && linha->mostraBem()) {
        // The id is looked up again from the typed code at each post, so an id left from an
        // earlier code cannot stay on the line. An empty code sets it to null, which the next test
        // refuses.
        db::Field &idBem = db::column(q, "ID_BEM");
        const QString codigoBem = db::column(q, "CODIGO_BEM").asString().trimmed();
        idBem.setValue(codigoBem.isEmpty()
                           ? QVariant()
                           : BuscaValor(QStringLiteral("NORVA_FIS.BEM"), QStringLiteral("ID_BEM"),
                                        QStringLiteral("CODIGO_BEM"), codigoBem));
        if (idBem.isNull() || idBem.asString().isEmpty())
            ui::refuse(ui::MessageKind::Warning,
                       QStringLiteral("É obrigatório a escolha um patrimônio.!"));
        // A filled DATA_BAIXA means the asset was written off, so a line may not charge it.
        if (!BuscaValor(QStringLiteral("NORVA_FIS.BEM"), QStringLiteral("DATA_BAIXA"),
                        QStringLiteral("ID_BEM"), idBem.value())
                 .isNull())
            ui::refuse(ui::MessageKind::Error,
                       QStringLiteral("OPERAÇÃO NÃO PERMITIDA! O Bem informado já foi baixado. "
                                      "Por favor verifique."));
        // The cost object may itself be tied to an asset, so its write-off date is looked up as
        // well; a line without a cost object skips this test.
        const QVariant objeto = db::column(q, "CODIGO_OBJETO_CUSTO").value();
        if (!objeto.isNull() && !objeto.toString().isEmpty() &&
            !BuscaValor(QStringLiteral("NORVA_FIS.BEM"), QStringLiteral("DATA_BAIXA"),
                        QStringLiteral("CODIGO_OBJETO_CUSTO"), objeto)
                 .isNull())
            ui::refuse(ui::MessageKind::Error,
                       QStringLiteral("OPERAÇÃO NÃO PERMITIDA! O Objeto de Custo informado está "
                                      "vinculado a um Bem que já foi baixado. Por favor "
                                      "verifique."));
    }
    // Fuel needs a quantity above zero and a reading of at least 1 km, so a line with 40 litres
    // and KM_ATUAL 0 is refused.
    if (linha && linha->mostraFrotas() &&
        (db::column(q, "QUANTIDADE_COMBUSTIVEL").asFloat() <= 0 ||
         db::column(q, "KM_ATUAL").asFloat() < 1))
        ui::refuse(ui::MessageKind::Warning,
                   QStringLiteral("O Material pertence a um Grupo da Família combustível. \r"
                                  "Os campos Quantidade e KM Atual são obrigatórios!"));
    // The order rules are dropped once the document's situation is "F".
    if (linha && linha->mostraManutencaoIndustrial() && situacaoDocumento() != QLatin1String("F")) {
        const double ordem = db::column(q, "NUM_OS_MANUTENCAO_INDUSTRIAL").asFloat();
        if (ordem == 0)
            ui::refuse(ui::MessageKind::Warning,
                       QStringLiteral("Atenção! A categoria exige que seja informada a ordem de "
                                      "serviço na distribuição financeira do item!"));
        if (db::column(q, "QUANTIDADE_OS_MANUTENCAO").asFloat() == 0)
            ui::refuse(ui::MessageKind::Warning,
                       QStringLiteral("Atenção! A categoria exige que seja informada a "
                                      "quantidade executada da ordem de serviço na distribuição "
                                      "financeira do item!"));
        db::Query &ordens = *Q_VerificaOrdemServicoIndustrial;
        ordens.close();
        ordens.paramByName(QStringLiteral("sequencial_nota_entrada"))
            .setValue(item("SEQUENCIAL_NOTA_ENTRADA").value());
        // Zero stands for no particular order: the statement then returns all orders linked to the
        // document, and the typed one is searched for among them.
        ordens.paramByName(QStringLiteral("sequencial_ordem_servico")).setValue(0);
        ordens.open();
        // A document with no linked order gives an empty list, and then any order number is
        // accepted. With orders 10 and 12 linked, 11 is refused.
        if (!ordens.isEmpty() &&
            !ordens.locate(QStringLiteral("SEQUENCIAL_ORDEM_SERVICO"), QVariant(ordem)))
            ui::refuse(ui::MessageKind::Warning,
                       QStringLiteral("Atenção! A categoria exige que seja informada a ordem de "
                                      "serviço na distribuição financeira do item que esteja "
                                      "relacionado com as Orden(s) de Compra(s) informado(s) na "
                                      "Nota de Entrada!"));
    }
}

// Before a line goes, the trip expense shown for it is detached, so the expense stays without
// pointing at a removed line. This uses the detail's current row and so needs the detail to be on
// the line being deleted.
void ItemEditor::Q_Objeto_Custo_EmpenhoBeforeDelete(db::Query &q)
{
    const db::Query &despesa = *Q_Viagem_Despesa;
    // With no expense the id is an empty text, which the statement turns into null and so updates
    // nothing.
    const QString id = despesa.isActive() && !despesa.isEmpty()
                           ? db::column(despesa, "ID_CTE_VIAGEM_DESPESA").asString()
                           : QString();
    q.database().exec(QString::fromUtf8(distribuicaosql::LiberaViagemDespesa),
                      {{QStringLiteral("id_cte_viagem_despesa"), id}});
}

// Stores the item before its lines are worked on. The add, modify, trip-expense and apply-table
// actions call it; deleting a line does not. The item must be in edit or insert state first, hence
// Altera.
void ItemEditor::gravaItemDistribuicao()
{
    if (!emEdicao(*MainTable))
        Altera();
    gravaItemIntermediario(db::ParkedPostEvents::Parks::BeforeOnly,
                           [this](db::Query &) { Grava(); });
}

// DBEdit1 and b_fornecedor are open only while the item has no lines. Lines hold a copy of the
// item's key and are found by it, so a changed material would leave them behind. Call it after any
// step that may add or remove a line.
void ItemEditor::liberaMaterialSemLinhas()
{
    const bool semLinhas = Q_Objeto_Custo_Empenho->isEmpty();
    DBEdit1->setEnabled(semLinhas);
    b_fornecedor->setEnabled(semLinhas);
}

// Adds a line. The warehouse is checked before anything is stored, then the item is saved, the
// balance read again, and only then is the line editor opened.
void ItemEditor::b_add_obj_custo_empenhoClick(QObject *)
{
    if (!ui::ownEnabled(b_add_obj_custo_empenho))
        return;
    // An empty answer from ValidaAlmoxarifado stops the action; an item with no warehouse (0) is
    // not asked about.
    const double almoxarifado = item("CODIGO_ALMOXARIFADO").asFloat();
    if (almoxarifado > 0 && m_header
                                .ValidaAlmoxarifado(almoxarifado, item("CODIGO_EMPRESA").asFloat(),
                                                    item("CODIGO_MATERIAL").asFloat())
                                .isEmpty()) {
        if (ui::control(DBEdit1)->canFocus())
            setActiveControl(DBEdit1);
        marcaAplicacaoDireta(false);
        return;
    }
    gravaItemDistribuicao();
    // Read again after the save, because the item's amounts may just have changed and the new line
    // takes its proposed value from this query.
    Q_Total_Custo->close();
    Q_Total_Custo->open();
    // A zero balance alone is not enough, since a total without a row also reads as 0. Only with
    // something already distributed is it really used up: 1000.00 of 1000.00 is refused, while an
    // item with 0 and 0 goes on.
    if (numero(Q_Total_Custo, "A_DISTRIBUIR") == 0 &&
        numero(Q_Total_Custo, "VALOR_DISTRIBUIDO") > 0)
        ui::refuse(ui::MessageKind::Warning,
                   QStringLiteral("Não há mais Saldo a ser Distribuído!!!"));
    ValidaNotaAlmoxarifado();
    if (TF_DetailGrid2 *linha = F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe)
        linha->NovoRegistro(Q_Objeto_Custo_Empenho);
    // A line may have been created, so the material is locked from here on.
    liberaMaterialSemLinhas();
}

void ItemEditor::b_modify_obj_custo_empenhoClick(QObject *)
{
    if (!ui::ownEnabled(b_modify_obj_custo_empenho))
        return;
    gravaItemDistribuicao();
    // The button is tested again because storing the item runs code that may disable it, and the
    // list may have no line to edit.
    if (!ui::ownEnabled(b_modify_obj_custo_empenho) || Q_Objeto_Custo_Empenho->isEmpty())
        return;
    if (TF_DetailGrid2 *linha = F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe)
        linha->AlteraRegistro(Q_Objeto_Custo_Empenho);
}

void ItemEditor::b_exc_obj_custo_empenhoClick(QObject *)
{
    if (!ui::ownEnabled(b_exc_obj_custo_empenho) || Q_Objeto_Custo_Empenho->isEmpty())
        return;
    if (TF_DetailGrid2 *linha = F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe)
        linha->ExcluiRegistro(Q_Objeto_Custo_Empenho);
    // Removing the last line opens the material for change again.
    liberaMaterialSemLinhas();
}

// Opens the trip-expense dialog for this item, stored first so that its key exists. Company and
// supplier are taken from the document, the rest of the key from the item.
void ItemEditor::btnDespesaClick(QObject *)
{
    gravaItemDistribuicao();
    const ItemDaDespesa chave{item("SEQUENCIAL_NOTA_ENTRADA").value(),
                              item("CODIGO_MATERIAL").value(), item("CODIGO_ALMOXARIFADO").value(),
                              documento("CODIGO_EMPRESA").value(),
                              documento("CODIGO_FORNECEDOR").value()};
    // However the dialog ends, it goes and the lines it may have made are read again.
    const auto reabre = qScopeGuard([this] {
        Q_Objeto_Custo_Empenho->close();
        Q_Objeto_Custo_Empenho->open();
        abreViagemDespesa();
    });
    // Declared after the guard, so it is destroyed first: the dialog is gone by the time the lines
    // are read again. The form class depends on m_generation.unified, and both are held through
    // the same pointer type.
    std::unique_ptr<TF_Nota_Entrada_Detalhe_Item_Despesa_Novo> dialogo(
        m_generation.unified
            ? ui::createForm<TF_Nota_Entrada_Detalhe_Item_Despesa_Novo>(chave, this)
            : ui::createForm<TF_Nota_Entrada_Detalhe_Item_Despesa>(chave, this));
    dialogo->abreDespesas();
    dialogo->showModal();
}

void ItemEditor::SpeedButton1Click(QObject *)
{
    setActiveControl(Edit2);
    const QVariant escolhido = F_PesquisaGlobal2->Open(
        QString::fromUtf8(header::naturezasql::PesquisaTabelaRateio), 1, 2, 1, pgWordSearch);
    // Nothing chosen leaves the typed id and its description as they were.
    if (escolhido.isNull())
        return;
    Edit2->setText(escolhido.toString());
    // Called directly, since setting the text from code is not the same as leaving the box, and
    // the description must match the new id.
    Edit2Exit(Edit2);
}

// Shows the description of the typed table. An empty box leaves the caption untouched; a text that
// is no whole number, or an id with no table, clears it.
void ItemEditor::Edit2Exit(QObject *)
{
    if (Edit2->text().trimmed().isEmpty())
        return;
    const std::optional<qlonglong> id = inteiro(Edit2->text());
    const std::optional<QVariantMap> tabela =
        id ? MainTable->database().optionalRow(QString::fromUtf8(header::naturezasql::TabelaRateio),
                                               {{QStringLiteral("ID_TABELA_RATEIO"), *id}})
           : std::nullopt;
    Label29->setCaption(tabela ? tabela->value(QStringLiteral("descricao")).toString() : QString());
}

// Makes lines from the chosen distribution table: the item is stored, the id checked, the user
// asked, and the database procedure run. Reading *id further down relies on the refusal not
// returning.
void ItemEditor::SpeedButton2Click(QObject *)
{
    gravaItemDistribuicao();
    if (Edit2->text().isEmpty())
        return;
    // A table id that is no whole number names no table: nothing is asked nor written.
    const std::optional<qlonglong> id = inteiro(Edit2->text());
    if (!id)
        ui::refuse(ui::MessageKind::Error, QStringLiteral("Tabela de rateio inválida!"));
    if (!ui::confirm(
            QStringLiteral("Deseja incluir a Distribuição Financeira com base na Tabela ") +
            Label29->caption() + QStringLiteral("?")))
        return;
    // In a unit of its own, the block's commit writes its lines and nothing else pending; a
    // failing procedure leaves none.
    db::Database &banco = MainTable->database();
    {
        db::SaveScope unidade(banco);
        banco.runBlock(
            QString::fromUtf8(distribuicaosql::IncluirDistribuicaoEntrada),
            db::Binds{
                {QStringLiteral("p_id_tabela_rateio"), *id},
                {QStringLiteral("p_codigo_almoxarifado"), item("CODIGO_ALMOXARIFADO").value()},
                {QStringLiteral("p_codigo_material"), item("CODIGO_MATERIAL").value()},
                {QStringLiteral("p_sequencial_nota_entrada"),
                 documento("SEQUENCIAL_NOTA_ENTRADA").value()}});
        unidade.commit();
    }
    // The procedure writes the lines straight to the tables, so the list and the total know
    // nothing of them until they are read again.
    abreDistribuicao();
}

// Decides at each showing of the page which optional columns are seen: fuel quantity and mileage
// by category and material, service order columns by the category's order flag.
void ItemEditor::TabSheet2Show(QObject *Sender)
{
    responde(QStringLiteral("TabSheet2Show"), {Sender ? Sender->objectName() : QString()});
    const QVariant categoria = documento("SEQUENCIAL_CATEGORIA_ENTRADA").value();
    const std::optional<QVariantMap> flags = MainTable->database().optionalRow(
        QString::fromUtf8(distribuicaosql::InformarEquipamento),
        {{QStringLiteral("sequencial_categoria_entrada"), categoria}});
    // The material's family is asked about only when the category wants equipment informed; a
    // category with no row hides the fuel columns.
    const bool combustivel = flags &&
                             flags->value(QStringLiteral("informar_equipamento")).toInt() == 1 &&
                             MaterialFamiliaCombustivel();
    // A document list without the category's order flag asks for no order.
    const db::Field *exigeOs =
        m_header.documento()
            ? m_header.documento()->findField(QStringLiteral("EXIGE_OS_MNT_APLICACAO_DIRETA"))
            : nullptr;
    const bool ordens = exigeOs && exigeOs->asFloat() == 1;
    // Columns are matched by field, not position, so reordering them is harmless; the ones not
    // named here keep their visibility.
    for (int i = 0; i < cxGridDistribuicao->columnCount(); ++i) {
        ui::GridColumn *c = cxGridDistribuicao->column(i);
        const QString campo = c->fieldName();
        if (campo == QLatin1String("QUANTIDADE_COMBUSTIVEL") || campo == QLatin1String("KM_ATUAL"))
            c->setVisible(combustivel);
        else if (campo == QLatin1String("NUM_OS_SERVICO") ||
                 campo == QLatin1String("QUANTIDADE_OS_MANUTENCAO"))
            c->setVisible(ordens);
    }
}

} // namespace items
