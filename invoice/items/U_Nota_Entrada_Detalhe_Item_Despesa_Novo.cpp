/*
 * Lists a supplier's trip expenses, lets the user search and tick them, and saves the ticked ones
 * as cost lines of an invoice item. The constructor wires query, data source and grid, and
 * abreDespesas binds the company and the supplier and opens the list. Ticks and values are posted
 * to the query's cache only. btnGravarClick then inserts a line per ticked row and applies the
 * cached changes in the same unit of work. While m_somando is off, posts do not recompute the
 * total, which keeps the bulk walks cheap.
 */
#include "U_Nota_Entrada_Detalhe_Item_Despesa_Novo.h"
#include "U_Nota_Entrada_Detalhe_Item_Despesa_sql.h"

#include <framework/filters/sqlrewrite.h>
#include <framework/forms/formframe.h>
#include <shell/U_NORVA.h>

#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/db/updatesql.h>
#include <platform/text/formats.h>
#include <platform/ui/combobox.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/edit.h>
#include <platform/ui/label.h>
#include <platform/ui/panel.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/toolbar.h>
#include <platform/ui/toolbutton.h>
#include <platform/ui/waitcursor.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>

#include <QHash>
#include <QStringList>

TF_Nota_Entrada_Detalhe_Item_Despesa_Novo *F_Nota_Entrada_Detalhe_Item_Despesa_Novo = nullptr;

namespace {

using items::despesasql::Operador;

/// The grid's columns: "&Campo" lists their titles in this order, and a search names the
/// column by its place here, never by a caption.
const struct Coluna
{
    // `campo` is the query's field name, used for the grid column and the search; `titulo` is
    // UTF-8 text and has to be decoded as such.
    const char *campo, *titulo;
    int largura;
    // False makes the grid column read-only; only the tick and the expense value are open to the
    // user.
    bool editavel;
} kColunas[] = {
    {"SELECIONADO", "Selecionado", 70, true},
    {"ID_CTE_VIAGEM", "Viagem", 60, false},
    {"ID_BEM", "Cód. Veiculo", 75, false},
    {"DESCRICAO_BEM", "Descrição Veiculo", 180, false},
    {"CONTA_CONTABIL", "Conta", 70, false},
    {"DESCRICAO_CONTA", "Descrição Conta", 150, false},
    {"CODIGO_OBJETO_CUSTO", "Cód. Obj. Custo", 90, false},
    {"DESCRICAO_OBJ_CUSTO", "Descrição Objeto Custo", 160, false},
    {"DESPESA_VALOR", "Valor Despesa", 95, true},
};

// This and the next two functions are the rules marca() applies: each takes a row's present tick
// and returns the one it should have.
int marcado(int)
{
    return 1;
}
int desmarcado(int)
{
    return 0;
}
int invertido(int atual)
{
    // Whatever is not 1 counts as unticked and becomes 1.
    return atual == 1 ? 0 : 1;
}

} // namespace

