/*
 * Lets the user build a WHERE clause as a grid of criteria rows and applies it to the browse
 * query. The constructor builds the controls and wires their events; the rows live in Q_Criterio
 * and are edited through DS_Criterio. Filtro loads the field names, saves the parameter values,
 * shows the form and hands over to aplica on OK. There criterionSql turns the rows into SQL,
 * QryTeste tries that text, and MTable is re-opened only after the trial succeeded. OK tells the
 * caller whether a new filter is in force.
 */
#include <framework/filters/C_FiltroGlobal2.h>

#include <framework/filters/criteria.h>
#include <framework/filters/sqlrewrite.h>
#include <framework/forms/formframe.h>

#include <platform/db/datasource.h>
#include <platform/db/error.h>
#include <platform/db/query.h>
#include <platform/db/updatesql.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/label.h>
#include <platform/ui/panel.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/toolbar.h>
#include <platform/uidata/dbcombobox.h>
#include <platform/uidata/dbctrlgrid.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbnavigator.h>

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace framework;

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget *owner)
    : ui::Form(owner, QStringLiteral("F_FiltroGlobal2"))
{
    const OkCancelaFrame frame = buildOkCancelaFrame(this, QStringLiteral("Filtro"));
    QVBoxLayout *layout = frame.layout;
    B_OK = frame.B_OK;
    B_Cancela = frame.B_Cancela;

    Q_Criterio =
        createCriteriaQuery(this, QStringLiteral("Q_Criterio"), QStringLiteral("Upd_Criterio"));
    Upd_Criterio = Q_Criterio->updateObject();
    DS_Criterio = new db::DataSource(this);
    DS_Criterio->setObjectName(QStringLiteral("DS_Criterio"));
    DS_Criterio->setDataSet(Q_Criterio);
    QryTeste = new db::Query(this);
    QryTeste->setObjectName(QStringLiteral("QryTeste"));

    Panel2 = new ui::Panel(this, QStringLiteral("Panel2"));
    auto *header = new QHBoxLayout(Panel2);
    for (const char *caption : {"Critério de Seleção", "Campo", "Operador", "Valor"})
        header->addWidget(new ui::Label(Panel2, {}, QString::fromUtf8(caption)));
    DBNavigator1 = new ui::DBNavigator(Panel2, QStringLiteral("DBNavigator1"));
    DBNavigator1->setVisibleButtons({ui::NavigateButton::Insert, ui::NavigateButton::Delete});
    DBNavigator1->setDataSource(DS_Criterio);
    // rows live in the cache only: deleting one needs no confirmation
    DBNavigator1->beforeAction = [this](ui::DBNavigator &, ui::NavigateButton b) {
        if (b != ui::NavigateButton::Delete)
            return;
        if (!Q_Criterio->isEmpty())
            Q_Criterio->deleteRecord();
        // The row is already gone, so the abort stops the navigator from carrying out its own
        // delete as well. It is thrown on an empty grid too.
        throw db::Abort();
    };
    header->addWidget(DBNavigator1);
    layout->addWidget(Panel2);

    DBCtrlGrid1 = new ui::DBCtrlGrid(this, QStringLiteral("DBCtrlGrid1"));
    DBCtrlGrid1->setRowCount(8);
    DBCtrlGrid1->setDataSource(DS_Criterio);
    layout->addWidget(DBCtrlGrid1, 1);
    ui::Panel *row = DBCtrlGrid1->panel();
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(2, 2, 2, 2);
    DBComboBox3 = new ui::DBComboBox(row, QStringLiteral("DBComboBox3"));
    DBComboBox3->setItems({QStringLiteral("E"), QStringLiteral("OU")});
    DBComboBox1 = new ui::DBComboBox(row, QStringLiteral("DBComboBox1"));
    DBComboBox2 = new ui::DBComboBox(row, QStringLiteral("DBComboBox2"));
    DBComboBox2->setSorted(true);
    // The list comes from the same table in which criterionSql looks the operator up, so a picked
    // name is found there.
    DBComboBox2->setItems(criterionOperators());
    DBEdit1 = new ui::DBEdit(row, QStringLiteral("DBEdit1"));
    DBEdit2 = new ui::DBEdit(row, QStringLiteral("DBEdit2"));
    const std::pair<QWidget *, const char *> bindings[] = {{DBComboBox3, "CONECTOR"},
                                                           {DBComboBox1, "CAMPO"},
                                                           {DBComboBox2, "OPERADOR"},
                                                           {DBEdit1, "VALOR1"},
                                                           {DBEdit2, "VALOR2"}};
    for (const auto &[widget, field] : bindings) {
        // Every widget listed in bindings must also be a ui::DBControl, since the cast result is
        // used directly.
        auto *control = dynamic_cast<ui::DBControl *>(widget);
        control->setDataSource(DS_Criterio);
        control->setDataField(QString::fromLatin1(field));
        rowLayout->addWidget(widget);
    }
    DBCtrlGrid1->refresh();

    B_OK->onClick = [this] { B_OK1Click(); };
    B_Cancela->onClick = [this] { B_Cancela1Click(); };
    Q_Criterio->afterInsert = [this](db::Query &) { Q_CriterioAfterInsert(); };
    DBEdit1->onClick = [this] { DBEdit1Click(); };
    DBEdit2->onClick = [this] { DBEdit2Click(); };
    DBEdit2->onDblClick = [this] { DBEdit2Click(); };
    // Focus can arrive by keyboard, so the lock is also refreshed on entry, not just on a click.
    DBEdit2->onEnter = [this] { DBEdit2Click(); };
    DBComboBox2->onChange = [this] { DBComboBox2Change(); };
    resize(640, 360);
}

