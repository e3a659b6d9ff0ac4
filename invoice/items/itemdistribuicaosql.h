#pragma once

// The SQL texts of the item's cost distribution page: the item's distribution lines with their
// names and their writes, the item's totals, the trip expense a line was made from and its
// release, the plant orders of the document's purchase orders, the balance a line may take and
// the lines made from a distribution table. Parameters are bound by name.

#include <invoice/header/context/headersql.h>

#include <vector>

namespace items::distribuicaosql {

/// `Q_Objeto_Custo_Empenho`: the lines of the item (:MATERIAL, :ALMOXARIFADO,
/// :SEQUENCIAL_NOTA_ENTRADA) with the asset, commitment, cost object and order they name; a line
/// without commitment is listed too.
extern const char *const Q_Objeto_Custo_Empenho;
/// `UPD_Objeto_Custo_Empenho`: every column of a line written, addressed by its old key.
extern const char *const InsereLinha;
extern const char *const ModificaLinha;
extern const char *const ExcluiLinha;
/// `Q_Total_Custo` of the item :SEQUENCIAL_ITEM_ENTRADA (of :MATERIAL in :NOTA_ENTRADA, with the
/// discount :VALOR_DESCONTO typed on it): VALOR_DISTRIBUIDO over its own lines (document,
/// material, warehouse) and A_DISTRIBUIR, its base less that. One row.
extern const char *const Q_Total_Custo;
/// `Q_Viagem_Despesa`: the trip expense line :id_objeto_custo_item_entrada was made from.
extern const char *const Q_Viagem_Despesa;
/// The trip expense :id_cte_viagem_despesa (a text; empty: none) paid by no line again.
extern const char *const LiberaViagemDespesa;
/// The value of the stored lines of the item (:material, :almoxarifado, :nota_entrada) but the
/// line :id_objeto_custo_item_entrada.
extern const char *const SaldoOutrasLinhas;
/// The flag of the document's category that asks for the asset of a line
/// (:sequencial_categoria_entrada).
extern const char *const InformarEquipamento;
/// The lines of the item from the distribution table :p_id_tabela_rateio (the procedure
/// commits nothing; the block's own commit is left to the save unit it runs in).
extern const char *const IncluirDistribuicaoEntrada;

/// Every text above.
const std::vector<header::sql::Text> &allTexts();

} // namespace items::distribuicaosql
