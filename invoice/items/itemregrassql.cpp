#include "itemregrassql.h"

namespace items::regrassql {

// An entity with several customer rows comes back once per row, all with the same id.
#define NORVA_ENTIDADE_DOCUMENTO                                                                   \
    "SELECT E.ID_ENTIDADE\n"                                                                       \
    "  FROM NORVA_VEN.ENTIDADE E\n"                                                                \
    "  LEFT JOIN NORVA_MAT.FORNECEDOR F ON F.ID_ENTIDADE = E.ID_ENTIDADE\n"                        \
    "  LEFT JOIN NORVA_FIN.CLIENTE C ON C.ID_ENTIDADE = E.ID_ENTIDADE\n"                           \
    " WHERE 1 = 1\n"

const char *const EntidadeFornecedor =
    NORVA_ENTIDADE_DOCUMENTO "AND F.CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR\n LIMIT 1";

const char *const EntidadeCliente =
    NORVA_ENTIDADE_DOCUMENTO "AND C.CODIGO_CLIENTE = :CODIGO_CLIENTE\n LIMIT 1";

#undef NORVA_ENTIDADE_DOCUMENTO

const std::vector<header::sql::Text> &allTexts()
{
    static const std::vector<header::sql::Text> texts = {
        {"EntidadeFornecedor", EntidadeFornecedor},
        {"EntidadeCliente", EntidadeCliente},
    };
    return texts;
}

} // namespace items::regrassql
