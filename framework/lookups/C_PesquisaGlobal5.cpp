/*
 * Shows the caller's SELECT in a modal list, optionally ordered and searchable, and returns one
 * column of the confirmed row. Open builds the SQL and opens Query, whose afterOpen hook hides
 * ROWID; a search then reopens Query and may confirm the dialog by itself when a single row is
 * left. The stored binds and m_wordSearch carry the choices of Open into the later searches and
 * the show handler.
 */
#include <framework/lookups/C_PesquisaGlobal5.h>

#include <framework/filters/titlesort.h>
#include <framework/lookups/lookupresult.h>

#include <platform/db/query.h>
#include <platform/ui/combobox.h>
#include <platform/ui/edit.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/gridcolumn.h>

QPointer<TF_PesquisaGlobal5> F_PesquisaGlobal5;

using namespace framework;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *owner)
    : PesquisaGlobalBase(owner, QStringLiteral("F_PesquisaGlobal5"), true)
{
    DBGrid1 = criaDBGrid1();
    botaoPesquisa->onClick = [this] { B_LocalizaClick(); };
    Localizar1->onClick = [this] {
        B_LocalizaClick();
        // The search may have found one row and closed the dialog through B_OK, so focus moves
        // only while the form is still visible.
        if (isVisible())
            DBGrid1->setFocus();
    };
    Query->afterOpen = [this](db::Query &) { QueryAfterOpen(); };
    onShow = [this] {
        if (m_wordSearch) {
            Word_Search->setFocus();
            Word_Search->selectAll();
        } else {
            DBGrid1->setFocus();
        }
    };
}

QVariant TF_PesquisaGlobal5::Open(const QString &SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString &OrderField)
{
    return Open(SQL, ResultField, DefaultField, DefaultOperator, Style, OrderField, {});
}

QVariant TF_PesquisaGlobal5::Open(const QString &SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString &OrderField,
                                  const db::Binds &parametros)
{
    m_binds = parametros;
    Query->close();
    QStringList lines{QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(") X"), kClausulaWhere,
                      kClausulaOrderBy};
    // An OrderField that is empty or only spaces adds no ORDER BY line here.
    if (!OrderField.trimmed().isEmpty())
        lines << QStringLiteral("ORDER BY ") + columnName(OrderField.trimmed());
    Query->sql().setLines(lines);
    abreQuery();
    Word_Search->setText(QString());
    setSearchPanelVisible(Style == pgWordSearch);
    // Set before showModal, because onShow reads it to choose between the search text and the
    // list.
    m_wordSearch = Style == pgWordSearch;
    if (m_wordSearch) {
        // DefaultField counts ROWID, which the list then leaves out
        ComboBox1->setItems(Query->fieldNames());
        selecionaEntrada(ComboBox1, DefaultField);
        const QString chosen = ComboBox1->text();
        QStringList names = ComboBox1->items();
        names.erase(
            std::remove_if(names.begin(), names.end(),
                           [](const QString &n) { return n.toUpper() == QLatin1String("ROWID"); }),
            names.end());
        ComboBox1->setItems(names);
        // Looked up by name, since removing ROWID shifts the positions: with ROWID, CODE, NAME and
        // DefaultField 3, NAME was at index 2 and is now at 1. If the default was ROWID itself,
        // indexOf gives -1.
        ComboBox1->setItemIndex(int(names.indexOf(chosen)));
        selecionaEntrada(ComboBox2, DefaultOperator);
    }
    const bool chosen = showModal() == ui::ModalResult::Ok;
    const QVariant result = chosen ? currentRowValue(*Query, ResultField) : QVariant();
    Query->close();
    return result;
}

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    pesquisa();
    escolheLinhaUnica();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(ui::GridColumn *Column)
{
    sortLookupByTitle(*Query, Column->fieldName());
}

// Runs on every open, so a search that reopens the query hides ROWID again. Only the column is
// hidden: the field stays in the query and still counts in ResultField.
void TF_PesquisaGlobal5::QueryAfterOpen()
{
    for (ui::GridColumn *c : DBGrid1->columns())
        if (c->fieldName().toUpper() == QLatin1String("ROWID"))
            c->setVisible(false);
}
