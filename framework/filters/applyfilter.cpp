/*
 * Runs the two filter editors for a browse and carries their state between runs. In generation 2
 * the kept texts go into a TF_FiltroGlobal, whose result replaces the query's SQL if something
 * changed; FilterState holds references, so the new state lands in the caller's own strings. In
 * generation 5 the kept criteria rows are copied into a form, which rewrites the query itself, and
 * are copied back on success.
 */
#include <framework/filters/applyfilter.h>

#include <framework/filters/C_FiltroGlobal.h>
#include <framework/filters/C_FiltroGlobal2.h>
#include <framework/filters/criteria.h>

#include <platform/db/query.h>
#include <platform/ui/listbox.h>
#include <platform/ui/memo.h>
#include <platform/ui/waitcursor.h>

#include <memory>

namespace framework {

void filterEntryGrid2(db::Query *&MainTableFiltro, FilterState estado,
                      const std::optional<QString> &condicao, const db::Binds &valores)
{
    const QString kept = MainTableFiltro->sql().text();
    // the same text with another bound value is another list
    bool mesmosValores = true;
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        // A name the query does not have yet counts as changed, just like a different value.
        const db::Param *atual = MainTableFiltro->params().find(it.key());
        mesmosValores = mesmosValores && atual && atual->value() == it.value();
    }
    auto editor = std::make_unique<TF_FiltroGlobal>(nullptr);
    editor->create();
    editor->SQL_MAINTABLE = estado.SQL_INICIAL_Filtro;
    editor->MemoWhere->setText(estado.ULTIMO_CRITERIO_Filtro);
    // Without condicao the last extra condition is applied again, so a filter typed in the dialog
    // adds to it rather than replacing it.
    editor->CONDICAO_EXTRA = condicao ? *condicao : estado.ULTIMA_CONDICAO_EXTRA;
    editor->ListFieldOrderSelect->setItems(fromCommaText(estado.ULTIMO_ORDER_BY_Filtro));
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        editor->ParametrosCondicao << TParametroFiltro{it.value(), it.key(), db::DataType::Unknown};

    const QString result = editor->Filtro(MainTableFiltro, condicao.has_value());
    const QList<TParametroFiltro> params = editor->ParametersValues;
    const QString memo = editor->MemoWhere->text();
    const QStringList order = editor->ListFieldOrderSelect->items();
    const QString extra = editor->CONDICAO_EXTRA;
    // The results above are copies, so the editor can be released before the query is touched.
    editor.reset();

    // A cancelled dialog returns the current text and ends here, with the kept state unchanged and
    // the query still open.
    if (result.compare(kept, Qt::CaseInsensitive) == 0 && mesmosValores)
        return;
    estado.ULTIMO_CRITERIO_Filtro = memo;
    estado.ULTIMO_ORDER_BY_Filtro = commaText(order);
    if (condicao)
        estado.ULTIMA_CONDICAO_EXTRA = extra;
    ui::WaitCursor wait;
    db::Query &q = *MainTableFiltro;
    const bool keptReadOnly = q.readOnlyOpen();
    q.close();
    q.setSql(result);
    for (const TParametroFiltro &p : params) {
        // Values are matched by name; one that the new text does not bind is skipped.
        if (db::Param *param = q.params().find(p.nome)) {
            param->setDataType(p.tipo);
            param->setValue(p.valor);
        }
    }
    // the typed condition may call any function: its opens must not write
    q.setReadOnlyOpen(!memo.trimmed().isEmpty());
    try {
        q.open();
    } catch (...) {
        // the list stays as it was; the error is shown by the caller's handler
        q.close();
        q.setSql(kept);
        q.setReadOnlyOpen(keptReadOnly);
        q.open();
        throw;
    }
}

void filterEntryGrid5(QWidget *owner, db::Query &MainTable, db::Query &Q_Criterio_Filtro2,
                      TF_FiltroGlobal2 *&F_FiltroGlobal2)
{
    // Frees the form and resets the caller's pointer on each way out, including an Abort from
    // Filtro. It holds a reference to the pointer, so it sees the form assigned after it was
    // built.
    struct Release
    {
        TF_FiltroGlobal2 *&form;
        ~Release()
        {
            delete form;
            form = nullptr;
        }
    } release{F_FiltroGlobal2};
    F_FiltroGlobal2 = new TF_FiltroGlobal2(owner);
    F_FiltroGlobal2->create();
    copyCriteria(Q_Criterio_Filtro2, *F_FiltroGlobal2->Q_Criterio);
    F_FiltroGlobal2->Filtro(MainTable);
    if (F_FiltroGlobal2->OK)
        copyCriteria(*F_FiltroGlobal2->Q_Criterio, Q_Criterio_Filtro2);
}

} // namespace framework
