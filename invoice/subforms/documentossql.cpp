/*
 * Holds the SQL that finds, checks and relates documents to one incoming document, as constant
 * texts with named binds and no logic of their own. A save runs from the Localiza texts, which
 * turn typed fields into a key, through the count and Lancada checks, to the insert; the Pesquisa
 * and Dados texts serve the lookups and the display of a chosen document. The link table
 * NOTA_ENTRADA_DOCUMENTOS ties them together: the insert writes it, and the checks and document
 * lookups read it to leave out or report what is already related. Bind names are part of the
 * contract with the callers, so renaming one here means renaming it there.
 */
#include "documentossql.h"

namespace subforms::documentossql {

// The window count repeats the number of matches on each row, so one fetch tells a unique hit from
// an ambiguous one; no match gives no row, not a zero. UNION removes duplicates before counting: a
// document that joins both a customer and a supplier counts once. A null cgc drops the party
// filter. The situation is returned, not filtered, so the caller has to judge it.
const char *const LocalizaEntrada =
    R"sql(SELECT count(*) OVER () AS quantidade, t.sequencial_nota_entrada, t.situacao
  FROM (SELECT ne.sequencial_nota_entrada, ne.situacao
          FROM NORVA_MAT.NOTA_ENTRADA ne
          JOIN NORVA_FIN.CLIENTE c ON c.codigo_cliente = ne.codigo_cliente
         WHERE ne.nota_entrada = :nota_entrada
           AND ne.serie = :serie
           AND ne.especie = :especie
           AND (CAST(:cgc AS varchar) IS NULL OR c.cgc = :cgc)
        UNION
        SELECT ne.sequencial_nota_entrada, ne.situacao
          FROM NORVA_MAT.NOTA_ENTRADA ne
          JOIN NORVA_MAT.FORNECEDOR f ON f.codigo_fornecedor = ne.codigo_fornecedor
         WHERE ne.nota_entrada = :nota_entrada
           AND ne.serie = :serie
           AND ne.especie = :especie
           AND (CAST(:cgc AS varchar) IS NULL OR f.cgc = :cgc)) t)sql";

// An empty text in an optional bind makes the column compare with itself, which drops that filter:
// serie '' with especie 'X' finds every series of species X. A row whose column is null still
// fails that comparison and is not found.
const char *const LocalizaSaida =
    R"sql(SELECT count(*) OVER () AS quantidade, n.sequencial_nota_saida, n.situacao
  FROM NORVA_MAT.NOTA_SAIDA n
 WHERE n.nota_saida = :nota_saida
   AND n.sequencial_romaneio = decode(CAST(:sequencial_romaneio AS VARCHAR), '', n.sequencial_romaneio,
                                      CAST(:sequencial_romaneio AS NUMERIC))
   AND n.serie = decode(CAST(:serie AS VARCHAR), '', n.serie, :serie)
   AND n.especie = decode(CAST(:especie AS VARCHAR), '', n.especie, :especie))sql";

// Gives one row in every case, with 0 when the pair is not related yet. It shares the bind chave
// with SaidaRelacionada, so the same binds fit either check.
const char *const EntradaRelacionada = R"sql(SELECT count(*)
  FROM NORVA_MAT.NOTA_ENTRADA_DOCUMENTOS
 WHERE sequencial_nota_entrada = :sequencial_nota_entrada
   AND nota_entrada_relacionada = :chave)sql";

const char *const SaidaRelacionada = R"sql(SELECT count(*)
  FROM NORVA_MAT.NOTA_ENTRADA_DOCUMENTOS
 WHERE sequencial_nota_entrada = :sequencial_nota_entrada
   AND nota_saida_relacionada = :chave)sql";

// An unknown or null category gives no row, which the caller must tell apart from a stored value.
const char *const PermiteRelacionarRomaneio = R"sql(SELECT permite_relacionar_romaneio
  FROM NORVA_MAT.CATEGORIA_NOTA_ENTRADA
 WHERE sequencial_categoria_entrada = :sequencial_categoria_entrada)sql";

// Of outgoing documents 10, 11 and 12 on a load list, with 11 already related here and 12 in
// situation C, only 10 comes back, so saving the same list again adds just the remainder. A null
// situation also fails NOT IN and leaves the document out.
const char *const SaidasDoRomaneio = R"sql(SELECT n.sequencial_nota_saida
  FROM NORVA_MAT.NOTA_SAIDA n
 WHERE n.sequencial_romaneio = :sequencial_romaneio
   AND n.situacao NOT IN ('C', 'R')
   AND NOT EXISTS (SELECT 1
                     FROM NORVA_MAT.NOTA_ENTRADA_DOCUMENTOS d
                    WHERE d.sequencial_nota_entrada = :sequencial_nota_entrada
                      AND d.nota_saida_relacionada = n.sequencial_nota_saida))sql";