void TF_FiltroGlobal2::Filtro(db::Query &MTable)
{
    DBComboBox1->setItems(MTable.fieldNames());
    CampoDefault = MTable.fieldCount() > 0 ? MTable.field(0).fieldName() : QString();
    ParametersValues.clear();
    // aplica replaces the SQL text of MTable, so the current parameters are copied first and put
    // back afterwards.
    for (const db::Param &p : MTable.params())
        ParametersValues << p;
    // Rows already loaded by copyCriteria are kept; only a closed query starts with an empty grid.
    if (!Q_Criterio->isActive())
        Q_Criterio->openEmpty();
    Q_Criterio->first();
    // Cleared first, so that a cancel or a failed test does not report the result of an earlier
    // run.
    OK = false;
    try {
        if (showModal() == ui::ModalResult::Ok)
            aplica(MTable);
    } catch (...) {
        ParametersValues.clear();
        throw;
    }
    ParametersValues.clear();
}

void TF_FiltroGlobal2::aplica(db::Query &MTable)
{
    // A row still being edited is posted so that criteriaOf reads it with its last typed values.
    if (Q_Criterio->state() == db::DataSetState::Edit ||
        Q_Criterio->state() == db::DataSetState::Insert)
        Q_Criterio->post();
    const CriterionSql sql =
        criterionSql(MTable.sql().lines(), criteriaOf(*Q_Criterio),
                     [&MTable](const QString &campo) -> std::optional<ValueKind> {
                         if (db::Field *f = MTable.findField(campo))
                             return valueKindOf(*f);
                         // A name that MTable does not know has no kind, which criterionSql
                         // reports as InvalidValue.
                         return std::nullopt;
                     });
    if (sql.falha == CriterionFailure::InvalidDate) {
        ui::refuse(ui::MessageKind::Error,
                   QStringLiteral("Data Inválida!\nFormato válido : DD/MM/AAAA"));
    }
    auto setParams = [this](db::Query &q) {
        // Values go back by position, up to the shorter of the two lists. criterionSql writes the
        // criteria as literals and adds no parameter of its own.
        for (int i = 0; i < q.paramCount() && i < ParametersValues.size(); ++i) {
            q.params()[i].setDataType(ParametersValues[i].dataType());
            q.params()[i].setValue(ParametersValues[i].value());
        }
    };
    bool passed = sql.ok();
    if (passed) {
        // MTable is still open with its old rows here, so a text the server rejects leaves the
        // list as it was.
        try {
            QryTeste->close();
            QryTeste->sql().setLines(sql.teste);
            setParams(*QryTeste);
            QryTeste->open();
        } catch (const std::exception &) {
            passed = false;
        }
        QryTeste->close();
    }
    if (!passed) {
        ui::showError(QStringLiteral("Erro no Critério de Seleção!"));
        // OK stays false, so filterEntryGrid5 does not overwrite the saved criteria.
        return;
    }
    MTable.close();
    // The sort lines were split off by criterionSql and left out of the trial; they return after
    // the new condition.
    MTable.sql().setLines(sql.linhas + sql.ordem);
    setParams(MTable);
    MTable.open();
    // Set last: if the open throws, the caller does not take the filter as applied.
    OK = true;
}

void TF_FiltroGlobal2::B_OK1Click()
{
    setModalResult(ui::ModalResult::Ok);
}

void TF_FiltroGlobal2::B_Cancela1Click()
{
    setModalResult(ui::ModalResult::Cancel);
}

void TF_FiltroGlobal2::Q_CriterioAfterInsert()
{
    Q_Criterio->fieldByName(QStringLiteral("CONECTOR")).setAsString(QStringLiteral("E"));
    Q_Criterio->fieldByName(QStringLiteral("OPERADOR")).setAsString(QStringLiteral("IGUAL"));
    if (DBComboBox1->text().isEmpty())
        Q_Criterio->fieldByName(QStringLiteral("CAMPO")).setAsString(CampoDefault);
}

QString TF_FiltroGlobal2::operador() const
{
    // The CHAR(15) column may be blank-padded, and with the blanks "NULO" would compare unequal. A
    // closed query gives an empty name, which leaves DBEdit1 editable and locks DBEdit2.
    return Q_Criterio->isActive()
               ? Q_Criterio->fieldByName(QStringLiteral("OPERADOR")).asString().trimmed()
               : QString();
}

void TF_FiltroGlobal2::DBEdit1Click()
{
    const bool locked = operador() == QLatin1String("NULO");
    DBEdit1->setReadOnly(locked);
    DBEdit1->setCursor(locked ? Qt::ForbiddenCursor : Qt::IBeamCursor);
}

void TF_FiltroGlobal2::DBEdit2Click()
{
    const bool locked = operador() != QLatin1String("ENTRE");
    DBEdit2->setReadOnly(locked);
    DBEdit2->setCursor(locked ? Qt::ForbiddenCursor : Qt::IBeamCursor);
}

void TF_FiltroGlobal2::DBComboBox2Change()
{
    const QString op = operador();
    // Values the new operator does not use are cleared: going from ENTRE with 10 and 20 to MAIOR
    // keeps 10 and drops 20, while NULO drops both.
    if (op == QLatin1String("NULO"))
        Q_Criterio->fieldByName(QStringLiteral("VALOR1")).clear();
    if (op != QLatin1String("ENTRE"))
        Q_Criterio->fieldByName(QStringLiteral("VALOR2")).clear();
}
