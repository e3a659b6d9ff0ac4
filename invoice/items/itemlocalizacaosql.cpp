/*
 * Holds the statements that store an item's series and plate numbers, keep its locations and give
 * its assets their cost objects. Names after a colon are bound at run time, and those beginning
 * with OLD_ carry the value a field had before the edit. The location rows written by the insert
 * and modify statements are what EntregaBens later reads, so they must be stored before it runs.
 */
#include "itemlocalizacaosql.h"

namespace items::localizacaosql {

// The row is found by its old key, so the statement still hits it when the key is among the
// changed values.
const char *const SeriePlacaModifica = R"sql(UPDATE NORVA_MAT.ITEM_ENTRADA_BEM
   SET ID_ITEM_ENTRADA_BEM = :ID_ITEM_ENTRADA_BEM,
       SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA,
       ID_BEM = :ID_BEM,
       NUMERO_SERIE = :NUMERO_SERIE,
       NUMERO_PLACA_REGISTRO = :NUMERO_PLACA_REGISTRO
 WHERE ID_ITEM_ENTRADA_BEM = :OLD_ID_ITEM_ENTRADA_BEM)sql";

const char *const SeriePlacaInsere = R"sql(INSERT INTO NORVA_MAT.ITEM_ENTRADA_BEM
       (ID_ITEM_ENTRADA_BEM, SEQUENCIAL_ITEM_ENTRADA, ID_BEM, NUMERO_SERIE, NUMERO_PLACA_REGISTRO)
VALUES (:ID_ITEM_ENTRADA_BEM, :SEQUENCIAL_ITEM_ENTRADA, :ID_BEM, :NUMERO_SERIE,
        :NUMERO_PLACA_REGISTRO))sql";

const char *const SeriePlacaExclui = R"sql(DELETE FROM NORVA_MAT.ITEM_ENTRADA_BEM
 WHERE ID_ITEM_ENTRADA_BEM = :OLD_ID_ITEM_ENTRADA_BEM)sql";

// The description shown in the grid is left out, because it belongs to OBJETO_CUSTO.
const char *const LocalizacaoInsere = R"sql(INSERT INTO NORVA_FIS.LOCALIZACAO_BEM
       (ID_LOCALIZACAO_BEM, SEQUENCIAL_ITEM_ENTRADA, CODIGO_OBJETO_CUSTO, QUANTIDADE)
VALUES (:ID_LOCALIZACAO_BEM, :SEQUENCIAL_ITEM_ENTRADA, :CODIGO_OBJETO_CUSTO, :QUANTIDADE))sql";

// The item's key is not in the SET list, so a location stays with the item it was inserted for.
const char *const LocalizacaoModifica = R"sql(UPDATE NORVA_FIS.LOCALIZACAO_BEM
   SET CODIGO_OBJETO_CUSTO = :CODIGO_OBJETO_CUSTO,
       QUANTIDADE = :QUANTIDADE
 WHERE ID_LOCALIZACAO_BEM = :OLD_ID_LOCALIZACAO_BEM)sql";

const char *const LocalizacaoExclui = R"sql(DELETE FROM NORVA_FIS.LOCALIZACAO_BEM
 WHERE ID_LOCALIZACAO_BEM = :OLD_ID_LOCALIZACAO_BEM)sql";

// Uses the same order by key in which EntregaBens numbers the assets.
const char *const Q_Bens = R"sql(SELECT B.ID_BEM
  FROM NORVA_FIS.BEM B
 WHERE B.SEQUENCIAL_ITEM_ENTRADA = :sequencial_item_entrada
 ORDER BY B.ID_BEM)sql";

// Limited to active cost objects like the name lookup in the editor, so a chosen code also finds
// its description there.
const char *const PesquisaObjetoCusto =
    R"sql(SELECT O.DESCRICAO "Objeto Custo", O.CODIGO_OBJETO_CUSTO "Código"
  FROM NORVA_GER.OBJETO_CUSTO O
 WHERE O.ATIVO = 1)sql";

// The walk as one statement: the n-th asset (key order) falls in the location row whose running
// total of quantities first reaches n. A negative quantity counts as 0, as an empty loop.
const char *const EntregaBens = R"sql(UPDATE NORVA_FIS.BEM B
   SET CODIGO_OBJETO_CUSTO = E.CODIGO_OBJETO_CUSTO
  FROM (SELECT A.ID_BEM, L.CODIGO_OBJETO_CUSTO
          FROM (SELECT X.ID_BEM, ROW_NUMBER() OVER (ORDER BY X.ID_BEM) N
                  FROM NORVA_FIS.BEM X
                 WHERE X.SEQUENCIAL_ITEM_ENTRADA = :sequencial_item_entrada) A
          JOIN (SELECT Y.CODIGO_OBJETO_CUSTO, GREATEST(NVL(Y.QUANTIDADE, 0), 0) QUANTIDADE,
                       SUM(GREATEST(NVL(Y.QUANTIDADE, 0), 0))
                           OVER (ORDER BY Y.ID_LOCALIZACAO_BEM) ATE
                  FROM NORVA_FIS.LOCALIZACAO_BEM Y
                  JOIN NORVA_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = Y.CODIGO_OBJETO_CUSTO
                 WHERE Y.SEQUENCIAL_ITEM_ENTRADA = :sequencial_item_entrada) L
            ON A.N > L.ATE - L.QUANTIDADE AND A.N <= L.ATE) E
 WHERE B.ID_BEM = E.ID_BEM)sql";

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. It is kept by hand: a new statement is missing from it until a line is added.
const std::vector<header::sql::Text> &allTexts()
{
    static const std::vector<header::sql::Text> texts = {
        {"SeriePlacaModifica", SeriePlacaModifica},
        {"SeriePlacaInsere", SeriePlacaInsere},
        {"SeriePlacaExclui", SeriePlacaExclui},
        {"LocalizacaoInsere", LocalizacaoInsere},
        {"LocalizacaoModifica", LocalizacaoModifica},
        {"LocalizacaoExclui", LocalizacaoExclui},
        {"Q_Bens", Q_Bens},
        {"PesquisaObjetoCusto", PesquisaObjetoCusto},
        {"EntregaBens", EntregaBens},
    };
    return texts;
}

} // namespace items::localizacaosql
