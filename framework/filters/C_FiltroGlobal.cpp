/*
 * Lets the user type a condition and choose a sort order for a query, and gives back the SQL that
 * results. Filtro takes the caller's query, fills the field lists and either shows the dialog or
 * accepts at once; the operator buttons append fragments to the memo; B_OKClick checks the whole
 * by running a test statement before it stores ResultCommand. MTable, set by Filtro, is what the
 * value formatting and the error texts use to find a field's type and label. SQL_MAINTABLE,
 * CONDICAO_EXTRA and ParametrosCondicao must hold their values before the condition is accepted.
 */
#include <framework/filters/C_FiltroGlobal.h>

#include <framework/filters/sqlrewrite.h>
#include <framework/forms/formframe.h>

#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/checkbox.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/label.h>
#include <platform/ui/listbox.h>
#include <platform/ui/memo.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/toolbar.h>

#include <algorithm>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <stdexcept>

using namespace framework;

TF_FiltroGlobal::TF_FiltroGlobal(QWidget *owner) : ui::Form(owner, QStringLiteral("F_FiltroGlobal"))
{
    const OkCancelaFrame frame = buildOkCancelaFrame(this, QStringLiteral("Filtro"));
    QVBoxLayout *layout = frame.layout;
    B_OK = frame.B_OK;
    B_Cancela = frame.B_Cancela;

    PageControl1 = new ui::PageControl(this, QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);
    TabSheet1 = new ui::TabSheet(PageControl1, QStringLiteral("TabSheet1"),
                                 QStringLiteral("Critério de Seleção"));
    TabSheet2 = new ui::TabSheet(PageControl1, QStringLiteral("TabSheet2"),
                                 QStringLiteral("Classificação"));

    auto *where = new QGridLayout(TabSheet1);
    where->addWidget(
        new ui::Label(TabSheet1, QStringLiteral("Label1"), QStringLiteral("Campos disponíveis")), 0,
        0);
    where->addWidget(new ui::Label(TabSheet1, QStringLiteral("Label2"), QStringLiteral("Critério")),
                     0, 1);
    ListFieldWhere = new ui::ListBox(TabSheet1, QStringLiteral("ListFieldWhere"));
    ListFieldWhere->setSorted(true);
    MemoWhere = new ui::Memo(TabSheet1, QStringLiteral("MemoWhere"));
    where->addWidget(ListFieldWhere, 1, 0);
    where->addWidget(MemoWhere, 1, 1);
    auto *memoButtons = new QHBoxLayout;
    SpeedButton1 =
        new ui::SpeedButton(TabSheet1, QStringLiteral("SpeedButton1"), QStringLiteral("&Limpar"));
    SpeedButton2 = new ui::SpeedButton(TabSheet1, QStringLiteral("SpeedButton2"),
                                       QStringLiteral("&Restaurar"));
    memoButtons->addWidget(SpeedButton1);
    memoButtons->addWidget(SpeedButton2);
    where->addLayout(memoButtons, 2, 1);
    GroupBox1 =
        new ui::GroupBox(TabSheet1, QStringLiteral("GroupBox1"), QStringLiteral("Operadores"));
    where->addWidget(GroupBox1, 3, 0, 1, 2);
    auto *operators = new QGridLayout(GroupBox1);

    // One operator button. The text function runs at click time, not here, because it may ask the
    // user for a value; an empty result means there is nothing to append.
    struct Button
    {
        const char *name;
        const char *caption;
        const char *hint;
        std::function<QString()> text;
    };
    const Button buttons[] = {
        {"SpeedButton3", "=", "Igual",
         [this] { return Expressao(QStringLiteral("Valor igual a"), QStringLiteral("=")); }},
        {"SpeedButton6", "<>", "Diferente",
         [this] { return Expressao(QStringLiteral("Diferente de"), QStringLiteral("<>")); }},
        {"SpeedButton14", "<", "Menor",
         [this] { return Expressao(QStringLiteral("Menor que"), QStringLiteral("<")); }},
        {"SpeedButton16", ">", "Maior",
         [this] { return Expressao(QStringLiteral("Maior que"), QStringLiteral(">")); }},
        {"SpeedButton13", "<=", "Menor ou Igual",
         [this] { return Expressao(QStringLiteral("Menor ou igual a"), QStringLiteral("<=")); }},
        {"SpeedButton15", ">=", "Maior ou Igual",
         [this] { return Expressao(QStringLiteral("Maior ou igual a"), QStringLiteral(">=")); }},
        {"SpeedButton9", "E", "", [] { return QStringLiteral(" AND "); }},
        {"SpeedButton8", "OU", "", [] { return QStringLiteral(" OR "); }},
        {"SpeedButton4", "(", "Abre Parênteses", [] { return QStringLiteral(" ( "); }},
        {"SpeedButton5", ")", "Fecha Parênteses", [] { return QStringLiteral(" ) "); }},
        {"SpeedButton7", "Iniciado por", "", [this] { return ExpressaoLike(1); }},
        {"SpeedButton11", "Contendo", "", [this] { return ExpressaoLike(2); }},
        {"SpeedButton10", "Finalizado por", "", [this] { return ExpressaoLike(3); }},
    };
    int i = 0;
    for (const Button &b : buttons) {
        auto *button = new ui::SpeedButton(GroupBox1, QString::fromLatin1(b.name),
                                           QString::fromUtf8(b.caption));
        button->setHint(QString::fromUtf8(b.hint));
        // Seven buttons to a row: the seventh (i = 6) goes to row 0, column 6 and the eighth (i =
        // 7) to row 1, column 0. The thirteen entries end at row 1, column 5, which leaves row 1,
        // column 6 for the period button below; a new entry would land on that cell.
        operators->addWidget(button, i / 7, i % 7);
        // The function is copied into the lambda because the array is local to the constructor and
        // gone by the first click.
        button->onClick = [this, text = b.text] { appendToMemo(text()); };
        ++i;
    }
    // Kept out of the table because it asks two questions and writes to the memo itself instead of
    // returning one fragment.
    auto *periodo =
        new ui::SpeedButton(GroupBox1, QStringLiteral("SpeedButton12"), QStringLiteral("Período"));
    operators->addWidget(periodo, 1, 6);
    periodo->onClick = [this] { SpeedButton12Click(); };

    auto *order = new QGridLayout(TabSheet2);
    order->addWidget(
        new ui::Label(TabSheet2, QStringLiteral("Label3"), QStringLiteral("Campos disponíveis")), 0,
        0);
    order->addWidget(
        new ui::Label(TabSheet2, QStringLiteral("Label4"), QStringLiteral("Classificar por")), 0,
        2);
    ListFieldOrder = new ui::ListBox(TabSheet2, QStringLiteral("ListFieldOrder"));
    ListFieldOrder->setSorted(true);
    ListFieldOrderSelect = new ui::ListBox(TabSheet2, QStringLiteral("ListFieldOrderSelect"));
    order->addWidget(ListFieldOrder, 1, 0, 3, 1);
    order->addWidget(ListFieldOrderSelect, 1, 2, 3, 1);
    B_adiciona = new ui::SpeedButton(TabSheet2, QStringLiteral("B_adiciona"),
                                     QStringLiteral("&Adiciona >>"));
    B_Remove =
        new ui::SpeedButton(TabSheet2, QStringLiteral("B_Remove"), QStringLiteral("<< &Remove"));
    ckDesc = new ui::CheckBox(TabSheet2, QStringLiteral("ckDesc"), QStringLiteral("Decrescente"));
    order->addWidget(B_adiciona, 1, 1);
    order->addWidget(B_Remove, 2, 1);
    order->addWidget(ckDesc, 3, 1);

    Query1 = new db::Query(this);
    Query1->setObjectName(QStringLiteral("Query1"));
    Query1->setReadOnlyOpen(true); // it runs the condition the user typed

    B_OK->onClick = [this] { B_OKClick(); };
    B_Cancela->onClick = [this] { B_CancelaClick(); };
    B_adiciona->onClick = [this] { B_adicionaClick(); };
    B_Remove->onClick = [this] { B_RemoveClick(); };
    SpeedButton1->onClick = [this] { SpeedButton1Click(); };
    SpeedButton2->onClick = [this] { SpeedButton2Click(); };
    ListFieldOrder->onDblClick = [this] { ListFieldOrderDblClick(); };
    ListFieldOrderSelect->onDblClick = [this] { ListFieldOrderSelectDblClick(); };
    ListFieldWhere->onDblClick = [this] { ListFieldWhereDblClick(); };
    resize(620, 420);
}

