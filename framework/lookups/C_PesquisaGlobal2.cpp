/*
 * Wraps the caller's SELECT as a derived table, shows its rows in a modal dialog and returns one
 * column of the row the user confirms. Open stores the binds, opens the query and fills the search
 * combos; from then on a search rewrites and reopens that same Query until the dialog ends. One
 * instance can serve many calls, so Open replaces the SQL, binds, search text and panel state each
 * time.
 */
#include <framework/lookups/C_PesquisaGlobal2.h>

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

QPointer<TF_PesquisaGlobal2> F_PesquisaGlobal2;

using namespace framework;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *owner)
    : PesquisaGlobalBase(owner, QStringLiteral("F_PesquisaGlobal2"), false)
{
    DBGrid1 = criaDBGrid1();
    botaoPesquisa->onClick = [this] { B_PesquisaClick(); };
    Localizar1->onClick = [this] {
        B_PesquisaClick();
        DBGrid1->setFocus();
    };
    onShow = [this] {
        if (Word_Search->isVisibleTo(this) && Word_Search->isEnabled())
            Word_Search->setFocus();
    };
}

QVariant TF_PesquisaGlobal2::Open(const QString &SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style)
{
    return Open(SQL, ResultField, DefaultField, DefaultOperator, Style, {});
}

QVariant TF_PesquisaGlobal2::Open(const QString &SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const db::Binds &parametros)
{
    m_binds = parametros;
    Query->close();
    Query->sql().setLines({QStringLiteral("SELECT * FROM ("), SQL, QStringLiteral(") X"),
                           kClausulaWhere, kClausulaOrderBy});
    abreQuery();
    Word_Search->setText(QString());
    setSearchPanelVisible(Style == pgWordSearch);
    if (Style == pgWordSearch) {
        // The field names come from the opened query, so this has to follow abreQuery. Both
        // defaults count from 1, and selecionaEntrada ignores one that is out of range.
        ComboBox1->setItems(Query->fieldNames());
        selecionaEntrada(ComboBox1, DefaultField);
        selecionaEntrada(ComboBox2, DefaultOperator);
    }
    const bool chosen = showModal() == ui::ModalResult::Ok;
    // Read before the close below, which ends access to the current row.
    const QVariant result = chosen ? currentRowValue(*Query, ResultField) : QVariant();
    Query->close();
    return result;
}

void TF_PesquisaGlobal2::B_PesquisaClick()
{
    pesquisa();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(ui::GridColumn *Column)
{
    sortLookupByTitle(*Query, Column->fieldName());
}
