// The item editor's form: its pages, each bound control on the header's item row, and the
// datasets of its own (closed until a routine that reads them opens them).

#include "itemeditor.h"
#include "itemeditorsql.h"
#include "itemlotesql.h"
#include "itempatrimoniosql.h"

#include <invoice/header/items/itemchecksql.h>

#include <platform/db/datasource.h>
#include <platform/db/query.h>
#include <platform/db/updatesql.h>
#include <platform/ui/calcedit.h>
#include <platform/ui/edit.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/label.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/radiogroup.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbcombobox.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/dblookupcombobox.h>
#include <platform/uidata/dbmemo.h>
#include <platform/uidata/dbradiogroup.h>
#include <platform/uidata/dbtext.h>
#include <platform/uidata/gridtableview.h>

#include <QBoxLayout>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

#include <algorithm>
#include <initializer_list>

namespace items {

namespace {

// Chooses the control class that place() creates for a row of a page table. Plain and Number make
// controls without a data source, so their rows carry a null column; the other kinds go through
// bind() and need the name of a field of the item row.
enum class Kind { Edit, Text, Check, Memo, Date, Lookup, Choice, Plain, List, Number };
// Limits a row to one form generation. place() skips a row of the other generation before it
// creates anything, so a findChild for such a control yields null there: Edt_ValorDesoneracao does
// not exist in the classic form, nor DBEdit9 in the unified one.
enum class Only { Both, Unified, Classic };

/// One control of a page: its kind, name, caption and the item column it binds.
struct Bound
{
    Kind kind;
    const char *name;
    // With a null caption the control joins the cell of the control placed before it, so the order
    // of the rows in a table decides what stands beside what.
    const char *caption;
    const char *column;
    Only only = Only::Both;
};

/// While the control sharing its row is hidden, a cell runs over that control's place too, so a
/// description beside a code reads whole.
class CelaNaLinha : public QObject
{
public:
    // The watched neighbour is the QObject parent, so this filter is destroyed with it and the
    // caller need not keep the pointer. The grid and the cell are borrowed: both must live as long
    // as the neighbour can still be shown or hidden.
    CelaNaLinha(QWidget *vizinho, QGridLayout *grade, QLayout *cela)
        : QObject(vizinho), m_grade(grade), m_cela(cela)
    {
        vizinho->installEventFilter(this);
    }

protected:
    // ShowToParent and HideToParent come when the neighbour itself is shown or hidden, even while
    // the page around it is not on screen. Plain Show and Hide events would also come when just an
    // ancestor changes. Returning false lets the neighbour go on handling the event itself.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ShowToParent)
            estende(1);
        else if (event->type() == QEvent::HideToParent)
            estende(3);
        return false;
    }

private:
    // Puts the cell back at its own row and column with another width. In a grid of two captioned
    // controls per row, the first field lies in grid column 1 and the neighbour's caption and
    // field in columns 2 and 3, so a span of 3 covers both and a span of 1 gives them back.
    void estende(int colunas)
    {
        int linha = 0, coluna = 0, linhas = 0, ocupadas = 0;
        // The index is looked up on each call because removing and adding the cell again moves it
        // to another index in the grid.
        const int indice = m_grade->indexOf(m_cela);
        // An index below zero means the cell is not in this grid, so there is no position to read
        // or restore.
        if (indice < 0)
            return;
        m_grade->getItemPosition(indice, &linha, &coluna, &linhas, &ocupadas);
        // The cell already has the span asked for, as when the neighbour is shown twice in a row;
        // leaving here spares a needless new layout.
        if (ocupadas == colunas)
            return;
        m_grade->removeItem(m_cela);
        // addLayout refuses a layout that still has a parent, so the tie is cut between removing
        // the cell and adding it again. Without this the cell could drop out of the grid.
        m_cela->setParent(nullptr);
        m_grade->addLayout(m_cela, linha, coluna, 1, colunas);
    }

    QGridLayout *m_grade;
    QLayout *m_cela;
};

QString text(const char *s)
{
    // Null becomes an empty string, which is what cell() tests to tell an uncaptioned control. The
    // texts are read as UTF-8 because the captions carry accents.
    return s ? QString::fromUtf8(s) : QString();
}

/// The rows of a container, top to bottom.
QVBoxLayout *rowsOf(QWidget *container)
{
    // The layout is made on the first request and reused afterwards, so helpers may ask for it in
    // any order. The margins are set just once, at creation, which lets panel() clear them for
    // good. The container must not have a layout of another class: Qt would not install a second
    // one.
    if (auto *rows = qobject_cast<QVBoxLayout *>(container->layout()))
        return rows;
    auto *rows = new QVBoxLayout(container);
    rows->setContentsMargins(3, 2, 3, 2);
    rows->setSpacing(2);
    return rows;
}

/// A data-aware control on field of source.
template <typename Control>
Control *bind(QWidget *parent, const QString &name, db::DataSource *source, const QString &field)
{
    // The parent owns the control. The name matters beyond display: button(), the sizing blocks
    // and the member assignments at the end of buildControls find controls by it.
    auto *control = new Control(parent, name);
    control->setDataSource(source);
    control->setDataField(field);
    return control;
}

} // namespace

// Creates the data objects under their names, then links them and keeps pointers to those used
// from code. It has to run before buildControls, which finds DS_LoteValidade, DS_TotalLote and
// DS_FormatoICMSSTRetido by name and would otherwise give its controls a null source.
void ItemEditor::declareDataSets()
{
    // Queries (and the two database routines, run as statements), update objects and sources.
    for (const char *name : {"Q_Categoria",
                             "Q_Unidade",
                             "F_UNIDADE_COMPRA",
                             "Q_FormatoICMSSTRetido",
                             "Q_BaseCreditoCFOP",
                             "Q_NF_Complementar",
                             "Q_NF_Origem",
                             "Q_NF_Item",
                             "strprcdCalculaPrevidencia",
                             "Q_Objeto_Custo_Empenho",
                             "Q_Total_Custo",
                             "Q_Viagem_Despesa",
                             "Q_VerificaOrdemServicoIndustrial",
                             "Q_LoteValidade",
                             "Q_TotalLote",
                             "Q_Bem",
                             "Q_Bens",
                             "Q_Localizacao_Bem",
                             "Q_SeriePlaca",
                             "Q_CiapBem",
                             "Q_Adicao",
                             "Q_ValidaNotaAlmoxarifado"}) {
        auto *q = new db::Query(this);
        // The object name is the key by which the source table and the query() helper below find
        // the object again, so a name changed in this list must change there too.
        q->setObjectName(QString::fromLatin1(name));
    }
    for (const char *name : {"UPD_Objeto_Custo_Empenho", "Upd_LoteValidade", "Upd_Localizacao_Bem",
                             "UPD_SeriePlaca", "upd_CiapBem", "Upd_Adiciao"}) {
        // The update objects are created without statements. Of these, just Upd_LoteValidade is
        // attached to its query in this method.
        auto *u = new db::UpdateSql(this);
        u->setObjectName(QString::fromLatin1(name));
    }
    const struct
    {
        // Pairs each source with the query it exposes. A query named here must also stand in the
        // first list, or its source is left with a null data set.
        const char *source, *query;
    } sources[] = {
        {"DS_Unidade", "Q_Unidade"},
        {"DS_FormatoICMSSTRetido", "Q_FormatoICMSSTRetido"},
        {"DS_Objeto_Custo_Empenho", "Q_Objeto_Custo_Empenho"},
        {"DS_Total_Custo", "Q_Total_Custo"},
        {"DS_LoteValidade", "Q_LoteValidade"},
        {"DS_TotalLote", "Q_TotalLote"},
        {"DS_Localizacao_Bem", "Q_Localizacao_Bem"},
        {"DS_SeriePlaca", "Q_SeriePlaca"},
        {"DS_CiapBem", "Q_CiapBem"},
        {"DS_Adicao", "Q_Adicao"},
    };
    for (const auto &s : sources) {
        auto *ds = new db::DataSource(this);
        ds->setObjectName(QString::fromLatin1(s.source));
        // This lookup works because the queries were created in the loop further up; the order of
        // the loops must stay.
        ds->setDataSet(findChild<db::Query *>(QString::fromLatin1(s.query)));
    }
    // The queries are direct children of the editor, so the search stops at that level and cannot
    // pick up a namesake deeper in the tree.
    auto query = [this](const char *name) {
        return findChild<db::Query *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    };
    // From here on the SQL texts are assigned but nothing is opened. Where just a pointer is
    // fetched, as for Q_SeriePlaca or Q_Bens, the text is not set in this method, so the query
    // cannot be opened on the strength of this code alone.
    Q_Categoria = query("Q_Categoria");
    Q_Categoria->setSql(QString::fromUtf8(header::itemchecksql::Q_Categoria));
    Q_Bem = query("Q_Bem");
    Q_Bem->setSql(QString::fromUtf8(patrimoniosql::Q_Bem));
    Q_TotalLote = query("Q_TotalLote");
    Q_TotalLote->setSql(QString::fromUtf8(lotesql::Q_TotalLote));
    Q_SeriePlaca = query("Q_SeriePlaca");
    Q_Objeto_Custo_Empenho = query("Q_Objeto_Custo_Empenho");
    Q_LoteValidade = query("Q_LoteValidade");
    Q_LoteValidade->setSql(QString::fromUtf8(lotesql::Q_LoteValidade));
    // DBGrid2 edits this query through DS_LoteValidade. It is the one query here that gets cached
    // updates and an update object, and the two settings belong together.
    Q_LoteValidade->setCachedUpdates(true);
    Q_LoteValidade->setUpdateObject(
        findChild<db::UpdateSql *>(QStringLiteral("Upd_LoteValidade"), Qt::FindDirectChildrenOnly));
    Q_ValidaNotaAlmoxarifado = query("Q_ValidaNotaAlmoxarifado");
    Q_ValidaNotaAlmoxarifado->setSql(QString::fromUtf8(editorsql::Q_ValidaNotaAlmoxarifado));
    Q_FormatoICMSSTRetido = query("Q_FormatoICMSSTRetido");
    Q_FormatoICMSSTRetido->setSql(QString::fromUtf8(editorsql::Q_FormatoICMSSTRetido));
    Q_Localizacao_Bem = query("Q_Localizacao_Bem");
    Q_Bens = query("Q_Bens");
}