// Returns the SQL to use: the filtered command when accepted, the query's present text when
// cancelled. With Oculto the dialog is not shown, and the condition and order already in the
// controls are accepted as they stand.
QString TF_FiltroGlobal::Filtro(db::Query *&MainTable, bool Oculto)
{
    // The pointer is kept after the call, so the query has to outlive any later use of this form
    // that looks up a field.
    MTable = MainTable;
    ParametersValues.clear();
    ParametersCount = MTable->paramCount();
    // The caller's ParametrosCondicao win over the query's own parameters of the same name,
    // whatever the case. With query parameters EMPRESA and DATA and a condition parameter
    // "empresa", the list becomes DATA and then "empresa", so no name of the query's is bound
    // twice with different values.
    for (const db::Param &p : MTable->params())
        if (!std::any_of(ParametrosCondicao.cbegin(), ParametrosCondicao.cend(),
                         [&p](const TParametroFiltro &c) {
                             return c.nome.compare(p.name(), Qt::CaseInsensitive) == 0;
                         }))
            ParametersValues << TParametroFiltro{p.value(), p.name(), p.dataType()};
    ParametersValues << ParametrosCondicao;

    const QStringList names = MTable->fieldNames();
    ListFieldWhere->setItems(names);
    // The chosen order survives from one call to the next, so the fields in it, plain or with "
    // desc", are left out of the available list. A field then stands in only one of the two lists.
    const QStringList chosen = ListFieldOrderSelect->items();
    QStringList free;
    for (const QString &name : names)
        if (!chosen.contains(name) && !chosen.contains(name + QStringLiteral(" desc")))
            free << name;
    ListFieldOrder->setItems(free);
    // Snapshot for the restore button: the condition as it was when this call began.
    StrWhere = MemoWhere->text();

    if (Oculto) {
        B_OKClick();
        return ResultCommand;
    }
    if (showModal() == ui::ModalResult::Ok)
        return ResultCommand;
    return MTable->sql().text();
}

