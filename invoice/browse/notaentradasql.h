#pragma once

// The SQL texts of the browse's datasets, as lines the named-block and marker routines work on.

#include "generation.h"

#include <QString>

namespace browse {

/// The list and master row of `Q_Nota_Entrada`: the classic list lacks the manifest,
/// destined-document and Multi-CTe columns, the analysis situations, the date-filter switch and
/// the search marker.
QString notaEntradaListSql(Generation generation);
/// The statements of `Upd_Nota_Entrada`.
QString notaEntradaInsertSql();
QString notaEntradaModifySql();
QString notaEntradaDeleteSql();
/// The destined documents of a company not entered yet (`Q_ImportaXML`).
QString importaXmlSql();
/// The Multi-CTe rows not finalised (`Q_MultiCTE`).
QString multiCteSql();
/// The description of the manifest event in the column (an SQL expression), the decoding of
/// every list of the module.
QString eventoDescricao(const QString &coluna);
/// The company box list (`Q_Empresa`).
QString empresaListSql();
/// That list reduced to the company of the parameter `CODIGO_EMPRESA`.
QString empresaAtualListSql();

} // namespace browse
