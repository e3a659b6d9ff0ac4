#pragma once

// How the browse bases run the filter editors: the free-text editor for generation 2 (with the
// dialog, or hidden with an extra condition) and the criteria grid for generation 5.

#include <platform/db/database.h>

#include <QString>

#include <optional>

class QWidget;
class TF_FiltroGlobal2;

namespace db {
class Query;
}

namespace framework {

/// What a generation-2 browse keeps between filter runs.
struct FilterState
{
    QString &SQL_INICIAL_Filtro;
    QString &ULTIMO_CRITERIO_Filtro;
    QString &ULTIMO_ORDER_BY_Filtro;
    QString &ULTIMA_CONDICAO_EXTRA;
};

/// B_FiltroClick (no condicao: the dialog is shown) and AplicaFiltro (condicao: hidden, as the
/// extra condition, with the values it binds by name). Re-opens MainTableFiltro when the SQL or
/// a bound value of the condition changed; a typed condition makes its opens read-only.
/// @throw db::Abort when the hidden filter's test fails.
void filterEntryGrid2(db::Query *&MainTableFiltro, FilterState estado,
                      const std::optional<QString> &condicao = std::nullopt,
                      const db::Binds &valores = {});

/// B_FiltroClick of a generation-5 browse: the kept criteria rows go to the criteria filter and
/// come back when it applied a filter; the filter form is released in all cases.
void filterEntryGrid5(QWidget *owner, db::Query &MainTable, db::Query &Q_Criterio_Filtro2,
                      TF_FiltroGlobal2 *&F_FiltroGlobal2);

} // namespace framework