// Builds the form from top to bottom with the local helpers below, then fills the blank room of
// pages and groups, and last looks up by name the controls kept as members. Controls are addressed
// by name throughout, so a sizing block, a button or a member assignment must come after the
// place() call that creates its control.
void ItemEditor::buildControls()
{
    // The item row: place() binds to this source, so a control that reads another data set, such
    // as the batch total, has to be bound by hand.
    db::DataSource *ds = DS_Item_Entrada;
    const bool unified = m_generation.unified;
    // Every container stacks its rows; a run of captioned controls is a grid of `columns`
    // captions and fields, a control without a caption (a description, a release box, a
    // button) standing beside the field before it.
    struct Cells
    {
        // The grid being filled in a container, or null when the next control has to start a new
        // one.
        QGridLayout *grid = nullptr;
        // Captioned controls per row, fixed when the grid is created. Each takes two grid columns,
        // one for the caption and one for the field.
        int columns = 1;
        // Captioned cells placed so far; it gives the next free position. Controls that stand
        // beside another one do not count.
        int count = 0;
        // The box of the newest cell, which an uncaptioned control joins. Null until the first
        // cell exists.
        QHBoxLayout *last = nullptr;
    };
    QHash<QWidget *, Cells> cells;
    // The box each control stands in, so that a button can be inserted next to an edit placed long
    // before it.
    QHash<QWidget *, QHBoxLayout *> cellOf;
    // Ends the container's running grid and returns its rows. The bare calls further down use it
    // to change the number of columns: after stack(TabSheet10) the next place() opens a new grid,
    // while without it the four-column values would go on in the one-column grid.
    auto stack = [&cells](QWidget *parent) {
        cells.remove(parent); // what follows goes below the container just stacked
        return rowsOf(parent);
    };
    // The column count is taken just when a grid is created and ignored afterwards, so a caller
    // adding to a running grid cannot reshape it. The reference points into the hash and must not
    // be kept across a call that inserts into it or removes from it.
    auto cellsOf = [&cells](QWidget *parent, int columns) -> Cells & {
        Cells &c = cells[parent];
        if (!c.grid) {
            c.grid = new QGridLayout;
            c.grid->setHorizontalSpacing(6);
            c.grid->setVerticalSpacing(2);
            rowsOf(parent)->addLayout(c.grid);
            c.columns = columns;
        }
        return c;
    };
    // Places one control either beside the previous one or in the next cell of the grid. A label
    // handed in stands for the caption and forces a cell of its own, even with an empty caption
    // text.
    auto cell = [&](QWidget *parent, const QString &caption, QWidget *control, int columns,
                    ui::Label *label = nullptr) {
        Cells &c = cellsOf(parent, columns);
        // A radio group is kept out of the shared cells: without a caption it still takes a cell
        // of its own, with a blank label in the caption column.
        const bool beside = !qobject_cast<ui::RadioGroup *>(control);
        // An uncaptioned control that comes first in a grid finds no previous cell and falls
        // through to a cell of its own, as DBMemo2 does. Beside a code of stretch 1, a description
        // gets stretch 2, so it takes about two thirds of the spare width.
        if (caption.isEmpty() && !label && c.last && beside) {
            // a description shares the room with its code; a box or a button keeps its size
            c.last->addWidget(control, qobject_cast<ui::DBText *>(control) ? 2 : 0);
            cellOf.insert(control, c.last);
            return;
        }
        // With three columns, the fifth captioned control has count 4: row 4 / 3 = 1 and column (4
        // % 3) * 2 = 2, so its caption goes to grid column 2 and its field to column 3.
        const int row = c.count / c.columns, column = (c.count % c.columns) * 2;
        ++c.count;
        // A label supplied by the caller is used as it is, so a member pointing at it keeps
        // pointing at the caption on screen.
        if (!label)
            label = new ui::Label(parent, {}, caption);
        // Besides keyboard focus, the buddy links a caption to its control: the stock group below
        // finds the caption of DBEdit10 through it.
        label->setBuddy(control);
        c.grid->addWidget(label, row, column, Qt::AlignRight | Qt::AlignVCenter);
        // Even a single control gets a box, because a description, a release check or a button may
        // join it later.
        c.last = new QHBoxLayout;
        c.last->setSpacing(3);
        c.last->addWidget(control, 1);
        cellOf.insert(control, c.last);
        c.grid->addLayout(c.last, row, column + 1);
        // The field columns share the spare width and the captions keep their own. The stretch is
        // set again for each cell, so a page that wants other proportions must set them after its
        // place() calls.
        c.grid->setColumnStretch(column + 1, 1);
    };
    // Creates the controls of a table in order and hands each one to cell(). Calling it again for
    // the same container continues the running grid, unless stack() or a helper built on it came
    // in between.
    auto place = [&](QWidget *parent, int columns, std::initializer_list<Bound> rows) {
        for (const Bound &b : rows) {
            // A skipped row does not advance the cell count, so the controls after it move up and
            // leave no gap.
            if ((b.only == Only::Unified && !unified) || (b.only == Only::Classic && unified))
                continue;
            const QString name = text(b.name), caption = text(b.caption), column = text(b.column);
            QWidget *control = nullptr;
            switch (b.kind) {
            case Kind::Edit:
                control = bind<ui::DBEdit>(parent, name, ds, column);
                control->setMinimumWidth(64); // a value of ten figures
                break;
            case Kind::Text: {
                auto *t = bind<ui::DBText>(parent, name, ds, column);
                // a description shows what its room holds; it never widens the form
                t->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                control = t;
                break;
            }
            case Kind::Check: {
                auto *c = bind<ui::DBCheckBox>(parent, name, ds, column);
                // The column holds 1 or 0, so the box is told which text stands for each state.
                c->setValueChecked(QStringLiteral("1"));
                c->setValueUnchecked(QStringLiteral("0"));
                control = c;
                break;
            }
            case Kind::Memo: {
                auto *m = bind<ui::DBMemo>(parent, name, ds, column);
                // The fixed height keeps a memo from taking the room that page controls and grids
                // are meant to fill.
                m->setFixedHeight(m->minimumSizeHint().height());
                control = m;
                break;
            }
            case Kind::Date:
                control = bind<ui::CxDBDateEdit>(parent, name, ds, column);
                break;
            case Kind::Lookup:
                control = bind<ui::DBLookupComboBox>(parent, name, ds, column);
                break;
            case Kind::Choice:
                control = bind<ui::CxDBRadioGroup>(parent, name, ds, column);
                break;
            case Kind::Plain:
                // No data source and no field: the form's own code has to fill and read this edit.
                control = new ui::Edit(parent, name);
                break;
            case Kind::List: // a pick-only list of the field's texts
                control = bind<ui::DBComboBox>(parent, name, ds, column);
                break;
            case Kind::Number: // a number of its own, bound to no column
                control = new ui::CalcEdit(parent, name);
                control->setMinimumWidth(64);
                break;
            }
            cell(parent, caption, control, columns);
        }
    };
    // A lookup button beside the edit it fills (by default the last control placed).
    auto button = [&](QWidget *parent, const char *name, const char *edit = nullptr) {
        auto *b = new ui::SpeedButton(parent, QString::fromLatin1(name), QStringLiteral("..."));
        b->setFixedWidth(24);
        // The search is limited to the given parent, so the edit must lie inside that container.
        // Without a name, or when it is not found, the target is null; cellOf has no box for it
        // and the button goes through cell() instead.
        QWidget *target = edit ? parent->findChild<QWidget *>(QString::fromLatin1(edit)) : nullptr;
        if (QHBoxLayout *box = cellOf.value(target)) {
            // Inserting right after the edit pushes a description already there to the right: the
            // box holding DBEdit20 and DBText6 becomes DBEdit20, b_STributaria, DBText6.
            box->insertWidget(box->indexOf(target) + 1, b);
            // The button is recorded as well, so the cell can later be found through it, as is
            // done with b_almoxarifado.
            cellOf.insert(b, box);
        } else {
            // The 1 matters just for a container without a running grid; otherwise the button
            // stands beside the last control placed.
            cell(parent, {}, b, 1);
        }
        return b;
    };
    // A container in its parent's rows, or beside the containers of a row (`beside`).
    auto put = [&](QWidget *parent, QWidget *child, QBoxLayout *beside) {
        // Stretch 1 is the starting share either way. Callers that want another proportion correct
        // it afterwards with setStretchFactor, as for Panel1 and GroupBox2.
        if (beside)
            beside->addWidget(child, 1);
        else
            stack(parent)->addWidget(child, 1);
    };
    // Opens a horizontal row in the parent and returns it for the containers that will stand in
    // it. As it goes through stack(), controls placed in the parent afterwards start a new grid
    // below that row.
    auto side = [&](QWidget *parent) {
        auto *row = new QHBoxLayout;
        row->setSpacing(4);
        stack(parent)->addLayout(row);
        return row;
    };
    auto pages = [&](QWidget *parent, const char *name, QBoxLayout *beside = nullptr) {
        auto *p = new ui::PageControl(parent, QString::fromLatin1(name));
        put(parent, p, beside);
        return p;
    };
    // The sheet belongs to its page control and is not put in a layout here. It gets its rows at
    // once, so controls and containers can be added to it straight away.
    auto page = [](ui::PageControl *control, const char *name, const char *caption) {
        auto *sheet = new ui::TabSheet(control, text(name), text(caption));
        rowsOf(sheet);
        return sheet;
    };
    auto group = [&](QWidget *parent, const char *name, const char *caption,
                     QBoxLayout *beside = nullptr) {
        auto *g = new ui::GroupBox(parent, text(name), text(caption));
        rowsOf(g);
        put(parent, g, beside);
        return g;
    };
    auto panel = [&](QWidget *parent, const char *name, QBoxLayout *beside = nullptr) {
        auto *p = new ui::Panel(parent, QString::fromLatin1(name));
        // Panels are nested for arrangement, so their margins are cleared; otherwise each level
        // would indent its contents a little further.
        rowsOf(p)->setContentsMargins(0, 0, 0, 0);
        put(parent, p, beside);
        return p;
    };
    using K = Kind;

    auto *body = new ui::Panel(this);
    body->setAlign(ui::Align::Client);
    QWidget *Panel1 = panel(body, "Panel1");
    rowsOf(body)->setStretchFactor(Panel1, 0); // the room left goes to the lower pages
    // Product code on the left and values on the right. The row is kept in a variable because the
    // values panel joins it after the whole code panel has been built.
    QBoxLayout *codigoValores = side(Panel1);
    QWidget *pnlCodigo = panel(Panel1, "pnlCodigo", codigoValores);
    place(pnlCodigo, 1,
          {{K::Edit, "DBEdit1", "Código Produto", "CODIGO_MATERIAL"},
           {K::Text, "DBTxtNomeMaterial", "Descrição", "NOME_MATERIAL"}});
    b_fornecedor = button(pnlCodigo, "b_fornecedor", "DBEdit1");
    // Three small panels share this row, each with a grid of its own. Because side() ended the
    // grid of pnlCodigo, the details memo placed after them goes below the row and not back beside
    // the description.
    QBoxLayout *codigoLinha = side(pnlCodigo);
    QWidget *pnlNotaSaida = panel(pnlCodigo, "pnlNotaSaida", codigoLinha);
    place(pnlNotaSaida, 1, {{K::Edit, "edtNotaRemessa", "Nota Remessa", "NOTA_REMESSA"}});
    button(pnlNotaSaida, "btnNotaRemessa", "edtNotaRemessa");
    QWidget *pnlFabricante = panel(pnlCodigo, "pnlFabricante", codigoLinha);
    place(pnlFabricante, 1, {{K::Plain, "Edit1", "Código Fabricante", nullptr}});
    QWidget *pnlAplicacaoDireta = panel(pnlCodigo, "pnlAplicacaoDireta", codigoLinha);
    place(pnlAplicacaoDireta, 1,
          {{K::Check, "cbTipoAplicacao", "Aplicação Direta", "APLICACAO_DIRETA"}});
    place(pnlCodigo, 1, {{K::Memo, "DBMemo1", "Detalhes", "DETALHES"}});

    QWidget *pnlValores = panel(Panel1, "pnlValores", codigoValores);
    // No stack() comes between this call and the next place() for the panel, so the two tables
    // fill one grid. The warehouse takes cell 0 and DBEdit19 becomes cell 1, on the same row,
    // which the CelaNaLinha below relies on.
    place(pnlValores, 2,
          {{K::Edit, "DBEdit11", "Almoxarifado", "CODIGO_ALMOXARIFADO"},
           {K::Text, "DBTxtNomeAlmoxarifado", nullptr, "NOME_ALMOXARIFADO"}});
    // The warehouse name is already in the cell, so the edit is named to get the button between
    // code and name.
    b_almoxarifado = button(pnlValores, "b_almoxarifado", "DBEdit11");
    place(pnlValores, 2,
          {{K::Edit, "DBEdit19", "Quantidade Caixas / Peças", "QUANTIDADE_CAIXA"},
           {K::Edit, "DBEdit13", "Quantidade Compra", "QUANTIDADE_CONVERSAO"},
           {K::Lookup, "DBLookupComboBox1", nullptr, "CODIGO_UNIDADE_MEDIDA"},
           {K::Edit, "DBTxtQdtEstoque", "Quantidade Estoque", "QUANTIDADE_UND"},
           {K::Text, "DBTxtUnidadeEstoque", nullptr, "DESC_UNIDADE_ENTRADA"},
           {K::Edit, "DBEdit3", "Valor Unitário", "VALOR_UNITARIO_ITEM"},
           {K::Edit, "DBEdit17", "Desconto", "VALOR_DESCONTO_ITEM"},
           {K::Edit, "DBEdit12", "%", "PERCENTUAL_DESCONTO_ITEM"},
           {K::Edit, "DBEdit14", "Valor Total", "VALOR_MERCADORIA"},
           {K::Edit, "DBEdit15", "Valor IPI", "VALOR_IPI"},
           {K::Edit, "DBEdit46", "Frete", "VALOR_FRETE"}});
    // The grid and the cell are taken from the maps while the panel's grid is still the running
    // one; after a stack(pnlValores) the entry would be gone. Hiding DBEdit19 then lets the
    // warehouse cell reach across to the right edge.
    new CelaNaLinha(pnlValores->findChild<QWidget *>(QStringLiteral("DBEdit19")),
                    cells[pnlValores].grid, cellOf.value(b_almoxarifado));
    {
        // The unit names read whole: room for the longest of the usual ones, the values panel
        // taking it from the code panel beside it.
        const QString unidadeLonga = QStringLiteral("QUILOGRAMA");
        auto *compra =
            pnlValores->findChild<ui::DBLookupComboBox *>(QStringLiteral("DBLookupComboBox1"));
        QStyleOptionComboBox opcao;
        opcao.initFrom(compra);
        const QFontMetrics medidas = compra->fontMetrics();
        // The style adds the frame and the arrow to the width of the text, so the result holds
        // under different styles and fonts. The control's own minimum wins when it is larger. The
        // explicit QWidget:: picks Qt's style() even if the control class declares something of
        // that name.
        compra->setMinimumWidth(std::max(
            compra->minimumSizeHint().width(),
            compra->QWidget::style()
                ->sizeFromContents(QStyle::CT_ComboBox, &opcao,
                                   {medidas.horizontalAdvance(unidadeLonga), medidas.height()},
                                   compra)
                .width()));
        auto *estoque = pnlValores->findChild<ui::DBText *>(QStringLiteral("DBTxtUnidadeEstoque"));
        // Total width less contents width is the frame and margin of the label, added so that the
        // measured text itself fits. This minimum is needed because place() gives descriptions a
        // policy that ignores their own size hint.
        estoque->setMinimumWidth(estoque->fontMetrics().horizontalAdvance(unidadeLonga) +
                                 estoque->width() - estoque->contentsRect().width());
        // A grain load in kilograms reads whole: five digits with the thousands mark and four
        // decimals.
        auto *quantidade = pnlValores->findChild<QLineEdit *>(QStringLiteral("DBEdit13"));
        QStyleOptionFrame moldura;
        moldura.initFrom(quantidade);
        const QFontMetrics digitos = quantidade->fontMetrics();
        // Nines serve as the sample digits, and the 8 pixels are spare room around them. The style
        // adds the edit's frame on top of that.
        quantidade->setMinimumWidth(
            quantidade->style()
                ->sizeFromContents(QStyle::CT_LineEdit, &moldura,
                                   {digitos.horizontalAdvance(QStringLiteral("99.999,9999")) + 8,
                                    digitos.height()},
                                   quantidade)
                .width());
    }
    // The row of code and values ended any earlier grid of Panel1, so these two fields form a new
    // one under it, side by side.
    place(Panel1, 2,
          {{K::Edit, "DBEditDespesasAcessorias", "Despesas Acessórias", "DESPESAS_ACESSORIAS"},
           {K::Edit, "DBEditDescontoNota", "Desconto Nota", "DESCONTO_NOTA"}});

    // The stock group is a narrow column beside the taxes.
    QBoxLayout *middle = side(body);
    QWidget *GroupBox2 = group(body, "GroupBox2", "Estoque", middle);
    // put() gave the group stretch 1; with 0 it stays at the width it needs and the taxes group
    // takes the rest of the row.
    middle->setStretchFactor(GroupBox2, 0);
    // One column, so each box has a line of its own. The last row exists just in the classic form,
    // together with the note added below.
    place(GroupBox2, 1,
          {{K::Edit, "DBEdit10", "Custo Médio Unitário", "VALOR_UNITARIO"},
           {K::Check, "cbIcms", "ICMS (-)", "CREDITA_ICMS"},
           {K::Check, "cbIpi", "IPI (-)", "CREDITA_IPI"},
           {K::Check, "cbPis", "PIS (-)", "CREDITA_PIS"},
           {K::Check, "cbCofins", "COFINS (-)", "CREDITA_COFINS"},
           {K::Check, "CBICMSST", "ICMS ST (+)", "CREDITA_ICMS_ST"},
           {K::Check, "cbxDifAliquota", "DIF (+)", "CREDITA_DIFERENCIAL_ALIQUOTA"},
           {K::Edit, "DBEdit9", "Outras Despesas", "VALOR_ACRESCIMO", Only::Classic}});
    if (!unified) {
        auto *nota = new ui::Label(GroupBox2, QStringLiteral("lblUsoModuloCustos"),
                                   QStringLiteral("(Para uso exclusivo do módulo de custos)"));
        nota->setWordWrap(true);
        // The note goes straight into the group's rows, under the grid, and takes its full width.
        rowsOf(GroupBox2)->addWidget(nota);
    }
    {
        // A head of cattle costs thousands: the unit cost reads whole with its seven decimals,
        // its caption in two lines so that the group keeps its width beside the taxes.
        auto *custo = GroupBox2->findChild<QLineEdit *>(QStringLiteral("DBEdit10"));
        // The caption has no name of its own, since cell() created it, so it is recognised by the
        // edit it is the buddy of.
        for (auto *rotulo : GroupBox2->findChildren<QLabel *>())
            if (rotulo->buddy() == custo) {
                rotulo->setWordWrap(true);
                rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                // The width of "Custo Médio " leaves no room for the third word, which wraps to a
                // second line; the height is therefore two line spacings plus a small margin. A
                // change of the caption text has to be matched here.
                rotulo->setFixedSize(
                    rotulo->fontMetrics().horizontalAdvance(QStringLiteral("Custo Médio ")) + 4,
                    2 * rotulo->fontMetrics().lineSpacing() + 2);
            }
        QStyleOptionFrame moldura;
        moldura.initFrom(custo);
        const QFontMetrics digitos = custo->fontMetrics();
        // The sample text has five digits before the comma and seven decimals. The minimum set
        // here replaces the 64 pixels that place() gives an ordinary edit.
        custo->setMinimumWidth(
            custo->style()
                ->sizeFromContents(QStyle::CT_LineEdit, &moldura,
                                   {digitos.horizontalAdvance(QStringLiteral("99.999,9999999")) + 6,
                                    digitos.height()},
                                   custo)
                .width());
    }
    // The group is as high as what it shows (dispoeEstoque).
    middle->setAlignment(GroupBox2, Qt::AlignTop);

    QWidget *GroupBox1 = group(body, "GroupBox1", "Tributação", middle);
    place(GroupBox1, 3,
          {{K::Edit, "DBEdit18", "CFOP", "CODIGO_NATUREZA_OPERACAO"},
           {K::Text, "DBText5", nullptr, "DESCRICAO_NATUREZA_OPERACAO"},
           {K::Text, "DBTxtCodigoNCM", "Código NCM", "CODIGO_NCM"},
           {K::Check, "cbNaoConsideraDesconto", "Não Considerar Desconto nos Impostos",
            "NAO_CONSIDERA_DESCONTO"}});
    button(GroupBox1, "b_cfop", "DBEdit18");
    {
        // The operation's name is long and the NCM eight figures: the CFOP's cell takes the room,
        // the box keeps only its caption's.
        QGridLayout *g = cells[GroupBox1].grid;
        // Three captioned cells fill grid columns 0 to 5, with fields in 1, 3 and 5. The CFOP
        // field now weighs 4 against 1 for the NCM, and the check box in column 5 takes no spare
        // width. It has to follow place(), which sets these stretches to 1.
        g->setColumnStretch(1, 4);
        g->setColumnStretch(5, 0);
        auto *ncm = GroupBox1->findChild<QWidget *>(QStringLiteral("DBTxtCodigoNCM"));
        ncm->setMinimumWidth(ncm->fontMetrics().horizontalAdvance(QStringLiteral("9999.99.99")));
    }
    // The tax pages go below the CFOP grid and take the height left in the group.
    PageControl4 = pages(GroupBox1, "PageControl4");

    QWidget *TabSheet10 = page(PageControl4, "TabSheet10", "ICMS");
    // The situation and its name on a row of their own (the usual names are long), the values
    // below in four columns: as many rows as before.
    place(TabSheet10, 1,
          {{K::Edit, "DBEdit20", "Sit. Tributária ICMS", "CODIGO_SITUACAO_TRIBUTARIA"},
           {K::Text, "DBText6", nullptr, "DESCRICAO_SITUACAO_TRIBUTARIA"}});
    // Closes the one-column grid, so that the values below can have four columns.
    stack(TabSheet10);
    // Traced with four columns: the first four edits fill row 0, the two release boxes stand
    // beside DBEdit44, and edtIcmsDiferido opens row 1. In the unified form
    // Edt_ValorIcmsDestacadoNfe is cell 7, the end of row 1; in the classic form three rows are
    // skipped, one of them a box, and it becomes cell 5.
    place(
        TabSheet10, 4,
        {{K::Edit, "DBEdit4", "Alíquota", "ICMS"},
         {K::Edit, "DBEdit16", "Aliquota Redução", "REDUCAO_ICMS"},
         {K::Edit, "DBEdit43", "Base Cálculo", "BASE_CALCULO_ICMS"},
         {K::Edit, "DBEdit44", "Valor Imposto", "VALOR_ICMS_NFE"},
         {K::Check, "chkLiberadoICMS", nullptr, "LIBERADO_VALOR_ICMS_NFE1"},
         {K::Check, "chkLiberadaBaseICMS", nullptr, "TRIBUTACAO_ALTERADA_MANUAL"},
         {K::Edit, "edtIcmsDiferido", "ICMS Diferido", "ICMS_DIFERIDO"},
         {K::Edit, "Edt_AliquotaDesoneracao", "Alíq. Desoneração", "ALIQUOTA_DESONERACAO",
          Only::Unified},
         {K::Edit, "Edt_ValorDesoneracao", "Valor Desoneração", "VALOR_DESONERACAO", Only::Unified},
         {K::Check, "chkLiberadaValorDesoneracao", nullptr, "LIBERA_VALOR_DESONERACAO1",
          Only::Unified},
         {K::Edit, "Edt_ValorIcmsDestacadoNfe", "ICMS Destacado Nota",
          "VALOR_ICMS_DESTACADO_NFE"}});
    button(TabSheet10, "b_STributaria", "DBEdit20");
    // The two groups below share this row, each starting with the same stretch.
    QBoxLayout *icmsGrupos = side(TabSheet10);
    QWidget *gbObservacoes = group(TabSheet10, "gbObservacoes", "Observações", icmsGrupos);
    place(
        gbObservacoes, 2,
        {{K::Check, "dbCheckImprimeObsLivros", "Imprime na OBS. dos Livros", "IMPRIME_OBS_LIVROS"},
         {K::Edit, "DBEditCSTOBS", "CST Nota", "IMPRIME_OBS_CST_ICMS_NOTA"},
         {K::Text, "DBText20ObsCst", nullptr, "DESC_CST_OBS_ICMS"},
         {K::Edit, "DBEditObsAliq", "Alíquota", "IMPRIME_OBS_ALIQUOTA_ICMS"},
         {K::Edit, "DBEditObsAliqRed", "Alíquota Redução", "IMPRIME_OBS_ALIQUOTA_REDUCAO"},
         {K::Edit, "DBEditObsBase", "Base Cálculo", "IMPRIME_OBS_BASE_CALCULO_ICMS"},
         {K::Edit, "DBEditObsValor", "Valor", "IMPRIME_OBS_VALOR_ICMS"}});
    button(gbObservacoes, "b_cst_obsicms", "DBEditCSTOBS");
    QWidget *gbDiferencial =
        group(TabSheet10, "gbDiferencialAliquota", "Diferencial de Alíquota", icmsGrupos);
    // The release box CKLIBERABASEDIF has no caption and must follow the base in the table, or it
    // would stand beside another field.
    place(gbDiferencial, 2,
          {{K::Edit, "DBEditBASEDIFERENCIAL", "Base Cálculo", "BASE_DIFERENCIAL_ALIQUOTA"},
           {K::Check, "CKLIBERABASEDIF", nullptr, "LIBERA_BASE_DIF_ALIQUOTA"},
           {K::Edit, "Edt_AliquotaEstadoOrigem", "Alíquota Origem", "ALIQUOTA_ESTADO_ORIGEM"},
           {K::Edit, "DBEdit37", "Aliq. ICMS Interno", "ALIQUOTA_ICMS_INTERNO"},
           {K::Edit, "DBEdit45", "Diferencial Aliquota", "DIFERENCIAL_ALIQUOTA"},
           {K::Edit, "Edt_ValorDiferencialAliquota", "Valor Dif. Alíquota",
            "VALOR_DIFERENCIAL_ALIQUOTA"}});

    TSICMSST = page(PageControl4, "TSICMSST", "ICMS ST");
    QBoxLayout *stGrupos = side(TSICMSST);
    QWidget *gbSemAproveitamento = group(TSICMSST, "GBSemAproveitamentoCreditoICMSST",
                                         "Sem Aproveitamento de Crédito", stGrupos);
    // The format combo is bound to its item column here; its list source, key and display fields
    // are set near the end of the method.
    place(gbSemAproveitamento, 2,
          {{K::Edit, "DbEdtBaseCalculoICMSSTRetido", "Base Cálculo", "BASE_CALCULO_ICMS_ST_RETIDO"},
           {K::Edit, "DbEdtAliquotaICMSSTRetido", "Alíquota", "ALIQUOTA_ICMS_ST_RETIDO"},
           {K::Edit, "DbEdtAliquotaRedICMSSTRetido", "Alíquota Redução",
            "ALIQUOTA_RED_ICMS_ST_RETIDO"},
           {K::Edit, "DbEdtValorSAproveitamentoICMSST", "Valor", "VALOR_ICMS_ST_RETIDO"},
           {K::Lookup, "DBLCBFormatoICMSST", "Formato", "FORMATO_ICMS_ST_RETIDO"}});
    QWidget *gbAproveitamento =
        group(TSICMSST, "GBAproveitamentoCreditoICMSST", "Aproveitamento de Crédito", stGrupos);
    place(
        gbAproveitamento, 2,
        {{K::Edit, "DbEdtBaseCalculoAproveitamentoICMSST", "Base Cálculo", "BASE_CALCULO_ICMS_ST"},
         {K::Edit, "DbEdtAliquotaAproveitamentoICMSST", "Alíquota", "ALIQUOTA_ICMS_ST"},
         {K::Edit, "DbEdtAliquotaRedAproveitamentoICMSST", "Alíquota Redução",
          "ALIQUOTA_REDUCAO_ICMS_ST"},
         {K::Edit, "DbEdtValorAproveitamentoICMSST", "Valor", "VALOR_ICMS_ST"}});

    QWidget *TabSheet12 = page(PageControl4, "TabSheet12", "IPI");
    // as on the ICMS page; the values take as many rows as before
    place(TabSheet12, 1,
          {{K::Edit, "DBEdit38", "Sit. Tributária", "SITUACAO_TRIBUTARIA_IPI"},
           {K::Text, "DBText13", nullptr, "DESCRICAO_SITUACAO_IPI"}});
    stack(TabSheet12);
    place(TabSheet12, 3,
          {{K::Edit, "DBEdit5", "Alíquota", "IPI"},
           {K::Edit, "DBEdit47", "Base Cálculo", "BASE_CALCULO_IPI"},
           {K::Edit, "DBEdit48", "Valor Imposto", "VALOR_IPI_NFE"},
           {K::Check, "chkLiberadoIPI", nullptr, "LIBERADO_VALOR_IPI_NFE1"}});
    // The edit is named because it was placed before the values; without the name the button would
    // join the last value cell.
    button(TabSheet12, "SpeedButton11", "DBEdit38");

    QWidget *TabSheet13 = page(PageControl4, "TabSheet13", "PIS/COFINS");
    // The codes and their names in two columns (a third leaves a name a few letters beside its
    // code and button), the values below in three, in as many rows as before: the short editor
    // has no room for a taller page.
    place(TabSheet13, 2,
          {{K::Edit, "DBEdit49", "Base de Crédito", "CODIGO_BASE_CREDITO"},
           {K::Text, "DBText14", nullptr, "DESCRICAO_BASE_CREDITO"},
           {K::Edit, "DBEdit50", "Tipo de Crédito", "CODIGO_TIPO_CREDITO"},
           {K::Text, "DBText15", nullptr, "DESCRICAO_TIPO_CREDITO"},
           {K::Edit, "DBEdit51", "Situação Tributária", "SITUACAO_TRIBUTARIA_PIS"},
           {K::Text, "DBText16", nullptr, "descricao_situacao_pis_cofins"},
           {K::Edit, "DBEdit52", "Base Cálculo Pis", "BASE_CALCULO_PIS"}});
    // Ends the two-column grid of codes, so the remaining values start a new one of three columns.
    stack(TabSheet13);
    place(TabSheet13, 3,
          {{K::Edit, "Edt_BaseCalculoCofins", "Base Cálculo COFINS", "BASE_CALCULO_COFINS"},
           {K::Edit, "DBEdit53", "Alíquota PIS", "ALIQUOTA_PERCENTUAL_PIS"},
           {K::Edit, "DBEdit54", "Alíquota COFINS", "ALIQUOTA_PERCENTUAL_COFINS"},
           {K::Edit, "DBEdit55", "Crédito Presumido", "CREDITO_PRESUMIDO_PIS_COFINS"},
           {K::Edit, "DBEdit56", "Valor PIS", "VALOR_PIS_NFE"},
           {K::Check, "chkLiberadoPIS", nullptr, "LIBERADO_VALOR_PIS_NFE1"},
           {K::Edit, "DBEdit57", "Valor COFINS", "VALOR_COFINS_NFE"},
           {K::Check, "chkLiberadoCOFINS", nullptr, "LIBERADO_VALOR_COFINS_NFE1"}});
    button(TabSheet13, "b_base_credito", "DBEdit49");
    button(TabSheet13, "b_tipo_credito", "DBEdit50");
    button(TabSheet13, "b_sit_pis_cofins", "DBEdit51");

    QWidget *TabSheet14 = page(PageControl4, "TabSheet14", "ISS");
    place(TabSheet14, 3,
          {{K::Edit, "DBEdit58", "Base de Cálculo", "BASE_CALCULO_ISS"},
           {K::Edit, "DBEdit59", "Alíquota ISS", "ALIQUOTA_ISS"},
           {K::Edit, "DBEdit60", "Valor ISS", "VALOR_ISS"},
           {K::Check, "chkLiberadoISS", nullptr, "LIBERADO_VALOR_ISS1"}});

    QWidget *TabIVA = page(PageControl4, "TabIVA", "IVA");
    // as on the ICMS page, whose situations the rubro shares
    // in the order the user goes through them: rubro, inciso, casilla, base, rate, value
    place(TabIVA, 1,
          {{K::Edit, "DBEditRubro", "Rubro", "CODIGO_SITUACAO_TRIBUTARIA"},
           {K::Text, "DBText20", nullptr, "DESCRICAO_SITUACAO_TRIBUTARIA"}});
    button(TabIVA, "B_Rubro", "DBEditRubro");
    stack(TabIVA);
    place(TabIVA, 2,
          {{K::Edit, "DBEditInciso", "Inciso", "IVA_INCISO"},
           {K::Edit, "DBEditCasilla", "Casilla", "IVA_CAIXA"}});
    stack(TabIVA);
    // Base, rate and value are the same item columns as on the ICMS page, in DBEdit43, DBEdit4 and
    // DBEdit44. The two pages show one set of data, so a change to a column affects both.
    place(TabIVA, 3,
          {{K::Edit, "DBEditBaseIVA", "Base Cálculo", "BASE_CALCULO_ICMS"},
           {K::Edit, "DBEditAliquotaIVA", "Alíquota", "ICMS"},
           {K::Edit, "DBEditImpostoIVA", "Valor Imposto", "VALOR_ICMS_NFE"}});

    QWidget *tbDifal = page(PageControl4, "tbDifal", "DIFAL");
    place(
        tbDifal, 3,
        {{K::Edit, "edtDifaBaseCalcUFTermino", "Base Calc. UF Término", "DIFAL_BASE_ICMS_DESTINO"},
         {K::Edit, "edtDifaAliquotaUFDestino", "Alíquota UF Término",
          "DIFAL_ALIQUOTA_ICMS_DESTINO"},
         {K::Edit, "edtAliquotaReducaoUfDest", "Alíq. Redução UF Término",
          "DIFAL_ALIQUOTA_REDUCAO_DESTINO"},
         {K::Edit, "edtDifaPercentualPartilha", "Percentual Partilha", "DIFAL_PERCENTUAL_PARTILHA"},
         {K::Edit, "edtDifaAliquotaInterEstadual", "Alíquota InterEstadual",
          "DIFAL_ALIQUOTA_INTERESTADUAL"},
         {K::Edit, "edtDifaValorICMSInicio", "Valor ICMS Início", "DIFAL_VALOR_ICMS_INICIO"},
         {K::Edit, "edtDifaValorICMSDestino", "Valor ICMS Término", "DIFAL_VALOR_ICMS_DESTINO"},
         {K::Edit, "edtDifaPercentualPobreza", "% Combate Pobreza", "DIFAL_PERCENTUAL_POBREZA"},
         {K::Edit, "edtDifaValorCombatePobreza", "Valor Combate Pobreza",
          "DIFAL_VALOR_COMBATE_POBREZA"}});
    QBoxLayout *difalBotoes = side(tbDifal);
    // The stretch comes before the button and pushes it to the right edge.
    difalBotoes->addStretch(1);
    difalBotoes->addWidget(new ui::SpeedButton(tbDifal, QStringLiteral("btnCalculoDifal"),
                                               QStringLiteral("Calcular")));

    QWidget *tbPrevidencia = page(PageControl4, "tbPrevidencia", "Previdência");
    place(tbPrevidencia, 1,
          {{K::Check, "chkPossuiContribuicao", "Possui Retenção da Contribuição Previdenciária",
            "PREV_POSSUI_CONTRIBUICAO"}});
    // The two codes on the left, the total on the right, the two withholdings below.
    QBoxLayout *prevTopo = side(tbPrevidencia);
    QWidget *pnlPrevClient = panel(tbPrevidencia, "pnlPrevClient", prevTopo);
    place(pnlPrevClient, 1,
          {{K::Edit, "edtTipoImposto", "Tipo Imposto", "CODIGO_TIPO_IMPOSTO"},
           {K::Text, "txtTipoImposto", nullptr, "DESCRICAO_TIPO_IMPOSTO"},
           {K::Edit, "edtTipoServico", "Tipo Serviço", "CODIGO_TIPO_SERVICO"},
           {K::Text, "txtTipoServico", nullptr, "DESCRICAO_TIPO_SERVICO"}});
    btnTipoImposto = button(pnlPrevClient, "btnTipoImposto", "edtTipoImposto");
    btnTipoServico = button(pnlPrevClient, "btnTipoServico", "edtTipoServico");
    QWidget *pnlTotalPrev = panel(tbPrevidencia, "pnlTotalPrev", prevTopo);
    // The total panel keeps the stretch of 1 it got from put(), so the spare width is shared 4 to
    // 1 in favour of the codes.
    prevTopo->setStretchFactor(pnlPrevClient, 4);
    place(pnlTotalPrev, 1,
          {{K::Edit, "edtTotalGeralPrevidencia", "Total Retenção", "PREV_TOTAL_GERAL"}});
    // "Detalhes": a link beside the amount not withheld, which opens the proceedings.
    auto detalhes = [&](QWidget *parent, const char *name) {
        auto *l = new ui::Label(parent, QString::fromLatin1(name), QStringLiteral("Detalhes"));
        l->setCursor(Qt::PointingHandCursor);
        QFont fonte = l->font();
        fonte.setUnderline(true);
        l->setFont(fonte);
        l->setFontColor(ui::clBlue);
        // The empty caption makes the link join the last cell of the page, so this helper has to
        // be called right after the place() that ends with the amount it belongs to.
        cell(parent, {}, l, 3);
        return l;
    };
    ui::PageControl *pgctrlPrevidRetencoes = pages(tbPrevidencia, "pgctrlPrevidRetencoes");
    QWidget *tbPrincipal = page(pgctrlPrevidRetencoes, "tbPrincipal", "Retenção Principal");
    place(tbPrincipal, 3,
          {{K::Edit, "edtPrevBaseCalculo", "Base Retenção", "PREV_BASE_CALCULO"},
           {K::Edit, "edtPrincipalAliq", nullptr, "PREV_ALIQUOTA"},
           {K::Edit, "edtPrincipalRetApurada", "Retenção Apurada (+)", "PREV_RETENCAO_PRINCIPAL"},
           {K::Check, "chkLiberaRetencaoPrincipal", nullptr, "LIBERA_RETENCAO_PRINCIPAL"},
           {K::Edit, "edtPrincipalSub", "Ret. Subcontratados (-)", "PREV_RETENCAO_SUBCONTRATADO"},
           {K::Edit, "edtPrincipalRetido", "Não Retidos por Processos (-)",
            "PREV_VALOR_PROCESSO_PRINCIPAL"}});
    lblPrevProcessoPrincipal = detalhes(tbPrincipal, "lblPrevProcessoPrincipal");
    // A call of its own, because the link had to be added first. The grid goes on: four captioned
    // cells are in place, so the total is cell 4, in row 1.
    place(tbPrincipal, 3, {{K::Edit, "edtPrincipalTotal", "TOTAL   = ", "PREV_TOTAL_PRINCIPAL"}});
    QWidget *tbAdicional = page(pgctrlPrevidRetencoes, "tbAdicional", "Retenção Adicional");
    place(tbAdicional, 3,
          {{K::Edit, "edt15Anos", "15 anos", "PREV_BASE_15_ANOS"},
           {K::Edit, "edtAliq15Anos", nullptr, "PREV_ALIQUOTA_15_ANOS"},
           {K::Edit, "edt20anos", "20 anos", "PREV_BASE_20_ANOS"},
           {K::Edit, "edtAliq20Anos", nullptr, "PREV_ALIQUOTA_20_ANOS"},
           {K::Edit, "edt25Anos", "25 anos", "PREV_BASE_25_ANOS"},
           {K::Edit, "edtAliq25Anos", nullptr, "PREV_ALIQUOTA_25_ANOS"},
           {K::Edit, "edtAdicionalApurada", "Retenção Apurada (+)", "PREV_RETENCAO_ADICIONAL"},
           {K::Check, "chkLiberaRetencaoAdicional", nullptr, "LIBERA_RETENCAO_ADICIONAL"},
           {K::Edit, "edtValorProcessoAdicional", "Não Retido por Processo (-)",
            "PREV_VALOR_PROCESSO_ADICIONAL"}});
    lblPrevProcessoAdicional = detalhes(tbAdicional, "lblPrevProcessoAdicional");
    place(tbAdicional, 3, {{K::Edit, "edtAdicionalTotal", "TOTAL    =", "PREV_TOTAL_ADICIONAL"}});
    // The codes, the bases and the subcontractors' amount are the page's typed edits.
    for (const char *typed : {"edtTipoImposto", "edtTipoServico", "edtPrevBaseCalculo",
                              "edtPrincipalSub", "edt15Anos", "edt20anos", "edt25Anos"})
        findChild<ui::DBEdit *>(QString::fromLatin1(typed))->setTag(1);

    // The lower pages.
    PageControl1 = pages(body, "PageControl1");
    // The blank below the taxes while no lower page shows (AjustaForm gives it the room).
    rowsOf(body)->addStretch(0);
    // The lower pages whose pointers are kept as members can be reached directly; the asset page,
    // TabSheet1, has to be found by name.
    TabSheet2 = page(PageControl1, "TabSheet2", "Distribuição Financeira");
    panel(TabSheet2, "Panel5"); // the table filter of the distribution lines
    TabLoteValidade = page(PageControl1, "TabLoteValidade", "Lote Validade");
    DBGrid2 = new ui::DBGrid(TabLoteValidade, QStringLiteral("DBGrid2"));
    DBGrid2->setDataSource(findChild<db::DataSource *>(QStringLiteral("DS_LoteValidade")));
    // Column order, titles, widths in pixels and whether the user may type. The batch number and
    // the product's code and description are shown for reference; the unit, quantity, dates and
    // the rest can be edited.
    const struct
    {
        const char *field, *title;
        int width;
        bool readOnly;
    } lotes[] = {
        {"ID_LOTE_VALIDADE", "Nº Lote", 60, true},
        {"CODIGO_PRODUTO", "Código", 60, true},
        {"DESCRICAO", "Produto", 180, true},
        {"DESCRICAO_UNIDADE_MEDIDA", "Unidade", 100, false},
        {"QUANTIDADE", "Qtde", 90, false},
        {"DATA_VALIDADE", "Validade", 80, false},
        {"NUMERO_LOTE_FABRICA", "N° Lote Fábrica", 100, false},
        {"DOCUMENTO", "At./Cert.", 80, false},
        {"REFERENCIA", "Pureza", 70, false},
        {"REFERENCIA2", "Germinação", 80, false},
    };
    // The titles are read as UTF-8 because of signs such as º and °, while the field names are
    // plain ASCII.
    for (const auto &l : lotes)
        DBGrid2->addColumn(QString::fromLatin1(l.field), QString::fromUtf8(l.title), l.width)
            ->setReadOnly(l.readOnly);
    // Stretch 1 gives the grid the spare height and also marks the page as one that grows, so the
    // closing loop adds no blank at its foot.
    rowsOf(TabLoteValidade)->addWidget(DBGrid2, 1);
    QBoxLayout *loteBotoes = side(TabLoteValidade);
    b_AdicionaLote = new ui::SpeedButton(TabLoteValidade, QStringLiteral("b_AdicionaLote"),
                                         QStringLiteral("Adiciona"));
    b_ModificaLote = new ui::SpeedButton(TabLoteValidade, QStringLiteral("b_ModificaLote"),
                                         QStringLiteral("Modifica"));
    b_ExcluiLote = new ui::SpeedButton(TabLoteValidade, QStringLiteral("b_ExcluiLote"),
                                       QStringLiteral("Exclui"));
    for (ui::SpeedButton *b : {b_AdicionaLote, b_ModificaLote, b_ExcluiLote}) {
        // The buttons start disabled, and nothing in this method enables them.
        b->setEnabled(false);
        loteBotoes->addWidget(b);
    }
    loteBotoes->addStretch(1);
    // The total comes from DS_TotalLote and not from the item row, so it is bound here directly
    // instead of through place(). The unit placed next has no caption and joins this cell.
    cell(TabLoteValidade, QStringLiteral("Total do Lote"),
         bind<ui::DBText>(TabLoteValidade, QStringLiteral("DBTxtTotalLote"),
                          findChild<db::DataSource *>(QStringLiteral("DS_TotalLote")),
                          QStringLiteral("QUANTIDADE")),
         3);
    place(TabLoteValidade, 3, {{K::Text, "DBTxtUnidadeLote", nullptr, "CODIGO_UNIDADE_MEDIDA"}});

    QWidget *TabSheet1 = page(PageControl1, "TabSheet1", "Patrimônio");
    // Both codes carry the same caption but are bound to different columns: CODIGO_BEM_INICIAL in
    // the first, CODIGO_BEM in the second.
    place(TabSheet1, 3,
          {{K::Edit, "DBEdit34", "Código do Bem", "CODIGO_BEM_INICIAL"},
           {K::Edit, "DBEdit29", "Código do Bem", "CODIGO_BEM"}});
    // Added before the rest of the page, yet the grid simply goes on: DBEdit21 becomes its third
    // cell and completes the first row.
    SpeedButton8 = button(TabSheet1, "SpeedButton8", "DBEdit29");
    place(TabSheet1, 3,
          {{K::Edit, "DBEdit21", "Descrição", "DESCRICAO_BEM"},
           {K::Edit, "DBEdit22", "Categoria do Bem", "ID_CATEGORIA_BEM"},
           {K::Text, "DBTxtCategoriaBem", nullptr, "DESC_CATEGORIA"},
           {K::Check, "DBChkCalcularDepreciacao", nullptr, "CALCULAR_DEPRECIACAO"},
           {K::Edit, "DBEdit25", "Marca", "CODIGO_MARCA_BEM"},
           {K::Text, "DBTxtMarcaBem", nullptr, "DESC_MARCA_BEM"},
           {K::Edit, "DBEdit24", "Modelo", "CODIGO_MODELO_BEM"},
           {K::Text, "DBTxtModeloBem", nullptr, "DESC_MODELO_BEM"},
           {K::Edit, "DBEdit30", "Valor Base Depreciação", "VALOR_BASE_DEPRECIACAO_BEM"}});
    button(TabSheet1, "SpeedButton3", "DBEdit22");
    button(TabSheet1, "B_Marca", "DBEdit25");
    button(TabSheet1, "SpeedButton4", "DBEdit24");
    ui::PageControl *pcPatrimonio = pages(TabSheet1, "pcPatrimonio");
    page(pcPatrimonio, "TabSheet7", "Série e Placa (Registro)");
    QWidget *tsDepreciacao = page(pcPatrimonio, "tsDepreciacao", "Depreciação");
    place(tsDepreciacao, 3,
          {{K::Edit, "DBEdit31", "Taxa Anual", "TAXA_DEPRECIACAO_BEM"},
           {K::Edit, "DBEdit27", "Vida Útil", "VIDA_UTIL_BEM"},
           {K::Edit, "DBEdit32", "Acumulada", "VALOR_DEPRECIACAO_ACUMULADA"}});
    QWidget *tsCiap = page(pcPatrimonio, "tsCiap", "CIAP");
    // The CIAP panel above the instalments' grid, which takes the room left.
    auto *pnlCiap = new ui::Panel(tsCiap, QStringLiteral("pnlCiap"));
    rowsOf(pnlCiap)->setContentsMargins(0, 0, 0, 0);
    // Added by hand and not through panel(), whose stretch of 1 would make it compete with the
    // instalments' grid for height.
    rowsOf(tsCiap)->addWidget(pnlCiap);
    place(pnlCiap, 3,
          {{K::Check, "cbGerarCIAP", "Gerar CIAP", "GERAR_CIAP_BEM"},
           {K::Edit, "DBValorCredito", "Valor ICMS Unitário", "VALOR_BASE_CIAP_BEM"},
           {K::List, "cbNumeroParcela", "Número Parcela(s)", "NUMERO_PARCELA_CIAP_BEM"},
           {K::Number, "edtValorParcela", "Valor Parcela", nullptr},
           {K::Edit, "dbeValorOriginalCiap", "Valor Original CIAP", "VALOR_ORIGINAL_CIAP_BEM"},
           {K::Text, "DBText19", "Valor Base", "VALOR_BASE_DEPRECIACAO_BEM"}});
    // With an empty caption the button stands beside DBText19, the last control of the table.
    cell(pnlCiap, {},
         new ui::SpeedButton(pnlCiap, QStringLiteral("bGerarParcelas"),
                             QStringLiteral("Gerar Parcelas")),
         3);
    // No member is set for this view here, so code that needs it has to find it by the name
    // cxgCiap.
    rowsOf(tsCiap)->addWidget(new ui::GridTableView(tsCiap, QStringLiteral("cxgCiap")), 1);
    QWidget *tsLocalizacao = page(pcPatrimonio, "tsLocalizacao", "Localização");
    ui::PageControl *pcLocalizacao = pages(tsLocalizacao, "pcLocalizacao");
    QWidget *tsGeral = page(pcLocalizacao, "tsGeral", "Geral");
    place(tsGeral, 4,
          {{K::Edit, "DBEdit23", "Objeto Custo", "CODIGO_OBJETO_CUSTO_BEM"},
           {K::Text, "DBTxtObjetoCustoBem", nullptr, "DESC_OBJETO_CUSTO"},
           {K::Edit, "DBEdit28", "Local", "ID_LOCAL_BEM"},
           {K::Text, "DBTxtLocalBem", nullptr, "DESC_LOCAL"},
           {K::Edit, "DBEdit33", "Responsável", "RESPONSAVEL_BEM"},
           {K::Memo, "DBMemo3", "Observações", "OBSERVACAO_LOCAL_BEM"}});
    button(tsGeral, "SpeedButton7", "DBEdit23");
    button(tsGeral, "SpeedButton5", "DBEdit28");
    button(tsGeral, "SpeedButton6", "DBEdit33");
    // No control is placed on this page here; the member gives other code of the editor access to
    // it.
    tsObjetoCusto = page(pcLocalizacao, "tsObjetoCusto", "Objeto Custo");
    QWidget *tsComplemento = page(pcPatrimonio, "tsComplemento", "Complemento");
    place(tsComplemento, 1, {{K::Memo, "DBMemo2", nullptr, "COMPLEMENTO_BEM"}});
    QWidget *tsAgregado = page(pcPatrimonio, "tsAgregado", "Agregado");
    place(tsAgregado, 2,
          {{K::Edit, "DBEdit35", "Bem a ser Agregado", "CODIGO_AGREGADO"},
           {K::Text, "DBTxtAgregado", nullptr, "DESC_AGREGADO"}});
    button(tsAgregado, "SpeedButton9", "DBEdit35");

    TS_Importacao = page(PageControl1, "TS_Importacao", "Importação");
    PageControl2 = pages(TS_Importacao, "PageControl2");
    TabSheet3 = page(PageControl2, "TabSheet3", "Declaração de Importação");
    // The radio group has no caption but is the exception in cell(): it takes a cell of its own,
    // so the DI number starts the second cell.
    place(TabSheet3, 2,
          {{K::Choice, "cxDBRadioGroup2", nullptr, "TIPO_DI"},
           {K::Edit, "DBEdit62", "Número DI", "NUMERO_DI"},
           {K::Edit, "DBEditAtoConcessorio", "Ato Concessório Drawback", "NUMERO_ACDRAW"},
           {K::Date, "cxDBDateEdit1", "Data Registro DI", "DATA_REGISTRO_DI"},
           {K::Edit, "DBEdtExportador", "Exportador", "CODIGO_FORNECEDOR_EXPORTADOR"},
           {K::Text, "DBTxtExportador", nullptr, "RAZAO_FORNECEDOR_EXPORTADOR"},
           {K::Edit, "DBEdit66", "UF Desembaraço", "UF_DESEMBARACO"},
           {K::Text, "DBTxtUFDesembaraco", nullptr, "UF_DESEMBARACO_DESCRICAO"},
           {K::Edit, "DBEdit67", "Local Desembaraço", "LOCAL_DESEMBARACO"},
           {K::Date, "cxDBDateEdit2", "Data Desembaraço", "DATA_DESEMBARACO"}});
    B_exportador = button(TabSheet3, "B_exportador", "DBEdtExportador");
    B_UF_Desembaracao = button(TabSheet3, "B_UF_Desembaracao", "DBEdit66");
    TabSheet11 = page(PageControl2, "TabSheet11", "Valores");
    place(TabSheet11, 3,
          {{K::Edit, "DBEdit26", "Base Cálculo Imposto", "BASE_CALCULO_IMPORTACAO"},
           {K::Edit, "DBEdit36", "Despesas Aduaneiras", "DESPESAS_ADUANEIRAS"},
           {K::Edit, "DBEditValorImpostoImportacao", "Valor Imposto Importação",
            "VALOR_IMPOSTO_IMPORTACAO"},
           {K::Edit, "DBEdit64", "Valor IOF", "IOF"}});
    QWidget *tsIntermediador = page(PageControl2, "tsIntermediador", "Intermediador");
    place(tsIntermediador, 2,
          {{K::Choice, "rgViaTransporteIntermediador", "Via Transporte Intermediador",
            "TPVIA_TRANSPORTE_INTERMEDIARIO"},
           {K::Edit, "DBEditValorAdicionalRenov", "Valor Adicional Renovação M. Mercante",
            "IMPORT_VALOR_ADICIONAL_RENOV"}});
    // Built by hand because its title belongs to the group itself, which place() has no way to
    // pass on.
    auto *tipoIntermediador =
        new ui::DBRadioGroup(tsIntermediador, QStringLiteral("rgTipoIntermediador"),
                             QStringLiteral("Tipo Intermediador"));
    tipoIntermediador->setDataSource(ds);
    tipoIntermediador->setDataField(QStringLiteral("IMPORT_TIPO_INTERMEDIADOR"));
    rgTipoIntermediador = tipoIntermediador;
    rgTipoIntermediador->setItems({QStringLiteral("Importação por conta própria"),
                                   QStringLiteral("Importação por conta e ordem"),
                                   QStringLiteral("Importação por encomenda")});
    // Values and items are matched by position: choosing the second text stores 2. The two lists
    // must keep the same length and order.
    rgTipoIntermediador->setValues({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    rgTipoIntermediador->setColumns(3);
    cell(tsIntermediador, {}, rgTipoIntermediador, 2);
    lbIntermediador = new ui::Label(tsIntermediador, QStringLiteral("lbIntermediador"),
                                    QStringLiteral("Intermediador"));
    // Passing lbIntermediador makes this a captioned cell although the caption text is empty, and
    // keeps the label within reach of other code through its member.
    cell(tsIntermediador, {},
         bind<ui::DBEdit>(tsIntermediador, QStringLiteral("DBIntermediador"), ds,
                          QStringLiteral("IMPORT_ID_ENTIDADE_INTER")),
         2, lbIntermediador);
    // No edit is named, so the button joins the last control placed, which is DBIntermediador. It
    // must therefore come before the name label, which would otherwise stand between the two.
    b_Intermediador = button(tsIntermediador, "b_Intermediador");
    place(tsIntermediador, 2, {{K::Text, "DBTxtIntermediador", nullptr, "NOME_INTERMEDIADOR"}});
    page(PageControl2, "tsAdicao", "Adição");

    auto *tipoDi = findChild<ui::DBRadioGroup *>(QStringLiteral("cxDBRadioGroup2"));
    tipoDi->setItems({QStringLiteral("Declaração de Importação"),
                      QStringLiteral("Declaração Simplificada de Importação")});
    // The first text stores 0 and the second 1; the order of the items has to follow these values.
    tipoDi->setValues({QStringLiteral("0"), QStringLiteral("1")});
    tipoDi->setColumns(2);
    auto *via = findChild<ui::DBRadioGroup *>(QStringLiteral("rgViaTransporteIntermediador"));
    QStringList vias, codigos;
    // The codes are the positions counted from 1, so "Marítima" stores 1 and "Por reboque" 13. A
    // new entry belongs at the end: one inserted earlier would shift the code of each entry after
    // it and change the meaning of stored values.
    int codigo = 1;
    for (const char *v : {"Marítima", "Fluvial", "Lacustre", "Aérea", "Postar", "Ferroviária",
                          "Rodoviária", "Conduto / Rede Transmissão", "Meios Próprios",
                          "Entrada / Saída Ficta", "Courier", "Em mãos", "Por reboque"}) {
        vias << QString::fromUtf8(v);
        codigos << QString::number(codigo++);
    }
    via->setItems(vias);
    via->setValues(codigos);
    via->setColumns(4);

    // A page's or a group's rows stay at its top; what grows is a page control or a grid.
    QList<QWidget *> containers;
    // This pass has to come after the whole form is built: a row added to a container later would
    // land below the blank put at its foot.
    for (ui::TabSheet *sheet : findChildren<ui::TabSheet *>())
        containers << sheet;
    // Radio groups are left out, since they can turn up in this search as group boxes but are not
    // containers filled through rowsOf().
    for (ui::GroupBox *box : findChildren<ui::GroupBox *>())
        if (!qobject_cast<ui::RadioGroup *>(box))
            containers << box;
    for (QWidget *container : containers) {
        QVBoxLayout *rows = rowsOf(container);
        bool grows = false;
        // Grids are added with stretch 0 and containers from put() with 1. The ISS page holds just
        // a grid, so it gets the blank; GroupBox1 holds PageControl4 with stretch 1, so it does
        // not.
        for (int i = 0; i < rows->count(); ++i)
            grows = grows || rows->stretch(i) > 0;
        if (!grows)
            rows->addStretch(1);
    }

    // The controls the header and the other forms reach by name.
    auto edit = [this](const char *name) {
        // Yields null for a name that was not placed or belongs to another control class. None of
        // the names looked up below is limited to one generation, so the result does not depend on
        // m_generation.
        return findChild<ui::DBEdit *>(QString::fromLatin1(name));
    };
    auto label = [this](const char *name) {
        return findChild<ui::DBText *>(QString::fromLatin1(name));
    };
    DBEdit1 = edit("DBEdit1");
    DBEdit11 = edit("DBEdit11");
    DBEdit12 = edit("DBEdit12");
    DBEdit17 = edit("DBEdit17");
    DBEdit13 = edit("DBEdit13");
    DBEdit16 = edit("DBEdit16");
    DBEdit18 = edit("DBEdit18");
    DBEdit29 = edit("DBEdit29");
    DBEdit37 = edit("DBEdit37");
    DBIntermediador = edit("DBIntermediador");
    edtNotaRemessa = edit("edtNotaRemessa");
    DbEdtBaseCalculoAproveitamentoICMSST = edit("DbEdtBaseCalculoAproveitamentoICMSST");
    DbEdtAliquotaAproveitamentoICMSST = edit("DbEdtAliquotaAproveitamentoICMSST");
    DbEdtValorAproveitamentoICMSST = edit("DbEdtValorAproveitamentoICMSST");
    DBLCBFormatoICMSST = findChild<ui::DBLookupComboBox *>(QStringLiteral("DBLCBFormatoICMSST"));
    // The combo stores CODIGO in the item row and shows DESCRICAO. Its query returns a first row
    // with a null code and an empty text, which puts an empty choice at the top of the list.
    DBLCBFormatoICMSST->setListSource(
        findChild<db::DataSource *>(QStringLiteral("DS_FormatoICMSSTRetido")));
    DBLCBFormatoICMSST->setKeyField(QStringLiteral("CODIGO"));
    DBLCBFormatoICMSST->setListField(QStringLiteral("DESCRICAO"));
    DBTxtIntermediador = label("DBTxtIntermediador");
    Edit1 = findChild<ui::Edit *>(QStringLiteral("Edit1"));
    DBText14 = label("DBText14");
    DBText15 = label("DBText15");
    DBEdit4 = edit("DBEdit4");
    DBEdit44 = edit("DBEdit44");
    DBEdit5 = edit("DBEdit5");
    DBEdit48 = edit("DBEdit48");
    DBEdit53 = edit("DBEdit53");
    DBEdit54 = edit("DBEdit54");
    DBEdit56 = edit("DBEdit56");
    DBEdit57 = edit("DBEdit57");
    // Uses the pointer already found while the choices were being filled in.
    cxDBRadioGroup2 = tipoDi;
    DBEdit62 = edit("DBEdit62");
    cxDBDateEdit1 = findChild<ui::DBDateEdit *>(QStringLiteral("cxDBDateEdit1"));
    DBEdtExportador = edit("DBEdtExportador");
    DBEdit66 = edit("DBEdit66");
    DBEdit67 = edit("DBEdit67");
    cxDBDateEdit2 = findChild<ui::DBDateEdit *>(QStringLiteral("cxDBDateEdit2"));
    DBEdit26 = edit("DBEdit26");
    DBEdit36 = edit("DBEdit36");
    DBEdit64 = edit("DBEdit64");

    cbGerarCIAP = findChild<ui::DBCheckBox *>(QStringLiteral("cbGerarCIAP"));
    chkPossuiContribuicao = findChild<ui::DBCheckBox *>(QStringLiteral("chkPossuiContribuicao"));
}

// Adjusts the group's height and the look of the stock quantity to the current state of the form.
// It measures what is visible at that moment, so it has to run again after credit boxes are shown
// or hidden, or after vCalculaQtdeEstoque changes.
void ItemEditor::dispoeEstoque()
{
    // The stock group keeps the height of what it shows: without the credit boxes (the company
    // country 5860) it is compact, and the taxes beside it keep their room.
    auto *grupo = controle<QWidget>("GroupBox2");
    QLayout *conteudo = grupo->layout();
    // (activating invalidates the grids inside it, which keep the rows just hidden)
    conteudo->invalidate();
    // Activating makes the layout work out its geometry now; the heights read next would otherwise
    // still reflect the earlier set of visible rows.
    conteudo->activate();
    // Wrapped labels make the height depend on the width, so in that case the height is asked for
    // at the group's present width; the plain size hint serves when nothing wraps. As a maximum it
    // lets the group be lower, but not higher than its contents.
    grupo->setMaximumHeight(conteudo->hasHeightForWidth()
                                ? conteudo->totalHeightForWidth(grupo->width())
                                : conteudo->totalSizeHint().height());
    // Computed, the stock quantity reads as a label as high as the unit beside it; typed, it is
    // an edit of its own height, with its frame.
    auto *quantidade = controle<QLineEdit>("DBTxtQdtEstoque");
    // DBTxtQdtEstoque is an edit in spite of its prefix, placed with Kind::Edit, which is why its
    // frame can be switched on and off.
    const bool calculada = vCalculaQtdeEstoque;
    quantidade->setFrame(!calculada);
    // Computed, the height is the larger of the edit's minimum and the unit label's hint, so the
    // two line up. Typed, it is the edit's own hint but at least 21 pixels: a hint of 19 gives 21,
    // one of 24 stays 24.
    quantidade->setFixedHeight(
        calculada ? std::max(quantidade->minimumSizeHint().height(),
                             controle<QWidget>("DBTxtUnidadeEstoque")->sizeHint().height())
                  : std::max(21, quantidade->sizeHint().height()));
}

} // namespace items