// Accepts the filter in a fixed order: refuse a bad condition, build the statements, run the test
// one, and only then store the result and end the dialog. A refusal leaves ResultCommand and the
// modal result as they were.
void TF_FiltroGlobal::B_OKClick()
{
    static const QString kErro =
        QStringLiteral("Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r");
    const QString memo = MemoWhere->text();
    // Checked before anything reaches the database, as the memo is free text that becomes part of
    // a statement.
    if (const auto recusa = refuseTypedCondition(memo)) {
        ui::refuse(ui::MessageKind::Error, kErro + *recusa);
    }
    // Gives two statements: "teste" is run here only as a check, and "resultado" is what the
    // caller receives.
    const FreeFilterSql sql =
        freeFilterSql(SQL_MAINTABLE, memo, CONDICAO_EXTRA, ListFieldOrderSelect->items());
    try {
        Query1->close();
        Query1->setSql(sql.teste);
        for (const TParametroFiltro &p : ParametersValues) {
            // A parameter may belong to a part the test statement does not contain, so names it
            // lacks are skipped.
            if (db::Param *param = Query1->params().find(p.nome)) {
                param->setValue(p.valor);
                param->setDataType(p.tipo);
            }
        }
        // No row is read: opening is enough for the database to reject a wrong column, a broken
        // expression or a value of the wrong type.
        Query1->open();
        Query1->close();
    } catch (const db::Error &e) {
        Query1->close();
        // Gives the message the field's label in place of its column name, or an empty text when
        // the column is not a field of the main query.
        const auto legenda = [this](const QString &coluna) {
            db::Field *f = MTable ? MTable->findField(coluna) : nullptr;
            return f ? f->displayLabel() : QString();
        };
        // A recognised error is told in terms of what was typed; for the others value_or falls
        // back to the database's own message.
        ui::refuse(
            ui::MessageKind::Error,
            kErro +
                typedValueRefusal(e.sqlState(), e.message(), memo, legenda).value_or(e.message()));
    }
    ResultCommand = sql.resultado;
    setModalResult(ui::ModalResult::Ok);
}

void TF_FiltroGlobal::B_CancelaClick()
{
    setModalResult(ui::ModalResult::Cancel);
}

void TF_FiltroGlobal::B_adicionaClick()
{
    const int index = ListFieldOrder->itemIndex();
    if (index < 0)
        return;
    // The text is copied before the item goes: takeItem hands over ownership, and the delete frees
    // it. The suffix added below is " desc" with its leading space, the exact form that Filtro and
    // B_RemoveClick look for.
    const QString name = ListFieldOrder->item(index)->text();
    delete ListFieldOrder->takeItem(index);
    ListFieldOrderSelect->addItem(ckDesc->isChecked() ? name + QStringLiteral(" desc") : name);
}

void TF_FiltroGlobal::B_RemoveClick()
{
    const int index = ListFieldOrderSelect->itemIndex();
    if (index < 0)
        return;
    QString name = ListFieldOrderSelect->item(index)->text();
    delete ListFieldOrderSelect->takeItem(index);
    // The suffix is five characters long, so "NOME desc" returns to the available list as "NOME".
    // Left on, it would no longer match the field's name.
    if (name.endsWith(QStringLiteral(" desc")))
        name.chop(5);
    ListFieldOrder->addItem(name);
}

void TF_FiltroGlobal::SpeedButton1Click()
{
    // StrWhere is not touched, so the restore button can still bring the condition back.
    MemoWhere->clear();
}

