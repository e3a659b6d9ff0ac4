#pragma once

// The arithmetic of an imported item row, apart from the tables and the database: the tax
// columns of one merged item from its values and its situations, and the arguments the shell's
// ICMS calculation takes for it under automatic entry-tax rules.

#include <shell/U_NORVA_Texto.h>

#include <optional>

namespace xmlimport {

/// One merged item's values (a row of `RxMemoryDataAux`) the item row is computed from.
struct ItemImportado
{
    double produtoValor = 0, descontoItem = 0, despesas = 0, frete = 0;
    double produtoQtde = 0, quantidadeConvertida = 0;
    double aliquotaIpi = 0, aliquotaIcms = 0, reducaoIcms = 0, aliquotaPis = 0, aliquotaCofins = 0;
    double baseIcms = 0, valorIcms = 0, baseIpi = 0, valorIpi = 0;
    double basePis = 0, valorPis = 0, baseCofins = 0, valorCofins = 0;
};

/// The firm's rows of an item's three situations; nothing where the table holds no row (taxed
/// with credit).
struct SituacoesItem
{
    struct Icms
    {
        double tipoTributacao = 0;
        double substituicaoTributaria = 0;
    };
    struct PisCofins
    {
        double tipoTributacao = 0;
        double tributadoAliquotaZero = 0;
    };
    std::optional<double> tipoTributacaoIpi;
    std::optional<Icms> icms;
    std::optional<PisCofins> pisCofins;
};

/// The computed columns of one `ITEM_ENTRADA` row.
struct ColunasItem
{
    double quantidade = 0, quantidadeConversao = 0, valorUnitario = 0;
    double valorMercadoria = 0, valorTotal = 0;
    /// round2Par of value, discount, expenses and freight (NF-e; 0 for a CT-e).
    double basePadrao = 0;
    double ipi = 0, valorIpi = 0, valorIpiNfe = 0, aliquotaIpiNfe = 0, baseIpi = 0;
    double icms = 0, aliquotaIcmsNfe = 0, valorIcmsNfe = 0, baseIcms = 0;
    double aliquotaPis = 0, aliquotaCofins = 0, basePis = 0, baseCofins = 0;
    double valorPisNfe = 0, valorCofinsNfe = 0;
    int creditaIpi = 0, creditaIcms = 0, creditaIcmsSt = 0, creditaPis = 0, creditaCofins = 0;

    /// Some tax is credited (the invoice's average cost is then generated).
    bool creditaAlgum() const
    {
        return creditaIpi == 1 || creditaIcms == 1 || creditaIcmsSt == 1 || creditaPis == 1 ||
               creditaCofins == 1;
    }
};

/// The quantities, values and tax columns of a merged item. cte: the ICMS and IPI bases are the
/// header's total (valorTotalNota); for an NF-e the ICMS base is the document's and an IPI, PIS
/// or COFINS base of 0 is the standard base.
ColunasItem colunasItem(const ItemImportado &item, const SituacoesItem &situacoes, bool cte,
                        double valorTotalNota);

/// What the ICMS calculation of an item under automatic rules knows beside the item's values.
struct RegraIcmsItem
{
    /// The ICMS situation's `CODIGO_TIPO_TRIBUTACAO` (1 when the firm has no row for it).
    double tipoTributacao = 1;
    /// The material's `DESTACA_IPI_BASE_CALCULO_ICMS` is 1.
    bool ipiNaBase = false;
    /// A transfer (or special-regime) category and the situation "090".
    bool transferencia = false;
    /// The base is computed again even when the document gave one (not for an import or a
    /// complement category).
    bool recalculaBase = true;
    double sequencialNota = 0;
    double sequencialItem = 0;
};

/// The 21 arguments of `CalculaICMSItem` for an imported item, as the item editor gives them.
/// The item is its own document: its expenses are spread over its own net value (its share is
/// all of them) and its discount is already out of that value, so no document discount is
/// spread and no rounding remainder is moved between items.
shell::IcmsItemValues argumentosCalculaICMSItem(const ItemImportado &item,
                                                const RegraIcmsItem &regra);

} // namespace xmlimport
