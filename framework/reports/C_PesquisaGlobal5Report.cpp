/*
 * Runs a lookup configured through parametrosPesquisa and returns the chosen values as strings,
 * from one row or from several ticked ones. Open reads the parameters, opens the base query, binds
 * the grid columns to its fields and searches once with an empty word; the dialog appears only if
 * that does not leave exactly one row. Ticks are written to the SEL field under cached updates,
 * collected by resultado and then dropped by fecha. The parameters serve a single call: they must
 * be set before Open, which resets them at its end.
 */
#include <framework/reports/C_PesquisaGlobal5Report.h>

#include <platform/db/query.h>
#include <platform/db/updatesql.h>
#include <platform/ui/checkbox.h>
#include <platform/ui/combobox.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/edit.h>
#include <platform/ui/guard.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/gridtableview.h>

#include <QHBoxLayout>
#include <QVBoxLayout>

QPointer<TF_PesquisaGlobal5Report> F_PesquisaGlobal5Report;

using namespace framework;

namespace {
// Constant-initialized: the library makes this form while it is being loaded, when a QString
// of this file may not be constructed yet.
constexpr QLatin1StringView kSel("SEL");
} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget *owner)
    : PesquisaGlobalBase(owner, QStringLiteral("F_PesquisaGlobal5Report"), true)
{
    pnlAtivo = new ui::Panel(this, QStringLiteral("pnlAtivo"));
    auto *ativo = new QHBoxLayout(pnlAtivo);
    chkAtivos = new ui::CheckBox(pnlAtivo, QStringLiteral("chkAtivos"), QStringLiteral("Ativos"));
    chkAtivos->setChecked(true);
    chkInativos =
        new ui::CheckBox(pnlAtivo, QStringLiteral("chkInativos"), QStringLiteral("Inativos"));
    ativo->addWidget(chkAtivos);
    ativo->addWidget(chkInativos);
    corpo()->addWidget(pnlAtivo);

    pnlMultiplasSelecao = new ui::Panel(this, QStringLiteral("pnlMultiplasSelecao"));
    auto *marks = new QHBoxLayout(pnlMultiplasSelecao);
    b_SelecionarTodos =
        new ui::SpeedButton(pnlMultiplasSelecao, QStringLiteral("b_SelecionarTodos"),
                            QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = new ui::SpeedButton(pnlMultiplasSelecao, QStringLiteral("b_DesmarcarTodos"),
                                           QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao =
        new ui::SpeedButton(pnlMultiplasSelecao, QStringLiteral("b_InverterSelecao"),
                            QStringLiteral("Inverter Seleção"));
    marks->addWidget(b_SelecionarTodos);
    marks->addWidget(b_DesmarcarTodos);
    marks->addWidget(b_InverterSelecao);
    corpo()->addWidget(pnlMultiplasSelecao);

    cxGrid1 = new ui::Panel(this, QStringLiteral("cxGrid1"));
    auto *grid = new QVBoxLayout(cxGrid1);
    grid->setContentsMargins(0, 0, 0, 0);
    cxGrid1DBTableView1 = new ui::GridTableView(cxGrid1, QStringLiteral("cxGrid1DBTableView1"));
    grid->addWidget(cxGrid1DBTableView1);
    corpo()->addWidget(cxGrid1, 1);
    grdColunSelecionado = cxGrid1DBTableView1->createColumn(QStringLiteral("grdColunSelecionado"),
                                                            kSel, QString(), 30);
    grdColunSelecionado->setCheckBox(true, QStringLiteral("1"), QStringLiteral("0"));
    // Creates nine columns without a field; ligaColunas gives them their fields on every Open.
    // They are made read-only below, while the check column stays editable so that the user can
    // tick rows.
    for (int i = 2; i <= 10; ++i)
        colunas << cxGrid1DBTableView1->createColumn(
            QStringLiteral("cxGrid1DBTableView1Column%1").arg(i), QString(), QString(), 100);
    grdAtivo =
        cxGrid1DBTableView1->createColumn(QStringLiteral("grdAtivo"), QString(), QString(), 40);
    grdAtivo->setVisible(false);
    for (ui::GridColumn *c : colunas)
        c->setReadOnly(true);
    cxGrid1DBTableView1->setDataSource(DataSource1);

    // With cached updates, posting a changed SEL stays in memory. No code here applies those
    // updates; fecha cancels them.
    Query->setCachedUpdates(true);
    UPD_Query = new db::UpdateSql(this);
    UPD_Query->setObjectName(QStringLiteral("UPD_Query"));
    Query->setUpdateObject(UPD_Query);

    botaoPesquisa->onClick = [this] { B_LocalizaClick(); };
    Localizar1->onClick = [this] {
        B_LocalizaClick();
        if (isVisible())
            cxGrid1DBTableView1->setFocus();
    };
    chkAtivos->onClick = [this] { chkAtivosClick(); };
    chkInativos->onClick = [this] { chkInativosClick(); };
    cxGrid1DBTableView1->onDblClick = [this] { cxGrid1DBTableView1DblClick(); };
    b_SelecionarTodos->onClick = [this] { b_SelecionarTodosClick(); };
    b_DesmarcarTodos->onClick = [this] { b_DesmarcarTodosClick(); };
    b_InverterSelecao->onClick = [this] { b_InverterSelecaoClick(); };
    cxGrid1DBTableView1->onCustomDrawCell = [this](ui::GridTableView *, int row, ui::GridColumn *,
                                                   ui::GridCellStyle &s) {
        // The selected row takes fixed colours and returns early, so the red of an inactive row
        // does not show while it is selected.
        if (s.selected) {
            s.textColor = Qt::white;
            s.background = ui::colorFromVcl(6956042);
            return;
        }
        // Reads the value by row number, which leaves the query's current row alone during
        // painting. Any value other than 1 counts as inactive, including a null, which converts to
        // 0.
        const bool inativo =
            pnlAtivo->isVisibleTo(this) && Query->findField(parametrosPesquisa.nomeCampoAtivo) &&
            Query->valueAt(row, Query->fieldByName(parametrosPesquisa.nomeCampoAtivo).index())
                    .toInt() != 1;
        s.textColor = inativo ? Qt::red : Qt::black;
    };
    onCreate = [this] { FormCreate(); };
    onShow = [this] { divideLargura(); };
    onCloseQuery = [this](QObject *, bool &) {
        // On OK the parameters must survive the closing, because Open still needs them in
        // resultado; any other way out drops them here.
        if (modalResult() != ui::ModalResult::Ok)
            resetaParametros();
    };
}

void TF_PesquisaGlobal5Report::FormCreate()
{
    resetaParametros();
}

void TF_PesquisaGlobal5Report::resetaParametros()
{
    parametrosPesquisa = TParametrosPesquisa();
}

// Gives nullopt on Cancel or on an error, which is shown to the user and not rethrown. A confirmed
// dialog gives a list, and that list is empty when nothing was ticked or ResultField is out of
// range, so callers must tell an empty list from no list.
std::optional<QStringList> TF_PesquisaGlobal5Report::Open()
{
    std::optional<QStringList> result;
    try {
        TParametrosPesquisa &p = parametrosPesquisa;
        m_binds = p.Parametros;
        pnlMultiplasSelecao->setVisible(p.utilizaMultiplasSelecao);
        grdColunSelecionado->setVisible(p.utilizaMultiplasSelecao);
        // Without an explicit field name, the text ATIVO anywhere in the SQL, in any letter case,
        // turns on the active/inactive filter with that name.
        if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
            p.nomeCampoAtivo = QStringLiteral("ATIVO");
        pnlAtivo->setVisible(!p.nomeCampoAtivo.isEmpty());
        grdAtivo->setFieldName(p.nomeCampoAtivo);
        abreBase();
        setSearchPanelVisible(true);
        ligaColunas();
        // DefaultField counts from 1 in the list ligaColunas has just built, which leaves out SEL
        // and the active field, so it is not a position in the query.
        selecionaEntrada(ComboBox1, p.DefaultField.toInt());
        selecionaEntrada(ComboBox2, p.DefaultOperator.toInt());

        // what the dialog does when shown; a single match is chosen without showing it
        m_buscando = true;
        // Changing the boxes can run their click handlers, each of which would search; m_buscando
        // makes B_LocalizaClick return at once until both are set. The direct call below then
        // searches exactly once, even though the button may be disabled for the empty text.
        chkInativos->setChecked(false);
        chkAtivos->setChecked(true);
        m_buscando = false;
        Word_Search->setText(QString());
        B_LocalizaClick();
        bool chosen = Query->recordCount() == 1;
        if (!chosen) {
            Word_Search->setFocus();
            chosen = showModal() == ui::ModalResult::Ok;
        }
        // The result is taken while the query is open and the parameters are intact; the reset and
        // fecha follow.
        if (chosen)
            result = resultado();
        resetaParametros();
    } catch (...) {
        // the caller keeps its flow: the error is shown and nothing comes back, as on Cancel
        m_buscando = false;
        // The catch also clears m_buscando, since a flag left set would make every later search on
        // this form return without doing anything.
        resetaParametros();
        fecha();
        ui::handleException(this, std::current_exception());
        return std::nullopt;
    }
    fecha();
    return result;
}

// Cancels the pending SEL changes before closing, so ticks never outlast the open query. A new
// search passes through here too and therefore discards the ticks made so far.
void TF_PesquisaGlobal5Report::fecha()
{
    if (Query->isActive())
        Query->cancelUpdates();
    Query->close();
}

// Rebuilds the statement from the caller's SQL, which removes any condition an earlier search
// inserted.
void TF_PesquisaGlobal5Report::abreBase()
{
    Query->close();
    Query->sql().setLines({QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql,
                           QStringLiteral(") T "), kClausulaWhere, kClausulaOrderBy});
    abreQuery();
}

void TF_PesquisaGlobal5Report::ligaColunas()
{
    const TParametrosPesquisa &p = parametrosPesquisa;
    const QStringList names = Query->fieldNames();
    // with multiple selection field 0 is SEL, in the check column
    const int first = p.utilizaMultiplasSelecao ? 1 : 0;
    // With fields SEL, CODE, NAME, ATIVO and multiple selection, the columns take CODE and NAME;
    // the third meets the active field and is hidden, and the rest lie past the last field. A
    // skipped field leaves its column empty and the others do not move up. Fields beyond the nine
    // columns are not displayed but can still be searched through ComboBox1.
    for (int i = 0; i < colunas.size(); ++i) {
        const int field = first + i;
        const bool shown = field < names.size() &&
                           names[field].compare(p.nomeCampoAtivo, Qt::CaseInsensitive) != 0;
        colunas[i]->setFieldName(shown ? names[field] : QString());
        colunas[i]->setCaption(shown ? names[field] : QString());
        colunas[i]->setVisible(shown);
    }
    QStringList search;
    for (const QString &n : names)
        if (n.compare(p.nomeCampoAtivo, Qt::CaseInsensitive) != 0 && n.toUpper() != kSel)
            search << n;
    ComboBox1->setItems(search);
    // every value reads whole; few columns then share the list's width
    cxGrid1DBTableView1->applyBestFit();
    m_divideLargura = search.size() <= 3;
    divideLargura();
}

// Shares the free width among the visible columns in proportion to their fitted widths. It runs
// again on show, because the viewport may have no final size before that; if the columns already
// fill it, nothing changes.
void TF_PesquisaGlobal5Report::divideLargura()
{
    if (!m_divideLargura)
        return;
    QList<ui::GridColumn *> shown;
    int used = grdColunSelecionado->isVisible() ? grdColunSelecionado->width() : 0;
    int best = 0;
    for (ui::GridColumn *c : std::as_const(colunas))
        if (c->isVisible()) {
            shown << c;
            best += c->width();
        }
    const int free = cxGrid1DBTableView1->tableView()->viewport()->width() - used - best;
    if (shown.isEmpty() || free <= 0)
        return;
    int given = 0;
    for (int i = 0; i < shown.size(); ++i) {
        // The last column takes what is left, so integer division loses no pixel: 100 free over
        // three columns of 30 gives 33, 33 and 34. The product is computed in 64 bits to avoid
        // overflow.
        const int extra =
            i + 1 == shown.size() ? free - given : int(qint64(free) * shown[i]->width() / best);
        given += extra;
        shown[i]->setWidth(shown[i]->width() + extra);
    }
}

// Serves the button, the menu item, both check boxes and the first search of Open. The base query
// is rebuilt and opened before pesquisa rewrites and reopens it, so each search starts from
// unfiltered SQL. If one row is left while the dialog is showing, the dialog closes with it, even
// when the trigger was just a check box.
void TF_PesquisaGlobal5Report::B_LocalizaClick()
{
    if (m_buscando)
        return;
    const TParametrosPesquisa &p = parametrosPesquisa;
    const bool comAtivo = !p.nomeCampoAtivo.isEmpty();
    if (comAtivo && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::showInformation(
            QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
        return;
    }
    QStringList extra;
    // With only chkInativos checked and the field ATIVO, the extra line is " AND ATIVO = 0 ". With
    // both boxes checked an empty line is passed, which restricts nothing.
    if (comAtivo) {
        if (chkAtivos->isChecked() && !chkInativos->isChecked())
            extra << QStringLiteral(" AND ") + p.nomeCampoAtivo + QStringLiteral(" = 1 ");
        else if (chkInativos->isChecked() && !chkAtivos->isChecked())
            extra << QStringLiteral(" AND ") + p.nomeCampoAtivo + QStringLiteral(" = 0 ");
        else
            extra << QString();
    }
    fecha();
    abreBase();
    pesquisa(extra);
    escolheLinhaUnica();
}

void TF_PesquisaGlobal5Report::chkAtivosClick()
{
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::chkInativosClick()
{
    B_LocalizaClick();
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick()
{
    if (Query->isEmpty())
        return;
    // The clicked row is ticked before confirming, so it is returned together with rows ticked
    // earlier.
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        Query->edit();
        Query->fieldByName(kSel).setValue(1);
        Query->post();
    }
    B_OK->click();
}

// Calls marca with each row's old SEL value and posts what it returns. The loop moves the query's
// current row, so the position is saved and restored, and the controls stay disabled until the
// guard goes out of scope after the restore, also if a row throws.
void TF_PesquisaGlobal5Report::marcaTodas(const std::function<int(int)> &marca)
{
    if (Query->isEmpty())
        return;
    const int row = Query->currentRow();
    const db::ControlsDisabled reativa(*Query);
    for (int r = 0; r < Query->rowCount(); ++r) {
        Query->setCurrentRow(r);
        Query->edit();
        db::Field &sel = Query->fieldByName(kSel);
        sel.setValue(marca(sel.value().toInt()));
        Query->post();
    }
    Query->setCurrentRow(row);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick()
{
    marcaTodas([](int) { return 1; });
}

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick()
{
    marcaTodas([](int) { return 0; });
}

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick()
{
    // Any old value other than 1, a null included, counts as unticked and becomes 1.
    marcaTodas([](int old) { return old == 1 ? 0 : 1; });
}

// Without multiple selection ResultField counts all fields from 1. With it, SEL is index 0, so
// ResultField is used directly as the index: for SEL, CODE, NAME the value 2 gives NAME, and 3
// fails the check since 4 exceeds the 3 fields.
QStringList TF_PesquisaGlobal5Report::resultado() const
{
    const TParametrosPesquisa &p = parametrosPesquisa;
    const int n = p.ResultField.toInt();
    QStringList out;
    if (!p.utilizaMultiplasSelecao) {
        if (!Query->isEmpty() && n >= 1 && n <= Query->fieldCount())
            out << Query->field(n - 1).value().toString();
        return out;
    }
    // positions count after SEL
    if (n < 0 || n + 1 > Query->fieldCount())
        return out;
    // A lone row is returned whether ticked or not, because Open can accept it without showing the
    // dialog, where nobody could have ticked it.
    if (Query->recordCount() == 1) {
        out << Query->valueAt(0, n).toString();
        return out;
    }
    const int sel = Query->fieldByName(kSel).index();
    for (int r = 0; r < Query->rowCount(); ++r)
        if (Query->valueAt(r, sel).toInt() == 1)
            out << Query->valueAt(r, n).toString();
    return out;
}