void TF_FiltroGlobal::SpeedButton2Click()
{
    MemoWhere->setText(StrWhere);
}

void TF_FiltroGlobal::ListFieldOrderDblClick()
{
    // Goes through the button, so a double click and a press share one path, with the same check
    // for no selection.
    B_adiciona->click();
}

void TF_FiltroGlobal::ListFieldOrderSelectDblClick()
{
    B_Remove->click();
}

// Adds at the end of the text, not at the cursor. The empty text of a cancelled question leaves
// the memo unchanged.
void TF_FiltroGlobal::appendToMemo(const QString &text)
{
    if (!text.isEmpty())
        MemoWhere->setText(MemoWhere->text() + text);
}

QString TF_FiltroGlobal::selectedField() const
{
    const int index = ListFieldWhere->itemIndex();
    return index < 0 ? QString() : ListFieldWhere->item(index)->text();
}

// Turns a typed value into an SQL literal for the type of the selected field; a field the main
// query does not have is treated as text. A value that does not fit the type is refused, and
// ui::refuse does not return, which is why no return follows it.
QString TF_FiltroGlobal::formatValue(const QString &value) const
{
    const QString campo = selectedField();
    db::Field *field = MTable ? MTable->findField(campo) : nullptr;
    const ValueKind tipo = field ? valueKindOf(*field) : ValueKind::Text;
    if (auto sql = literalSql(tipo, value))
        return *sql;
    ui::refuse(ui::MessageKind::Error,
               tipo == ValueKind::Date
                   ? QStringLiteral("Data Inválida!\nEstilo válido : DD/MM/AAAA")
                   : QStringLiteral(
                         "Número Inválido!\nUse apenas algarismos, o sinal e a vírgula decimal."));
}

QString TF_FiltroGlobal::Expressao(const QString &titulo, const QString &operador)
{
    const QString value = ui::inputBox(titulo, QString(), QString());
    const QString campo = selectedField();
    if (campo.isEmpty()) {
        ui::showError(QStringLiteral("Selecione um campo disponível!"));
        return {};
    }
    if (value.isEmpty())
        return {};
    // The leading space keeps the fragment apart from what the memo already ends with. For a
    // column written VALOR, the operator >= and a literal 10, it is " VALOR >= 10".
    return QLatin1Char(' ') + columnName(campo) + QLatin1Char(' ') + operador.trimmed() +
           QLatin1Char(' ') + formatValue(value);
}

// The option places the wildcard: for the value ABC, 1 gives ABC%, 2 gives %ABC% and 3 gives %ABC.
// A missing field is reported before the question is asked.
QString TF_FiltroGlobal::ExpressaoLike(int opcao)
{
    const QString campo = selectedField();
    if (campo.isEmpty())
        throw std::runtime_error("Nenhum campo foi selecionado !");
    static const QString titulos[] = {QStringLiteral("Iniciado por"), QStringLiteral("Contendo"),
                                      QStringLiteral("Finalizado por")};
    // The clamp keeps the title index between 0 and 2. After trimming, an answer of blanks alone
    // counts as empty and adds nothing.
    const QString value =
        ui::inputBox(titulos[std::clamp(opcao, 1, 3) - 1], QString(), QString()).trimmed();
    if (value.isEmpty())
        return {};
    const QString pattern = opcao == 1   ? value + QLatin1Char('%')
                            : opcao == 3 ? QLatin1Char('%') + value
                                         : QLatin1Char('%') + value + QLatin1Char('%');
    return QLatin1Char(' ') + columnAsText(campo) + QLatin1Char(' ') +
           likeSql(textLiteral(pattern), QStringLiteral("like"));
}

// Both limits are asked for and formatted before the memo changes, so an empty answer or a refused
// value at either step leaves no half-written BETWEEN. The first limit is checked before the
// second is asked. With 10 and 20 the condition takes in both ends.
void TF_FiltroGlobal::SpeedButton12Click()
{
    const QString campo = selectedField();
    if (campo.isEmpty()) {
        ui::showError(QStringLiteral("Selecione um campo disponível!"));
        return;
    }
    const QString first = ui::inputBox(QStringLiteral("Valor Inicial"), QString(), QString());
    if (first.isEmpty())
        return;
    const QString firstSql = formatValue(first);
    const QString last = ui::inputBox(QStringLiteral("Valor Final"), QString(), QString());
    if (last.isEmpty())
        return;
    const QString lastSql = formatValue(last);
    MemoWhere->setText(MemoWhere->text() + QLatin1Char(' ') + columnName(campo) +
                       QStringLiteral(" BETWEEN ") + firstSql + QStringLiteral(" AND ") + lastSql);
}
