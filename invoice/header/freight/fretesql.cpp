/*
 * Holds the SQL of the freight tab's date check and of the reception lookup, and lists both by
 * name.
 */
#include "fretesql.h"

namespace header::fretesql {

const char *const NotaTransportada = R"sql(SELECT /*PRG #1754*/ nota_entrada, data_entrada
  FROM NORVA_MAT.nota_entrada
 WHERE sequencial_nota_entrada = :sequencial_nota_entrada)sql";

// The first NOT EXISTS compares series and number, so a reception already entered as a document
// drops out even if that document does not refer to it. A null serie never compares equal, which
// leaves such a reception to the second test, on the reception's id.
const char *const PesquisaRecepcao =
    R"sql(SELECT r.id_recepcao_produto "Código Recepção", r.data_recepcao "Data",
       r.numero_nota_entrada "Nº Romaneio"
  FROM NORVA_VEN.recepcao_produto r
 WHERE r.codigo_empresa = :codigo_empresa
   AND NOT EXISTS (SELECT 1 FROM NORVA_MAT.nota_entrada n
                    WHERE n.serie = r.serie AND n.nota_entrada = r.numero_nota_entrada)
   AND NOT EXISTS (SELECT 1 FROM NORVA_MAT.nota_entrada n
                    WHERE n.id_recepcao_produto = r.id_recepcao_produto)
   AND r.id_entidade = :id_entidade)sql";

const std::vector<Text> &allTexts()
{
    static const std::vector<Text> texts{
        {"NotaTransportada", NotaTransportada},
        {"PesquisaRecepcao", PesquisaRecepcao},
    };
    return texts;
}

} // namespace header::fretesql
