/*
 * Builds the common lookup dialog and runs its search cycle. The constructor creates the controls,
 * the query and the OK, Cancel and F3 wiring, while derived classes add the list and connect
 * botaoPesquisa and Localizar1 to their own handlers. Those handlers call pesquisa, which turns
 * the panel's state into a condition, rewrites the SQL of Query and reopens it through abreQuery.
 * m_binds has to be filled before the first open, as each reopening reads it again.
 */
#include <framework/lookups/pesquisaglobalbase.h>

#include <framework/filters/titlesort.h>
#include <framework/forms/formframe.h>

#include <platform/db/datasource.h>
#include <platform/db/query.h>
#include <platform/ui/combobox.h>
#include <platform/ui/edit.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/panel.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/toolbar.h>
#include <platform/ui/waitcursor.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/gridcolumn.h>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QRadioButton>
#include <QVBoxLayout>

namespace framework {

// Measures the title plus 16 pixels and each model row's text plus 10, and keeps the largest.
// Widths only grow: a title of 60 and a widest text of 120 give max(76, 130) = 130, so a column of
// 100 becomes 130 and one of 150 stays. Hidden columns are skipped but still count in i, which
// indexes grid and model alike. The cost grows with rows times columns.
void fitLookupColumns(ui::DBGrid *grid)
{
    const QAbstractItemModel *model = grid->model();
    const QFontMetrics title(grid->horizontalHeader()->font());
    const QFontMetrics text(grid->font());
    const QList<ui::GridColumn *> &columns = grid->columns();
    for (int i = 0; i < columns.size() && i < model->columnCount(); ++i) {
        ui::GridColumn *c = columns.at(i);
        if (!c->isVisible())
            continue;
        int w = title.horizontalAdvance(model->headerData(i, Qt::Horizontal).toString()) + 16;
        for (int r = 0; r < model->rowCount(); ++r)
            w = qMax(w, text.horizontalAdvance(model->index(r, i).data().toString()) + 10);
        if (w > c->width())
            c->setWidth(w);
    }
}

PesquisaGlobalBase::PesquisaGlobalBase(QWidget *owner, const QString &name, bool geracao5)
    : ui::Form(owner, name)
{
    setKeyPreview(true);
    const OkCancelaFrame frame = buildOkCancelaFrame(this, QStringLiteral("Pesquisa "));
    QVBoxLayout *layout = frame.layout;
    ToolBar1 = frame.ToolBar1;
    B_OK = frame.B_OK;
    B_Cancela = frame.B_Cancela;

    Panel1 = new ui::Panel(this, QStringLiteral("Panel1"));
    auto *panel = new QHBoxLayout(Panel1);
    ComboBox1 = new ui::ComboBox(Panel1, QStringLiteral("ComboBox1"));
    ComboBox2 = new ui::ComboBox(Panel1, QStringLiteral("ComboBox2"));
    // Callers pass the default operator as a position in this list, so its order matters: entry 1
    // is "Iniciado" for generation 5 but "Contendo" for generation 2. From entry 4 on both lists
    // agree.
    ComboBox2->setItems(
        geracao5
            ? QStringList{"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}
            : QStringList{"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"});
    Word_Search = new ui::Edit(Panel1, QStringLiteral("Word_Search"));
    RadioMinuscula = new QRadioButton(QStringLiteral("Mi&núsculas"), Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioMaiuscula = new QRadioButton(QStringLiteral("&Maiúsculas"), Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->setChecked(true);
    RadioIdentico = new QRadioButton(QStringLiteral("&Idêntico"), Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    for (QWidget *w : std::initializer_list<QWidget *>{
             ComboBox1, ComboBox2, Word_Search, RadioMinuscula, RadioMaiuscula, RadioIdentico})
        panel->addWidget(w);
    if (geracao5) {
        botaoPesquisa =
            addToolBarButton(ToolBar1, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                             QStringLiteral("Localiza um registro"));
        botaoPesquisa->setEnabled(false);
        Word_Search->onChange = [this] {
            botaoPesquisa->setEnabled(!Word_Search->text().isEmpty());
        };
    } else {
        botaoPesquisa =
            new ui::SpeedButton(Panel1, QStringLiteral("B_Pesquisa"), QStringLiteral("&Pesquisar"));
        panel->addWidget(botaoPesquisa);
    }
    layout->addWidget(Panel1);
    m_body = new QVBoxLayout;
    layout->addLayout(m_body, 1);

    PopupMenu1 = new ui::PopupMenu(this, QStringLiteral("PopupMenu1"));
    Pesquisar1 =
        PopupMenu1->addItem(QStringLiteral("Pesquisar1"),
                            geracao5 ? QStringLiteral("&Localizar") : QStringLiteral("&Pesquisar"),
                            QKeySequence(Qt::Key_F3));
    OK1 = PopupMenu1->addItem(QStringLiteral("OK1"), QStringLiteral("OK"),
                              QKeySequence(Qt::Key_Return));
    Cancela1 = PopupMenu1->addItem(QStringLiteral("Cancela1"), QStringLiteral("Cancela"),
                                   QKeySequence(Qt::Key_Escape));
    setPopupMenu(PopupMenu1);
    PopupMenu2 = new ui::PopupMenu(this, QStringLiteral("PopupMenu2"));
    Localizar1 =
        PopupMenu2->addItem(QStringLiteral("Localizar1"),
                            geracao5 ? QStringLiteral("Localizar") : QStringLiteral("&Localizar"),
                            QKeySequence(Qt::Key_Return));
    // OK1 and Localizar1 both use Return, so the search menu is attached to the search controls
    // and not to the form: Word_Search alone in generation 5, the whole panel in generation 2.
    ui::setPopupMenu(geracao5 ? static_cast<QWidget *>(Word_Search) : Panel1, PopupMenu2);

    Query = new db::Query(this);
    Query->setObjectName(QStringLiteral("Query"));
    DataSource1 = new db::DataSource(this);
    DataSource1->setObjectName(QStringLiteral("DataSource1"));
    DataSource1->setDataSet(Query);

    B_OK->onClick = [this] { setModalResult(ui::ModalResult::Ok); };
    B_Cancela->onClick = [this] { setModalResult(ui::ModalResult::Cancel); };
    // The menu items go through the buttons, so keyboard and mouse share one path to the modal
    // result.
    OK1->onClick = [this] { B_OK->click(); };
    Cancela1->onClick = [this] { B_Cancela->click(); };
    Pesquisar1->onClick = [this] {
        // In generation 5 the button is disabled while the search text is empty, and F3 has to
        // respect that too.
        if (botaoPesquisa->isEnabled())
            botaoPesquisa->click();
    };
    resize(600, 400);
}

// Meant to be called from a derived constructor. It also sets m_lista, which makes abreQuery fit
// the columns after each open; a form with another kind of list skips this call and m_lista stays
// null.
ui::DBGrid *PesquisaGlobalBase::criaDBGrid1()
{
    auto *grid = new ui::DBGrid(this, QStringLiteral("DBGrid1"));
    grid->setReadOnly(true);
    grid->setDataSource(DataSource1);
    m_body->addWidget(grid);
    grid->onDblClick = [this] { B_OK->click(); };
    grid->onTitleClick = [this](ui::GridColumn *c) { sortLookupByTitle(*Query, c->fieldName()); };
    m_lista = grid;
    return grid;
}

// Expects the final SQL to be in place, since the values go to the parameters of the current
// statement. A bind whose name the SQL does not contain is skipped, so callers may pass more
// values than a statement uses. Errors from the open pass through to the caller.
void PesquisaGlobalBase::abreQuery()
{
    for (auto it = m_binds.cbegin(); it != m_binds.cend(); ++it)
        if (db::Param *p = Query->params().find(it.key()))
            p->setValue(it.value());
    Query->open();
    if (m_lista)
        fitLookupColumns(m_lista);
}

void PesquisaGlobalBase::pesquisa(const QStringList &extra)
{
    ui::WaitCursor wait;
    const LetterCase caixa = RadioMaiuscula->isChecked()   ? LetterCase::Upper
                             : RadioMinuscula->isChecked() ? LetterCase::Lower
                                                           : LetterCase::AsTyped;
    const QString condicao =
        lookupCondition(caixa, ComboBox1->text(), ComboBox2->text(), Word_Search->text());
    Query->close();
    // The new text is derived from the lines Query holds now, so the clause lines written by Open
    // must still be there. The query is closed first and reopened with the stored binds.
    Query->sql().setLines(insertLookupCondition(Query->sql().lines(), condicao, extra));
    abreQuery();
}

// Returns true whenever exactly one row is left, even if no dialog is showing; B_OK is clicked
// only while the form is modal. This lets a caller search before showModal without setting a modal
// result. With no rows it does nothing and returns false.
bool PesquisaGlobalBase::escolheLinhaUnica()
{
    if (Query->recordCount() == 1) {
        if (isShowingModal())
            B_OK->click();
        return true;
    }
    if (Query->recordCount() > 1)
        Query->first();
    return false;
}

// With 9 entries, n = 3 selects index 2, while 0 or 10 leaves the current selection untouched.
void PesquisaGlobalBase::selecionaEntrada(ui::ComboBox *combo, int n)
{
    if (n >= 1 && n <= combo->count())
        combo->setItemIndex(n - 1);
}

// The button is switched separately because in generation 5 it sits in the tool bar, outside
// Panel1. Disabling Pesquisar1 turns off F3 along with the panel.
void PesquisaGlobalBase::setSearchPanelVisible(bool visible)
{
    Panel1->setVisible(visible);
    botaoPesquisa->setVisible(visible);
    Pesquisar1->setEnabled(visible);
}

} // namespace framework
