#pragma once

// What the grid's rules of the two generations differ in, as data: how a refused code reaches
// the user, how a CT-e gets its CFOP direction, the CFOP list of a supplier in "RO", the
// reduction cell and its checks, and where F3 opens a lookup.

#include "deparaform.h"

namespace xmlimport {

struct PoliticaGrade
{
    /// The field checks raise their refusal (unified) or show it in a box with the check's
    /// caption, then abandon (classic; raised in the sink's raising mode).
    bool recusaLevantada = false;
    /// A CT-e's direction by `UFIni`/`UFFim` with "EX" (classic) for its restricted list and its
    /// check; otherwise the list stays general and the check compares the supplier's state
    /// (`UF`) with the company's (`UfDestinatario`), except for a company in "RO".
    bool cteSentidoPorPercurso = false;
    /// A supplier registered in "RO" gets every entry CFOP, whatever the company's state.
    bool rondoniaSemRestricao = false;
    /// The reduction cell's field, and whether an empty ICMS situation has its own message.
    const char *campoReducao = "";
    bool reducaoExigeIcms = false;
    /// F3 in the item grid only for an NF-e (classic; the unified form decides for itself).
    bool f3SoNFe = false;

    static const PoliticaGrade &classica();
    static const PoliticaGrade &unificada();
};

/// The lookup's and the check's entry CFOP list for a supplier's state: the restricted list when
/// the rule of the document kind applies, else the natures inside or outside the company's
/// state (read through le), without restriction for a unified "RO" supplier. @throw db::Error
Pesquisa listaCfop(const ContextoPesquisa &contexto, const QString &ufFornecedor,
                   const std::function<std::optional<QVariantMap>(const QString &sql,
                                                                  const db::Binds &valores)> &le);

} // namespace xmlimport