// The inner select repeats the conditions of SaidasDoRomaneio, so the check covers exactly the
// documents a save would insert; change both together. As it skips those already related to the
// current document, the numbers returned belong to other incoming documents.
const char *const RomaneioLancado = R"sql(SELECT DISTINCT ne.nota_entrada
  FROM NORVA_MAT.NOTA_ENTRADA ne
  JOIN NORVA_MAT.NOTA_ENTRADA_DOCUMENTOS d ON d.sequencial_nota_entrada = ne.sequencial_nota_entrada
 WHERE d.nota_saida_relacionada IN
       (SELECT n.sequencial_nota_saida
          FROM NORVA_MAT.NOTA_SAIDA n
         WHERE n.sequencial_romaneio = :sequencial_romaneio
           AND n.situacao NOT IN ('C', 'R')
           AND NOT EXISTS (SELECT 1
                             FROM NORVA_MAT.NOTA_ENTRADA_DOCUMENTOS r
                            WHERE r.sequencial_nota_entrada = :sequencial_nota_entrada
                              AND r.nota_saida_relacionada = n.sequencial_nota_saida)))sql";

// Unlike RomaneioLancado, this has no bind for the current document, so an existing relation to it
// is returned too. DISTINCT works on the number alone: two incoming documents with the same number
// give one row.
const char *const SaidaLancada = R"sql(SELECT DISTINCT ne.nota_entrada
  FROM NORVA_MAT.NOTA_ENTRADA ne
  JOIN NORVA_MAT.NOTA_ENTRADA_DOCUMENTOS d ON d.sequencial_nota_entrada = ne.sequencial_nota_entrada
 WHERE d.nota_saida_relacionada = :sequencial_nota_saida)sql";

// A key of 0 is stored as null, so the caller passes 0 for the side that does not apply: 0 and 57
// store a null incoming key and outgoing key 57. The id comes from a sequence, so a rolled back
// insert leaves a gap.
const char *const InsereDocumento = R"sql(INSERT INTO NORVA_MAT.NOTA_ENTRADA_DOCUMENTOS
       (id_nota_entrada_documentos, sequencial_nota_entrada, nota_entrada_relacionada,
        nota_saida_relacionada)
VALUES (nextval('NORVA_MAT.SQ_NOTA_ENTRADA_DOCUMENTOS'), :sequencial_nota_entrada,
        decode(CAST(:nota_entrada_relacionada AS NUMERIC), 0, NULL, :nota_entrada_relacionada),
        decode(CAST(:nota_saida_relacionada AS NUMERIC), 0, NULL, :nota_saida_relacionada)))sql";

// EXISTS keeps only parties that have an incoming document. One that is both customer and supplier
// appears twice when its codes differ, since UNION compares whole rows.
const char *const PesquisaParte =
    R"sql(SELECT c.razao_social "Razão Social", c.cgc "CNPJ", c.codigo_cliente "Código"
  FROM NORVA_FIN.CLIENTE c
 WHERE EXISTS (SELECT 1 FROM NORVA_MAT.NOTA_ENTRADA ne WHERE ne.codigo_cliente = c.codigo_cliente)
UNION
SELECT f.razao_social, f.cgc, f.codigo_fornecedor
  FROM NORVA_MAT.FORNECEDOR f
 WHERE EXISTS (SELECT 1 FROM NORVA_MAT.NOTA_ENTRADA ne
                WHERE ne.codigo_fornecedor = f.codigo_fornecedor))sql";

// The lookup takes its result by column position, so both branches must keep this column order.
// The exclusions stand in each branch because a document may come through either join. The current
// document is left out so that it cannot be related to itself; if its key is null, the <> test is
// never true and the list is empty.
const char *const PesquisaEntrada =
    R"sql(SELECT ne.nota_entrada "Número Documento", ne.serie "Série", ne.especie "Espécie",
       c.razao_social "Fornecedor/Cliente", ne.sequencial_nota_entrada "Sequencial"
  FROM NORVA_MAT.NOTA_ENTRADA ne
  JOIN NORVA_FIN.CLIENTE c ON c.codigo_cliente = ne.codigo_cliente
 WHERE (CAST(:cgc AS varchar) IS NULL OR c.cgc = :cgc)
   AND ne.situacao NOT IN ('R', 'C')
   AND ne.sequencial_nota_entrada <> :sequencial_nota_entrada
   AND NOT EXISTS (SELECT 1
                     FROM NORVA_MAT.NOTA_ENTRADA_DOCUMENTOS d
                    WHERE d.sequencial_nota_entrada = :sequencial_nota_entrada
                      AND d.nota_entrada_relacionada = ne.sequencial_nota_entrada)
