#pragma once

// What tells the two item editors apart: their names, and the controls one generation has and
// the other lacks. Every difference between the two is a member here.

#include <QString>

namespace items {

struct ItemGeneration
{
    /// The form's name, as the global instance is called.
    QString formName;
    /// The header the editor belongs to (its data sources resolve under this name).
    QString headerName;
    /// The unified editor: ICMS relief fields and the tax-rule view.
    bool unified = false;
    /// The classic stock group's "Outras Despesas" edit (`VALOR_ACRESCIMO`).
    bool outrasDespesas = false;

    // The show sequence and the read-only modes.
    /// The document state "O" (awaiting analysis) exists and locks the editor like "F".
    bool situacaoEmAnalise = false;
    /// The category query opens before the show's first step instead of at its tenth.
    bool categoriaAntesDaExibicao = false;
    /// The show snapshots the ICMS relief rate (`aliq_Desoneracao_Old`/`_New`).
    bool snapshotDesoneracao = false;
    /// An item of a category that moves no stock is value-only also when the category is an
    /// ICMS transfer.
    bool soValorNaTransferencia = false;

    // ---- Lifecycle and save ----
    /// Answering No on a new row clears its CODIGO_MATERIAL before the row is discarded.
    bool descarteLimpaMaterial = false;
    /// "&Sair" of a read-only editor also cancels the item dataset's pending cached updates.
    bool sairCancelaPendentes = false;

    // ---- Material, supplier code and warehouse ----
    /// The material exit ends with the DIFAL step (the rate difference and the "DIF (+)" mark).
    bool diferencialNoMaterial = false;

    // ---- Entry-tax rules of the material exit ----
    /// The material exit resolves and writes the automatic entry-tax rules.
    bool regrasImpostoEntrada = false;

    // ---- Quantities, unit value and totals ----
    /// The net cost of an item starts from its gross merchandise value (merchandise plus the
    /// item's discount), its share of the note cut to two decimals (`TruncaDuasCasas`).
    bool custoPeloValorBruto = false;

    // ---- Tax situation application (verifica_situacao) and the ICMS situation field ----
    /// The category's special regime counts with its ICMS transfer ("090" keeps the typed rate,
    /// the transfer flag of the ICMS computation) and the ICMS relief is recomputed. The
    /// situation exit then also keeps `vHabilitaCheck` and sets the relief edits; without it the
    /// transfer alone opens "090" (rate, base and the release box), the refusal passes no special
    /// regime and the books' observation box follows the rate edit.
    bool situacaoRegimeEspecial = false;
    /// While the automatic entry-tax rules govern the item, the edits they drive and the credit
    /// boxes stay as the rules set them.
    bool situacaoRespeitaRegras = false;
    /// The origin-state rate edit follows the interstate-entry CFOP with the internal rate.
    bool situacaoAliquotaOrigem = false;
    /// "ICMS (-)" is checked only when the category credits ICMS as well.
    bool creditoIcmsPelaCategoria = false;
    /// The situation exit's second run (a changed situation under a court order) also recomputes
    /// the ISS base.
    bool situacaoSegundaComIss = false;

    // ---- The release boxes ----
    /// The release boxes' handler refreshes the automatic entry-tax switch after each box.
    bool liberacaoAtualizaRegras = false;

    // ---- DIFAL ----
    /// The rate difference's exit marks "DIF (+)" again after the average cost.
    bool diferencialMarcaNaSaida = false;

    static const ItemGeneration &unifiedGeneration();
    static const ItemGeneration &classicGeneration();
};

inline const ItemGeneration &ItemGeneration::unifiedGeneration()
{
    static const ItemGeneration g{.formName = QStringLiteral("F_Nota_Entrada_Detalhe_Item_Novo"),
                                  .headerName = QStringLiteral("F_Nota_Entrada_Detalhe_Novo"),
                                  .unified = true,
                                  .outrasDespesas = false,
                                  .situacaoEmAnalise = true,
                                  .categoriaAntesDaExibicao = false,
                                  .snapshotDesoneracao = true,
                                  .soValorNaTransferencia = true,
                                  .descarteLimpaMaterial = true,
                                  .sairCancelaPendentes = true,
                                  .diferencialNoMaterial = true,
                                  .regrasImpostoEntrada = true,
                                  .custoPeloValorBruto = false,
                                  .situacaoRegimeEspecial = true,
                                  .situacaoRespeitaRegras = true,
                                  .situacaoAliquotaOrigem = true,
                                  .creditoIcmsPelaCategoria = false,
                                  .situacaoSegundaComIss = false,
                                  .liberacaoAtualizaRegras = true,
                                  .diferencialMarcaNaSaida = true};
    return g;
}

inline const ItemGeneration &ItemGeneration::classicGeneration()
{
    static const ItemGeneration g{.formName = QStringLiteral("F_Nota_Entrada_Detalhe_Item"),
                                  .headerName = QStringLiteral("F_Nota_Entrada_Detalhe"),
                                  .unified = false,
                                  .outrasDespesas = true,
                                  .situacaoEmAnalise = false,
                                  .categoriaAntesDaExibicao = true,
                                  .snapshotDesoneracao = false,
                                  .diferencialNoMaterial = false,
                                  .regrasImpostoEntrada = false,
                                  .custoPeloValorBruto = true,
                                  .situacaoRegimeEspecial = false,
                                  .situacaoRespeitaRegras = false,
                                  .situacaoAliquotaOrigem = false,
                                  .creditoIcmsPelaCategoria = true,
                                  .situacaoSegundaComIss = true,
                                  .liberacaoAtualizaRegras = false,
                                  .diferencialMarcaNaSaida = false};
    return g;
}

} // namespace items
