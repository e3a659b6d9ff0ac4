#pragma once

// What tells the two item editors apart: their names, and the controls one generation has and
// the other lacks. The rules of later screens add their differences here.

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

    // ---- Lifecycle and save ----
    /// Answering No on a new row clears its CODIGO_MATERIAL before the row is discarded.
    bool descarteLimpaMaterial = false;
    /// "&Sair" of a read-only editor also cancels the item dataset's pending cached updates.
    bool sairCancelaPendentes = false;

    static const ItemGeneration &unifiedGeneration();
    static const ItemGeneration &classicGeneration();
};

inline const ItemGeneration &ItemGeneration::unifiedGeneration()
{
    static const ItemGeneration g = [] {
        ItemGeneration u{QStringLiteral("F_Nota_Entrada_Detalhe_Item_Novo"),
                         QStringLiteral("F_Nota_Entrada_Detalhe_Novo"), true, false};
        // lifecycle and save
        u.descarteLimpaMaterial = true;
        u.sairCancelaPendentes = true;
        return u;
    }();
    return g;
}

inline const ItemGeneration &ItemGeneration::classicGeneration()
{
    static const ItemGeneration g{QStringLiteral("F_Nota_Entrada_Detalhe_Item"),
                                  QStringLiteral("F_Nota_Entrada_Detalhe"), false, true};
    return g;
}

} // namespace items
