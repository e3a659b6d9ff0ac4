/*
 * Supplies the Oracle queries behind two links of an entry document: to an instalment of an
 * expense contract and to a closed commission account. For each link a lookup lists the candidates
 * under quoted column titles, and narrower statements read back the one that was picked or typed.
 * The queries that offer or accept a title or account share one availability rule: it is taken
 * when a nota_entrada row other than :sequencial_nota_entrada points to it, so a document still
 * finds its own link when checked again. That key must be bound to a value, because a comparison
 * with NULL matches no row and would make taken titles look free.
 */
#include "contratossql.h"

namespace header::contratossql {

// A contract's pending value: its unsettled titles no other document than this one holds.

const char *const PesquisaContrato =
    R"sql(SELECT /*PRG #1754*/ c.id_contrato "Contrato", c.descricao "Descrição",
       c.id_tipo_contrato "Tipo", t.descricao "Descrição Tipo",
       to_char(tmp.valor_pendente, 'FM999G999G990D90') "Valor Pendente"
  FROM NORVA_FIN.contrato c
  JOIN NORVA_FIN.tipo_contrato t ON t.id_tipo_contrato = c.id_tipo_contrato
 CROSS JOIN LATERAL (SELECT nvl(sum(p.valor),0) valor_pendente
                       FROM NORVA_FIN.titulo_pagar p
                      WHERE p.id_contrato = c.id_contrato
                        AND p.data_baixa is null
                        AND NOT EXISTS (SELECT 1 FROM NORVA_MAT.nota_entrada n
                                         WHERE n.sequencial_titulo_pagar = p.sequencial_titulo_pagar
                                           AND n.sequencial_nota_entrada <> :sequencial_nota_entrada)) tmp
 WHERE tmp.valor_pendente > 0
   AND c.codigo_fornecedor = :codigo_fornecedor
 ORDER BY c.id_contrato)sql";

// The sum is built in an inner query so that the outer one can filter on it. With open titles of
// 100 and 250, the second held by another document, 100 is pending and the row comes back; with
// both held the sum is 0 and there is no row. The supplier is returned and not filtered, which
// leaves the comparison to the caller.
const char *const Contrato =
    R"sql(select /*PRG #1754*/ tmp.descricao_contrato, tmp.codigo_fornecedor
  from (SELECT c.descricao descricao_contrato, c.codigo_fornecedor,
               (SELECT nvl(sum(p.valor),0)
                  FROM NORVA_FIN.titulo_pagar p
                 WHERE p.id_contrato = c.id_contrato
                   AND p.data_baixa is null
                   AND NOT EXISTS (SELECT 1 FROM NORVA_MAT.nota_entrada n
                                    WHERE n.sequencial_titulo_pagar = p.sequencial_titulo_pagar
                                      AND n.sequencial_nota_entrada <> :sequencial_nota_entrada)) valor_pendente
          FROM NORVA_FIN.contrato c
         WHERE c.id_contrato = :id_contrato) tmp
 where tmp.valor_pendente > 0)sql";

// Asks nothing about pending values, so it still names the owner of a fully settled contract, for
// which Contrato returns no row.
const char *const FornecedorContrato = R"sql(SELECT /*PRG #1754*/ c.codigo_fornecedor
  FROM NORVA_FIN.contrato c
 WHERE c.id_contrato = :id_contrato)sql";

// Binds contract and supplier together, so a contract of another supplier gives an empty list. The
// value is formatted text meant for display; ParcelaPorTitulo and ParcelaPorNumero return it as a
// number.
const char *const PesquisaParcela =
    R"sql(SELECT /*PRG #1754*/ p.sequencial_titulo_pagar "Sequencial", p.numero_titulo "Número Título",
       p.data_vencimento "Data Vencimento", to_char(p.valor, 'FM999G999G990D90') "Valor"
  FROM NORVA_FIN.contrato c, NORVA_FIN.titulo_pagar p
 WHERE p.id_contrato = c.id_contrato
   AND p.data_baixa is null
   AND NOT EXISTS (SELECT 1 FROM NORVA_MAT.nota_entrada n
                    WHERE n.sequencial_titulo_pagar = p.sequencial_titulo_pagar
                      AND n.sequencial_nota_entrada <> :sequencial_nota_entrada)
   AND c.id_contrato = :id_contrato
   AND c.codigo_fornecedor = :codigo_fornecedor
 order by p.data_vencimento desc)sql";

// Reads by key alone: a settled title, or one another document holds, still gives its number.
const char *const NumeroTitulo = R"sql(SELECT /*PRG #1754*/ p.numero_titulo
  FROM NORVA_FIN.titulo_pagar p
 WHERE p.sequencial_titulo_pagar = :sequencial_titulo_pagar)sql";