// A derived dialog passes its own `name`, which also decides at the end whether this class's
// global is set.
TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::TF_Nota_Entrada_Detalhe_Item_Despesa_Novo(
    const items::ItemDaDespesa &item, QWidget *owner, const QString &name)
    : TF_EntryGrid2(owner, name), m_item(item)
{
    setCaption(QStringLiteral("Distribuição Financiera de Despesa"));
    resize(1000, 520);
    // The list is not edited row by row here: no new, change, delete, filter nor listing.
    for (ui::SpeedButton *b : {B_Novo, B_Altera, B_Exclui, B_Filtro, B_Print})
        b->hide();
    ToolButton5->hide();
    btnGravar =
        framework::addToolBarButton(ToolBar1, QStringLiteral("btnGravar"), QStringLiteral("&Grava"),
                                    QStringLiteral("Gravar as despesas selecionadas"));
    // The tags must be set before arrangeByTag() runs: 0, 1 and 2 for the buttons in use, -1 for
    // the hidden ones.
    btnGravar->setTag(0);
    ToolButton6->setTag(1);
    B_Sair->setTag(2);
    for (ui::SpeedButton *b : {B_Novo, B_Altera, B_Exclui, B_Filtro, B_Print})
        b->setTag(-1);
    ToolButton5->setTag(-1);
    ToolBar1->arrangeByTag();

    Q_ViagemDespesa = new db::Query(this);
    Q_ViagemDespesa->setObjectName(QStringLiteral("Q_ViagemDespesa"));
    Q_ViagemDespesa->setSql(QString::fromUtf8(items::despesasql::Q_ViagemDespesa));
    UpdateSQL1 = new db::UpdateSql(this);
    UpdateSQL1->setObjectName(QStringLiteral("UpdateSQL1"));
    // The statement applyUpdates() runs for a changed row. No insert statement is set, since
    // btnGravarClick inserts the cost lines itself.
    UpdateSQL1->setModifySql(QString::fromUtf8(items::despesasql::LigaDespesa));
    // Posts stay in memory until applyUpdates(), so ticking a row writes nothing to the database.
    Q_ViagemDespesa->setCachedUpdates(true);
    Q_ViagemDespesa->setUpdateObject(UpdateSQL1);
    ds_ViagemDespesa = new db::DataSource(this);
    ds_ViagemDespesa->setObjectName(QStringLiteral("ds_ViagemDespesa"));
    ds_ViagemDespesa->setDataSet(Q_ViagemDespesa);
    // Runs at each open, so the format is put on the columns of the result just opened.
    Q_ViagemDespesa->afterOpen = [](db::Query &q) {
        db::column(q, "DESPESA_VALOR").setDisplayFormat(QStringLiteral("0.00"));
    };
    // A tick or value posted by the user refreshes the total at once; the bulk walks switch this
    // off through m_somando.
    Q_ViagemDespesa->afterPost = [this](db::Query &) {
        if (m_somando)
            atualizaTotal();
    };
    MainTable = Q_ViagemDespesa;

    // The search above the list.
    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    Panel1->setAlign(ui::Align::Top);
    Panel1->setFixedHeight(52);
    // The control must be created before its label, which takes it as its buddy.
    auto rotulo = [this](const char *nome, const char *texto, int esquerda, QWidget *controle) {
        auto *l = new ui::Label(Panel1, QString::fromLatin1(nome), QString::fromUtf8(texto));
        l->setBounds(esquerda, 4, 120, 16);
        l->setBuddy(controle);
    };
    ComboCampo = new ui::ComboBox(Panel1, QStringLiteral("ComboCampo"));
    ComboCampo->setBounds(8, 22, 190, 24);
    ComboBox2 = new ui::ComboBox(Panel1, QStringLiteral("ComboBox2"));
    // btnLocalizarClick casts the chosen index straight to Operador, so this order must stay that
    // of the enum: an entry put in the middle would shift the meaning of those after it.
    ComboBox2->setItems({QStringLiteral("Contendo"), QStringLiteral("Iniciado"),
                         QStringLiteral("Finalizado"), QStringLiteral("="), QStringLiteral("<"),
                         QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">="),
                         QStringLiteral("<>")});
    ComboBox2->setBounds(206, 22, 110, 24);
    edPesquisa = new ui::Edit(Panel1, QStringLiteral("edPesquisa"));
    edPesquisa->setBounds(324, 22, 280, 24);
    rotulo("Label1", "&Campo", 8, ComboCampo);
    rotulo("Label2", "&Operador", 206, ComboBox2);
    rotulo("Label3", "Co&nteúdo", 324, edPesquisa);
    btnLocalizar =
        new ui::SpeedButton(Panel1, QStringLiteral("btnLocalizar"), QStringLiteral("&Localizar"));
    btnLocalizar->setBounds(612, 21, 90, 26);

    // The ticks and their total below it.
    Panel2 = new ui::Panel(this, QStringLiteral("Panel2"));
    Panel2->setAlign(ui::Align::Bottom);
    Panel2->setFixedHeight(38);
    btnSelecionarTodos = new ui::SpeedButton(Panel2, QStringLiteral("btnSelecionarTodos"),
                                             QStringLiteral("Selecionar Todos"));
    btnSelecionarTodos->setBounds(8, 6, 120, 26);
    btnDesmarcarTodos = new ui::SpeedButton(Panel2, QStringLiteral("btnDesmarcarTodos"),
                                            QStringLiteral("Desmarcar Todos"));
    btnDesmarcarTodos->setBounds(134, 6, 120, 26);
    btnInverterSelecao = new ui::SpeedButton(Panel2, QStringLiteral("btnInverterSelecao"),
                                             QStringLiteral("Inverter Seleção"));
    btnInverterSelecao->setBounds(260, 6, 120, 26);
    auto *totalRotulo =
        new ui::Label(Panel2, QStringLiteral("Label4"), QStringLiteral("Total Selecionado:"));
    totalRotulo->setBounds(640, 11, 130, 16);
    lblTotal = new ui::Label(Panel2, QStringLiteral("lblTotal"));
    lblTotal->setBounds(772, 11, 160, 16);

    cxGrid1DBTableView1 = new ui::GridTableView(this, QStringLiteral("cxGrid1DBTableView1"));
    cxGrid1DBTableView1->setAlign(ui::Align::Client);
    cxGrid1DBTableView1->setDataSource(ds_ViagemDespesa);
    {
        ui::GridUpdateScope colunas(*cxGrid1DBTableView1);
        for (const Coluna &c : kColunas) {
            ui::GridColumn *coluna = cxGrid1DBTableView1->createColumn(
                QStringLiteral("cxGrid1DBTableView1") + QString::fromLatin1(c.campo),
                QString::fromLatin1(c.campo), QString::fromUtf8(c.titulo), c.largura);
            coluna->setReadOnly(!c.editavel);
            // The values 1 and 0 are the ones that marca(), atualizaTotal() and btnGravarClick()
            // test and write.
            if (QLatin1String(c.campo) == QLatin1String("SELECIONADO"))
                coluna->setCheckBox(true, QStringLiteral("1"), QStringLiteral("0"));
            // This footer sum is given no tick condition; the sum of the ticked rows is the one in
            // lblTotal.
            if (QLatin1String(c.campo) == QLatin1String("DESPESA_VALOR"))
                coluna->setFooter(ui::FooterKind::Sum, QStringLiteral(" ,0.00;- ,0.00"));
        }
    }
    cxGrid1DBTableView1->setFooterVisible(true);
    cxGridTV = cxGrid1DBTableView1;

    btnGravar->onClick = [this] { btnGravarClick(); };
    btnLocalizar->onClick = [this] { btnLocalizarClick(); };
    edPesquisa->onExit = [this] { edPesquisaExit(); };
    btnSelecionarTodos->onClick = [this] { btnSelecionarTodosClick(); };
    btnDesmarcarTodos->onClick = [this] { btnDesmarcarTodosClick(); };
    btnInverterSelecao->onClick = [this] { btnInverterSelecaoClick(); };
    // the classic dialog is its generation's global alone
    if (name == QLatin1String("F_Nota_Entrada_Detalhe_Item_Despesa_Novo"))
        F_Nota_Entrada_Detalhe_Item_Despesa_Novo = this;
}

TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::~TF_Nota_Entrada_Detalhe_Item_Despesa_Novo()
{
    // Cleared only when it points here, so destroying one dialog does not drop another's pointer.
    if (F_Nota_Entrada_Detalhe_Item_Despesa_Novo == this)
        F_Nota_Entrada_Detalhe_Item_Despesa_Novo = nullptr;
}

void TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::FormCreate()
{
    TF_EntryGrid2::FormCreate();
    // Set again after the base class's FormCreate, so that the list stays the main table whatever
    // that step does.
    MainTable = Q_ViagemDespesa;
}

void TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::abreDespesas()
{
    // Closed first, so the method can be called again and the new parameter values take effect at
    // the open below.
    Q_ViagemDespesa->close();
    Q_ViagemDespesa->paramByName(QStringLiteral("codigo_empresa")).setValue(m_item.codigoEmpresa);
    Q_ViagemDespesa->paramByName(QStringLiteral("codigo_fornecedor"))
        .setValue(m_item.codigoFornecedor);
    Q_ViagemDespesa->open();
}

void TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::FormShow()
{
    TF_EntryGrid2::FormShow();
    QStringList titulos;
    for (const Coluna &c : kColunas)
        titulos << QString::fromUtf8(c.titulo);
    ComboCampo->setItems(titulos);
    // The third title, "Cód. Veiculo" (ID_BEM), since the titles follow kColunas from index 0.
    ComboCampo->setItemIndex(2);
    // Starts on "Contendo".
    ComboBox2->setItemIndex(0);
    lblTotal->setCaption(text::formatFloat(QStringLiteral(",0000000000.00"), 0));
}

void TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::btnLocalizarClick()
{
    const int indice = ComboCampo->itemIndex();
    // The index is -1 when no column is chosen; the upper bound keeps the array access within
    // kColunas.
    if (indice < 0 || indice >= int(std::size(kColunas)))
        return;
    ui::WaitCursor espera;
    const db::Field &campo =
        Q_ViagemDespesa->fieldByName(QString::fromLatin1(kColunas[indice].campo));
    // The condition depends on whether the field holds text. With no operator chosen the index is
    // -1, and max() turns it into 0, "Contendo".
    const items::despesasql::CondicaoPesquisa condicao = items::despesasql::condicaoPesquisa(
        campo.fieldName(), framework::valueKindOf(campo) == framework::ValueKind::Text,
        Operador(std::max(0, ComboBox2->itemIndex())), edPesquisa->text());
    if (!condicao.valida)
        ui::refuse(ui::MessageKind::Error, QStringLiteral("Valor Inválido!"));
    db::Binds valores;
    // The searched value travels as a bind; an empty condition has no parameter, so nothing is
    // bound for it.
    if (!condicao.sql.isEmpty())
        valores.insert(QLatin1String(items::despesasql::kValorPesquisa), condicao.valor);
    AplicaFiltro(condicao.sql, valores);
    // Filtering can change the rows without any post, so afterPost would not bring the total up to
    // date.
    atualizaTotal();
}

void TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::edPesquisaExit()
{
    // Leaving the box with text in it searches without the button. An emptied box does not, so
    // going back to the full list takes a click on btnLocalizar.
    if (!edPesquisa->text().isEmpty())
        btnLocalizarClick();
}

// Sets the tick of the displayed rows to what `novo` returns for their present one, with a single
// total at the end.
void TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::marca(int (*novo)(int atual))
{
    db::Query &q = *Q_ViagemDespesa;
    if (!q.isActive() || q.isEmpty())
        return;
    // A row still being edited is posted before the walk moves away from it, so its tick is read
    // as the user left it.
    if (q.state() == db::DataSetState::Edit)
        q.post();
    // Fetched once: the field reads and writes whichever row is current, so it follows
    // setCurrentRow().
    db::Field &selecionado = db::column(q, "SELECIONADO");
    {
        // one total at the end, not one per row
        m_somando = false;
        // The destructor turns the totals back on even when a post in the loop throws; otherwise
        // lblTotal would stop following the user's edits.
        struct Soma
        {
            bool &somando;
            ~Soma() { somando = true; }
        } soma{m_somando};
        ui::GridUpdateScope grade(*cxGrid1DBTableView1);
        db::ControlsDisabled controles(q);
        const int atual = q.currentRow();
        // Counts the rows the grid shows, not those of the query: a row the grid does not display
        // keeps its tick.
        const int linhas = cxGrid1DBTableView1->displayedRecordCount();
        for (int posicao = 0; posicao < linhas; ++posicao) {
            // The position on screen need not be the row in the query, for instance in a sorted
            // grid, hence the mapping.
            q.setCurrentRow(cxGrid1DBTableView1->displayedRecordIndex(posicao));
            const int antes = selecionado.asInteger();
            const int depois = novo(antes);
            // A row that already has the wanted tick is not edited, so it does not enter the cache
            // as a change.
            if (depois == antes)
                continue;
            q.edit();
            selecionado.setAsInteger(depois);
            q.post();
        }
        // Puts the user back on the row they were on, if that position still exists.
        if (atual >= 0 && atual < q.rowCount())
            q.setCurrentRow(atual);
    }
    // Must come after the block: it replaces the totals that the posts inside it skipped.
    atualizaTotal();
}

void TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::btnSelecionarTodosClick()
{
    marca(marcado);
}

void TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::btnDesmarcarTodosClick()
{
    marca(desmarcado);
}

void TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::btnInverterSelecaoClick()
{
    marca(invertido);
}

// Adds DESPESA_VALOR over the ticked rows of the whole query, displayed or not. Ticked 10.50,
// unticked 4.00 and ticked 2.25 show 12.75; a closed query shows 0.
void TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::atualizaTotal()
{
    const db::Query &q = *Q_ViagemDespesa;
    double total = 0;
    if (q.isActive()) {
        const int selecionado = q.fieldByName(QStringLiteral("SELECIONADO")).index();
        const int valor = q.fieldByName(QStringLiteral("DESPESA_VALOR")).index();
        // valueAt() reads by row and column without moving the current row, which matters because
        // this also runs from afterPost while the user is in the grid.
        for (int linha = 0; linha < q.rowCount(); ++linha)
            if (q.valueAt(linha, selecionado).toInt() == 1)
                total += q.valueAt(linha, valor).toDouble();
    }
    lblTotal->setCaption(text::formatFloat(QStringLiteral(",00000000.00"), total));
}