UNION
SELECT ne.nota_entrada, ne.serie, ne.especie, f.razao_social, ne.sequencial_nota_entrada
  FROM NORVA_MAT.NOTA_ENTRADA ne
  JOIN NORVA_MAT.FORNECEDOR f ON f.codigo_fornecedor = ne.codigo_fornecedor
 WHERE (CAST(:cgc AS varchar) IS NULL OR f.cgc = :cgc)
   AND ne.situacao NOT IN ('R', 'C')
   AND ne.sequencial_nota_entrada <> :sequencial_nota_entrada
   AND NOT EXISTS (SELECT 1
                     FROM NORVA_MAT.NOTA_ENTRADA_DOCUMENTOS d
                    WHERE d.sequencial_nota_entrada = :sequencial_nota_entrada
                      AND d.nota_entrada_relacionada = ne.sequencial_nota_entrada))sql";

// No filter applies, so load lists without any available document are offered as well.
const char *const PesquisaRomaneio =
    R"sql(SELECT r.sequencial_romaneio "Romaneio", trunc(r.data) "Data",
       r.placa_veiculo || ' / ' || r.uf_placa "Placa / U.F."
  FROM NORVA_VEN.ROMANEIO r)sql";

// A null load list shows the documents of all of them. The inner join hides an outgoing document
// without a matching customer, though DadosSaida can still read it.
const char *const PesquisaSaida =
    R"sql(SELECT n.nota_saida "Número Documento", c.razao_social "Cliente",
       n.sequencial_romaneio "Romaneio", n.serie "Série", n.especie "Espécie",
       n.sequencial_nota_saida "Sequencial"
  FROM NORVA_MAT.NOTA_SAIDA n
  JOIN NORVA_FIN.CLIENTE c ON c.codigo_cliente = n.codigo_cliente
 WHERE (CAST(:sequencial_romaneio AS varchar) IS NULL
        OR n.sequencial_romaneio = CAST(:sequencial_romaneio AS numeric))
   AND n.situacao NOT IN ('R', 'C')
   AND NOT EXISTS (SELECT 1
                     FROM NORVA_MAT.NOTA_ENTRADA_DOCUMENTOS d
                    WHERE d.sequencial_nota_entrada = :sequencial_nota_entrada
                      AND d.nota_saida_relacionada = n.sequencial_nota_saida))sql";

// A cgc present in both tables yields one name, and without an ORDER BY which one is not
// guaranteed.
const char *const NomeDaParte = R"sql(SELECT razao_social FROM NORVA_FIN.CLIENTE WHERE cgc = :cgc
UNION ALL
SELECT razao_social FROM NORVA_MAT.FORNECEDOR WHERE cgc = :cgc
LIMIT 1)sql";

// LIMIT applies to the whole union, so a document with both parties still gives a single row, from
// either branch. With neither party there is no row at all.
const char *const DadosEntrada =
    R"sql(SELECT c.cgc, c.razao_social, ne.nota_entrada, ne.serie, ne.especie
  FROM NORVA_MAT.NOTA_ENTRADA ne
  JOIN NORVA_FIN.CLIENTE c ON c.codigo_cliente = ne.codigo_cliente
 WHERE ne.sequencial_nota_entrada = :sequencial_nota_entrada
UNION
SELECT f.cgc, f.razao_social, ne.nota_entrada, ne.serie, ne.especie
  FROM NORVA_MAT.NOTA_ENTRADA ne
  JOIN NORVA_MAT.FORNECEDOR f ON f.codigo_fornecedor = ne.codigo_fornecedor
 WHERE ne.sequencial_nota_entrada = :sequencial_nota_entrada
LIMIT 1)sql";

// The left join keeps the document when its customer is missing; the name is then null.
const char *const DadosSaida =
    R"sql(SELECT n.sequencial_romaneio, n.nota_saida, n.serie, n.especie, c.razao_social
  FROM NORVA_MAT.NOTA_SAIDA n
  LEFT JOIN NORVA_FIN.CLIENTE c ON c.codigo_cliente = n.codigo_cliente
 WHERE n.sequencial_nota_saida = :sequencial_nota_saida)sql";

const std::vector<Text> &allTexts()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. The list is kept by hand: a new statement is absent from it until added here
    // under its own name.
    static const std::vector<Text> texts{
        {"LocalizaEntrada", LocalizaEntrada},
        {"LocalizaSaida", LocalizaSaida},
        {"EntradaRelacionada", EntradaRelacionada},
        {"SaidaRelacionada", SaidaRelacionada},
        {"PermiteRelacionarRomaneio", PermiteRelacionarRomaneio},
        {"RomaneioLancado", RomaneioLancado},
        {"SaidaLancada", SaidaLancada},
        {"SaidasDoRomaneio", SaidasDoRomaneio},
        {"InsereDocumento", InsereDocumento},
        {"PesquisaParte", PesquisaParte},
        {"PesquisaEntrada", PesquisaEntrada},
        {"PesquisaRomaneio", PesquisaRomaneio},
        {"PesquisaSaida", PesquisaSaida},
        {"NomeDaParte", NomeDaParte},
        {"DadosEntrada", DadosEntrada},
        {"DadosSaida", DadosSaida},
    };
    return texts;
}

} // namespace subforms::documentossql