// Takes no contract parameter. The join to contrato still drops titles without a contract and
// carries the supplier condition.
const char *const ParcelaPorTitulo =
    R"sql(SELECT /*PRG #1754*/ p.sequencial_titulo_pagar, p.numero_titulo "Número Título",
       p.data_vencimento "Data Vencimento", p.valor
  FROM NORVA_FIN.contrato c, NORVA_FIN.titulo_pagar p
 WHERE p.id_contrato = c.id_contrato
   AND p.data_baixa is null
   AND NOT EXISTS (SELECT 1 FROM NORVA_MAT.nota_entrada n
                    WHERE n.sequencial_titulo_pagar = p.sequencial_titulo_pagar
                      AND n.sequencial_nota_entrada <> :sequencial_nota_entrada)
   AND c.codigo_fornecedor = :codigo_fornecedor
  and p.sequencial_titulo_pagar = :sequencial_titulo_pagar
 order by p.data_vencimento,p.numero_titulo desc)sql";

// A typed number need not be unique within a contract; if several open titles carry it, the one
// due first is the first row.
const char *const ParcelaPorNumero =
    R"sql(SELECT /*PRG #1754*/ p.sequencial_titulo_pagar, p.numero_titulo "Número Título",
       p.data_vencimento "Data Vencimento", p.valor
  FROM NORVA_FIN.contrato c, NORVA_FIN.titulo_pagar p
 WHERE p.id_contrato = c.id_contrato
   AND p.data_baixa is null
   AND NOT EXISTS (SELECT 1 FROM NORVA_MAT.nota_entrada n
                    WHERE n.sequencial_titulo_pagar = p.sequencial_titulo_pagar
                      AND n.sequencial_nota_entrada <> :sequencial_nota_entrada)
   AND c.codigo_fornecedor = :codigo_fornecedor
  and c.id_contrato =:id_contrato
  and p.numero_titulo =:numero_titulo
 order by p.data_vencimento,p.numero_titulo desc)sql";

// The supplier reaches its representative through the shared id_entidade. config_norva is joined
// without a condition, only to supply the start date, so an empty table or a null date there
// leaves the list empty.
const char *const PesquisaFechamentoComissao =
    R"sql(SELECT /*PRG #1754*/ r.codigo_representante "Código Representante",
       r.nome_fantasia "Nome Fantasia", cca.valor "Valor",
       cca.id_conta_corrente_agente "Código Fechamento Comissão"
  FROM NORVA_FIN.conta_corrente_agente cca, NORVA_FIN.representante r, NORVA_MAT.fornecedor f,
       NORVA.config_norva c
 WHERE cca.codigo_representante = r.codigo_representante
   AND f.id_entidade = r.id_entidade
   AND f.codigo_fornecedor = :codigo_fornecedor
   AND cca.data_criacao  >= trunc(c.inicio_fechamento_comissao)
   AND cca.id_historico_calculo_comissao IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM NORVA_MAT.nota_entrada n
                    WHERE n.id_conta_corrente_agente = cca.id_conta_corrente_agente
                      AND n.sequencial_nota_entrada <> :sequencial_nota_entrada))sql";

// The supplier comes back as a column and is not a parameter. Several suppliers can share the
// representative's entity, in which case the account repeats once for each, lowest supplier code
// first.
const char *const FechamentoComissao =
    R"sql(SELECT /*PRG #1754*/ cca.id_conta_corrente_agente "Código Fechamento Comissão",
       r.codigo_representante "Código Representante", r.nome_fantasia "Nome Fantasia",
       f.codigo_fornecedor
  FROM NORVA_FIN.conta_corrente_agente cca, NORVA_FIN.representante r, NORVA_MAT.fornecedor f,
       NORVA.config_norva c
 WHERE cca.id_conta_corrente_agente = :id_conta_corrente_agente
   AND cca.codigo_representante = r.codigo_representante
   AND f.id_entidade = r.id_entidade
   AND cca.data_criacao  >= c.inicio_fechamento_comissao
   AND cca.id_historico_calculo_comissao IS NOT NULL
   AND NOT EXISTS (SELECT 1 FROM NORVA_MAT.nota_entrada n
                    WHERE n.id_conta_corrente_agente = cca.id_conta_corrente_agente
                      AND n.sequencial_nota_entrada <> :sequencial_nota_entrada)
 ORDER BY f.codigo_fornecedor)sql";

const std::vector<header::sql::Text> &allTexts()
{
    // Built at the first call and kept for the life of the program, so the returned reference
    // stays valid. A new statement must be added here by hand, or a caller that walks the list
    // will miss it.
    static const std::vector<header::sql::Text> texts = {
        {"PesquisaContrato", PesquisaContrato},
        {"Contrato", Contrato},
        {"FornecedorContrato", FornecedorContrato},
        {"PesquisaParcela", PesquisaParcela},
        {"NumeroTitulo", NumeroTitulo},
        {"ParcelaPorTitulo", ParcelaPorTitulo},
        {"ParcelaPorNumero", ParcelaPorNumero},
        {"PesquisaFechamentoComissao", PesquisaFechamentoComissao},
        {"FechamentoComissao", FechamentoComissao}};
    return texts;
}

} // namespace header::contratossql
