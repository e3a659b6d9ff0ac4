/*
 * Defines the query for a company's flag, where MAX yields a row even without a match and NVL
 * turns null into 0.
 */
#include "itemicmssql.h"

namespace items::icmssql {

const char *const MarcaAutoDifalEmpresa =
    R"sql(SELECT NVL(MAX(P.MARCAR_AUTO_NOTA_ENTRADA_DIFAL), 0)
  FROM NORVA_MAT.PARAMETRO_MATERIAIS P
 WHERE P.CODIGO_EMPRESA = :codigo_empresa)sql";

const std::vector<header::sql::Text> &allTexts()
{
    static const std::vector<header::sql::Text> texts = {
        {"MarcaAutoDifalEmpresa", MarcaAutoDifalEmpresa},
    };
    return texts;
}

} // namespace items::icmssql
