#pragma once

#include <framework/lookups/pesquisaglobalbase.h>

#include <QPointer>
#include <QVariant>

namespace ui {
class DBGrid;
class GridColumn;
} // namespace ui

/// The generation-5 lookup: as generation 2, ordered by OrderField, ROWID kept out of sight, and
/// a search with exactly one match chooses it at once.
class TF_PesquisaGlobal5 : public framework::PesquisaGlobalBase
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget *owner);

    /// Column ResultField (1-based) of the chosen row; Null on Cancel or an empty list.
    /// @throw db::Error when the caller's SQL cannot open.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString &OrderField = {});
    /// The same with values bound to the parameters of SQL (set before every open and search).
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString &OrderField, const db::Binds &parametros);

    void B_LocalizaClick();
    void DBGrid1TitleClick(ui::GridColumn *Column);
    void QueryAfterOpen();

    ui::DBGrid *DBGrid1;

private:
    bool m_wordSearch = false;
};

/// The shared instance, created when the library loads.
extern QPointer<TF_PesquisaGlobal5> F_PesquisaGlobal5;