// Saves the ticked expenses as one unit: each gets a cost line of the item and keeps that line's
// key, or nothing is written.
void TF_Nota_Entrada_Detalhe_Item_Despesa_Novo::btnGravarClick()
{
    db::Query &q = *Q_ViagemDespesa;
    // The dialog closes however the save ends.
    struct Fecha
    {
        TF_Nota_Entrada_Detalhe_Item_Despesa_Novo *form;
        // Runs on each way out: the early returns, an exception and the normal end. As the first
        // guard declared, it is destroyed after the others.
        ~Fecha() { form->close(); }
    } fecha{this};
    if (!q.isActive())
        return;
    // Brings a tick or value still being edited into the walk below.
    if (q.state() == db::DataSetState::Edit)
        q.post();
    db::Database &banco = q.database();
    // The expenses handled so far, used after a failure to find one that already has a line.
    QStringList distribuidas;
    // the dialog closes after the walk: no total of each row's post
    m_somando = false;
    {
        ui::GridUpdateScope grade(*cxGrid1DBTableView1);
        db::ControlsDisabled controles(q);
        try {
            // Only commit() keeps the work: an error thrown before it goes straight to the catch.
            // The inner scope closes first, as its block ends above the commit.
            db::SaveScope unidade(banco);
            {
                db::AllOrNothing inteira(banco);
                db::Field &selecionado = db::column(q, "SELECIONADO");
                db::Field &linha = db::column(q, "ID_OBJETO_CUSTO_ITEM_ENTRADA");
                // an account's commitment, read once per account
                QHash<QString, QVariant> empenhos;
                // Walks every row of the query, unlike marca(): a ticked row the grid does not
                // display is saved too.
                for (int r = 0; r < q.rowCount(); ++r) {
                    q.setCurrentRow(r);
                    if (selecionado.asInteger() != 1) {
                        // a tick taken back writes nothing
                        if (q.updateStatus() != db::UpdateStatus::Unmodified)
                            q.revertRecord();
                        continue;
                    }
                    const QVariant conta = db::column(q, "CODIGO_CONTA_CONTABIL").value();
                    // Looking the key up with find() tells an account whose commitment is null
                    // from one not read yet, so the null is not queried again.
                    auto empenho = empenhos.find(conta.toString());
                    if (empenho == empenhos.end())
                        empenho = empenhos.insert(
                            conta.toString(),
                            BuscaValor(QStringLiteral("NORVA_GER.EMPENHO"),
                                       QStringLiteral("CODIGO_EMPENHO"),
                                       QStringLiteral("CODIGO_CONTA_CONTABIL"), conta));
                    // Taken before the insert because it is used twice: as the key of the new line
                    // and, below, as the expense row's link to it.
                    const double chave =
                        ProximoSequencial(QStringLiteral("norva_mat.Sq_Objeto_Custo_Item_Entrada"));
                    // Executed at once, while the link on the expense waits in the cache, so the
                    // line exists before an expense refers to it.
                    banco.exec(
                        QString::fromUtf8(items::despesasql::InsereLinhaDespesa),
                        {{QStringLiteral("id_objeto_custo_item_entrada"), chave},
                         {QStringLiteral("sequencial_nota_entrada"), m_item.sequencialNotaEntrada},
                         {QStringLiteral("codigo_objeto_custo"),
                          db::column(q, "CODIGO_OBJETO_CUSTO").value()},
                         {QStringLiteral("codigo_empenho"), *empenho},
                         {QStringLiteral("valor"), db::column(q, "DESPESA_VALOR").value()},
                         {QStringLiteral("id_bem"), db::column(q, "ID_BEM").value()},
                         {QStringLiteral("codigo_material"), m_item.codigoMaterial},
                         {QStringLiteral("codigo_almoxarifado"), m_item.codigoAlmoxarifado},
                         {QStringLiteral("quantidade_combustivel"),
                          db::column(q, "QUANTIDADE").value()}});
                    q.edit();
                    linha.setAsFloat(chave);
                    q.post();
                    distribuidas << db::column(q, "ID_CTE_VIAGEM_DESPESA").asString();
                }
                // Sends the links of all ticked rows in the same unit as the inserts, so a failure
                // here undoes the lines as well.
                q.applyUpdates();
            }
            unidade.commit();
        } catch (const db::Error &) {
            // Nothing was written; an expense some line pays now was distributed by another.
            const QVariant outra =
                distribuidas.isEmpty()
                    ? QVariant()
                    : banco.firstValue(
                          QString::fromUtf8(items::despesasql::DespesaJaDistribuida),
                          {{QStringLiteral("ids"), distribuidas.join(QLatin1Char(','))}});
            // Drops the cached ticks and keys, which refer to lines that were not kept. Done
            // before the branch, so it holds for both outcomes.
            q.cancelUpdates();
            // No distributed expense was found, so the cause is something else and the original
            // error goes on to the caller.
            if (outra.isNull())
                throw;
            ui::showError(QStringLiteral("A despesa de viagem %1 já foi distribuída. Nada foi "
                                         "gravado.")
                              .arg(outra.toString()));
            return;
        }
    }
    // Reached only after the database commit: until then the cache has to stay pending so that the
    // catch can cancel it.
    q.commitUpdates();
}
