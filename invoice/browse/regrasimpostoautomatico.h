#pragma once

// The automatic entry-tax rules as the browse reads them: whether they are on and since when.
// The rules live with the items, above the browse, so the module registers them here.

#include <QVariant>

#include <functional>

namespace browse {

struct RegrasImpostoAutomatico
{
    /// `ImpostoEntradaAutomaticoAtivo`.
    std::function<bool()> ativo;
    /// `InicioImpostoEntradaAutomatico`: the start (a date-time), Null without one.
    std::function<QVariant()> inicio;
};

namespace detail {
inline RegrasImpostoAutomatico &regrasImpostoAutomatico()
{
    static RegrasImpostoAutomatico regras;
    return regras;
}
} // namespace detail

/// Registers (or, empty, withdraws) the rules' two readers.
inline void registerRegrasImpostoAutomatico(RegrasImpostoAutomatico regras)
{
    detail::regrasImpostoAutomatico() = std::move(regras);
}

/// True when the rules are registered and on.
inline bool impostoEntradaAutomaticoAtivo()
{
    const RegrasImpostoAutomatico &r = detail::regrasImpostoAutomatico();
    return r.ativo && r.ativo();
}

/// The rules' start; Null when none is registered or set.
inline QVariant inicioImpostoEntradaAutomatico()
{
    const RegrasImpostoAutomatico &r = detail::regrasImpostoAutomatico();
    return r.inicio ? r.inicio() : QVariant();
}

} // namespace browse
