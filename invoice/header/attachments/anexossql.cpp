/*
 * Holds the SQL that stores a file in an attachment row and reads one back by key, from the
 * document's table or the payable title's.
 */
#include "anexossql.h"

namespace header::anexossql {

const char *const GravaArquivo = R"sql(UPDATE NORVA_MAT.NOTA_ENTRADA_ANEXOS
   SET ARQUIVO = :ARQUIVO
WHERE ID_NOTA_ENTRADA_ANEXOS = :ID_NOTA_ENTRADA_ANEXOS)sql";

const char *const ArquivoNota =
    R"sql(SELECT NOME_ARQUIVO, ARQUIVO FROM NORVA_MAT.NOTA_ENTRADA_ANEXOS WHERE ID_NOTA_ENTRADA_ANEXOS = :ID_ANEXO)sql";

const char *const ArquivoTitulo =
    R"sql(SELECT NOME_ARQUIVO, ARQUIVO FROM NORVA_FIN.TITULO_PAGAR_ANEXOS WHERE ID_TITULO_PAGAR_ANEXOS = :ID_ANEXO)sql";

const std::vector<Text> &allTexts()
{
    // A new statement must be added here too, or users of this list will miss it.
    static const std::vector<Text> texts{
        {"GravaArquivo", GravaArquivo},
        {"ArquivoNota", ArquivoNota},
        {"ArquivoTitulo", ArquivoTitulo},
    };
    return texts;
}

} // namespace header::anexossql
