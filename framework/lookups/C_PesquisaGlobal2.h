#pragma once

#include <framework/lookups/pesquisaglobalbase.h>

#include <QPointer>
#include <QVariant>

namespace ui {
class DBGrid;
class GridColumn;
} // namespace ui

/// The generation-2 lookup: a list from the caller's SELECT with an optional word search.
class TF_PesquisaGlobal2 : public framework::PesquisaGlobalBase
{
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget *owner);

    /// Column ResultField (1-based) of the chosen row; Null on Cancel or an empty list.
    /// @throw db::Error when the caller's SQL cannot open.
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style);
    /// The same with values bound to the parameters of SQL (set before every open and search).
    QVariant Open(const QString &SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const db::Binds &parametros);

    void B_PesquisaClick();
    void DBGrid1TitleClick(ui::GridColumn *Column);

    ui::DBGrid *DBGrid1;
};

/// The shared instance, created when the library loads.
extern QPointer<TF_PesquisaGlobal2> F_PesquisaGlobal2;
