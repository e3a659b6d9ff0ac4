#pragma once

// The automatic entry-tax rules on for the item editor's document, no rule found: the unified
// release boxes refresh the rule switch after each box, which must keep them on.

#include <invoice/items/itemeditor.h>
#include <invoice/items/itemregras.h>

#include <functional>

namespace itemstest {

class RegrasLigadas final : public items::RegrasImpostoEntrada
{
public:
    /// What the switch locks besides keeping the rules on (as the rules lock their controls).
    std::function<void(items::ItemEditor &)> trava;

    void HabilitaDesabilitaImpostoEntradaAutomatico(items::ItemEditor &editor) override
    {
        editor.vImpostoEntradaAutomatico = true;
        if (trava)
            trava(editor);
    }
    items::TRetornaRegra BuscaRegraICMSEntrada(qint64, const QString &, const QString &, qint64,
                                               qint64, qint64, const QDate &) override
    {
        return {0};
    }
    items::TRetornaRegra BuscaRegraIPIEntrada(qint64, qint64, qint64, const QDate &) override
    {
        return {0};
    }
    items::TRetornaRegra BuscaRegraPisCofinsEntrada(qint64, qint64, qint64, qint64,
                                                    const QDate &) override
    {
        return {0};
    }
    void LimpaCamposRegraImposto(items::ItemEditor &) override {}
    void ChamaTela(items::ItemEditor &, bool, bool, bool) override {}
};

/// The rules on for the editor's document through regras (which must outlive the editor's use).
inline void ligaRegras(items::ItemEditor &e, RegrasLigadas &regras)
{
    e.regrasImpostoEntrada = &regras;
    e.vImpostoEntradaAutomatico = true;
}

} // namespace itemstest
