/*
 * Decides which tax bases and values are recomputed when something in the item editor changes,
 * using two constant tables instead of logic in each handler. One table gives the release boxes a
 * changed value withdraws; the other gives, for each caller, the condition on each recompute flag.
 * A caller withdraws boxes first and then fills EstadoChamada, because the conditions read the
 * boxes as they stand afterwards. chamadaSituacao turns the caller's row into plain flags and
 * keeps no state between calls.
 */
#include "situacaochamadores.h"

#include "itemgeneration.h"

#include <QtGlobal>

#include <algorithm>
#include <iterator>

namespace items {

namespace {

/// When one flag of a row is on.
enum class Quando {
    Nunca,
    // Ignores the release boxes, so a row using it recomputes even a value whose box is checked,
    // as the discount switch does.
    Sempre,
    // EstadoChamada has no release box for the IPI, PIS/COFINS and ISS bases, so the item value
    // rows recompute them on a change instead. DBEdit43Exit also uses it for the PIS and COFINS
    // values, which there follow the change and not their boxes.
    Mudou,            // the edited value changed
    // Used by the AtualizaIcmsDestacado row alone, for the PIS/COFINS base.
    Liminar,          // the supplier is under the court order
    LivreBaseIcms,    // chkLiberadaBaseICMS not checked
    LivreIcms,        // chkLiberadoICMS not checked
    LivreIpi,         // chkLiberadoIPI not checked
    LivrePis,         // chkLiberadoPIS not checked
    LivreCofins,      // chkLiberadoCOFINS not checked
    LivreIss,         // chkLiberadoISS not checked
    LivreDesoneracao, // chkLiberadaValorDesoneracao not checked
    // Lets one row serve both generations: the second run of DBEdit20Exit takes its ISS flag from
    // the generation, not from the edited value or a box.
    IssDaGeracao,     // the generation's situation exit recomputes the ISS base
};

// Rows are filled by position and the ten conditions share one type, so two swapped entries still
// compile and simply recompute the wrong tax. Check a changed row against the column headings
// above the table.
struct Linha
{
    // The lookup key. The search stops at the first match, so a caller must have one row only.
    ChamadorSituacao chamador;
    // Several rows can stem from one handler, such as the release boxes' click, so the text in
    // parentheses tells them apart.
    const char *nome;
    // Passed through unchanged, with no condition; only the discount switch sets it.
    bool pergunta;
    // In verifica_situacao's order: ICMS base and value, IPI base and value, PIS/COFINS base,
    // ISS base, PIS, COFINS and ISS values, the ICMS relief.
    Quando base, valorImposto, baseIpi, valorIpi, basePisCofins, baseIss, valorPis, valorCofins,
        valorIss, desoneracao;
};

using C = ChamadorSituacao;
using Q = Quando;
// Short so that a row fits its columns and the conditions that are not off stand out.
constexpr Q N = Q::Nunca;

// clang-format off
const Linha kLinhas[] = {
    //  caller                              name                          pergunta
    //  base              valor ICMS    base IPI   valor IPI    base PIS/COF base ISS        valor PIS    valor COFINS    valor ISS    relief
    {C::FormShow, "FormShow", false,                                   N, N, N, N, N, N, N, N, N, N},
    {C::DBLCBFormatoICMSSTCloseUp, "DBLCBFormatoICMSSTCloseUp", false, N, N, N, N, N, N, N, N, N, N},
    {C::ItemAntesDeGravar, "Q_Item_EntradaBeforePost", false,          N, N, N, N, N, N, N, N, N, N},
    // the values of the item and its discount
    {C::DBEdit3Exit, "DBEdit3Exit", false,
        Q::LivreBaseIcms, Q::LivreIcms, Q::Mudou, Q::LivreIpi, Q::Mudou, Q::Mudou, Q::LivrePis, Q::LivreCofins, Q::LivreIss, N},
    {C::DBEdit13Exit, "DBEdit13Exit", false,
        Q::LivreBaseIcms, Q::LivreIcms, Q::Mudou, Q::LivreIpi, Q::Mudou, Q::Mudou, Q::LivrePis, Q::LivreCofins, Q::LivreIss, N},
    {C::DBEdit14Exit, "DBEdit14Exit", false,
        Q::LivreBaseIcms, Q::LivreIcms, Q::Mudou, Q::LivreIpi, Q::Mudou, Q::Mudou, Q::LivrePis, Q::LivreCofins, Q::LivreIss, N},
    {C::DBEdit46Exit, "DBEdit46Exit", false,
        Q::LivreBaseIcms, Q::LivreIcms, Q::Mudou, Q::LivreIpi, Q::Mudou, Q::Mudou, Q::LivrePis, Q::LivreCofins, Q::LivreIss, N},
    {C::DBEdit12Exit, "DBEdit12Exit", false,
        Q::LivreBaseIcms, Q::LivreIcms, Q::Mudou, Q::LivreIpi, Q::Mudou, Q::Mudou, Q::LivrePis, Q::LivreCofins, Q::LivreIss, N},
    {C::DBEdit17Exit, "DBEdit17Exit", false,
        Q::LivreBaseIcms, Q::LivreIcms, Q::Mudou, Q::LivreIpi, Q::Mudou, Q::Mudou, Q::LivrePis, Q::LivreCofins, Q::LivreIss, N},
    {C::DBEdit15Exit, "DBEdit15Exit", false,
        Q::LivreBaseIcms, Q::LivreIcms, Q::Mudou, Q::LivreIpi, N, N, N, N, N, N},
    // ICMS
    {C::DBEdit4Exit, "DBEdit4Exit", false,                             N, Q::LivreIcms, N, N, N, N, N, N, N, N},
    {C::edtIcmsDiferidoExit, "edtIcmsDiferidoExit", false,             N, Q::LivreIcms, N, N, N, N, N, N, N, N},
    {C::DBEdit16Exit, "DBEdit16Exit", false,                           Q::LivreBaseIcms, Q::LivreIcms, N, N, N, N, N, N, N, N},
    {C::DBEdit43Exit, "DBEdit43Exit", false,
        N, Q::LivreIcms, N, N, Q::Mudou, N, Q::Mudou, Q::Mudou, N, N},
    {C::DBEdit20Exit, "DBEdit20Exit", false,                           N, Q::LivreIcms, N, N, N, N, N, N, N, N},
    {C::DBEdit20ExitSegunda, "DBEdit20Exit (segunda)", false,
        N, N, N, N, Q::Sempre, Q::IssDaGeracao, Q::LivrePis, Q::LivreCofins, N, N},
    {C::Edt_ValorIcmsDestacadoNfeExit, "Edt_ValorIcmsDestacadoNfeExit", false,
        N, N, N, N, Q::Sempre, N, Q::LivrePis, Q::LivreCofins, N, N},
    {C::AtualizaIcmsDestacado, "AtualizaIcmsDestacado", false,
        N, N, N, N, Q::Liminar, N, Q::LivrePis, Q::LivreCofins, N, N},
    {C::Edt_AliquotaDesoneracaoExit, "Edt_AliquotaDesoneracaoExit", false,
        N, N, N, N, N, N, N, N, N, Q::LivreDesoneracao},
    // IPI, PIS/COFINS and ISS
    {C::DBEdit5Exit, "DBEdit5Exit", false,                             N, N, N, Q::LivreIpi, N, N, N, N, N, N},
    {C::DBEdit47Exit, "DBEdit47Exit", false,                           N, N, N, Q::LivreIpi, N, N, N, N, N, N},
    {C::DBEdit38Exit, "DBEdit38Exit", false,                           N, N, Q::Mudou, Q::LivreIpi, N, N, N, N, N, N},
    {C::DBEdit51Exit, "DBEdit51Exit", false,
        N, N, N, N, Q::Mudou, N, Q::LivrePis, Q::LivreCofins, N, N},
    {C::DBEdit52Exit, "DBEdit52Exit", false,                           N, N, N, N, N, N, Q::LivrePis, Q::LivreCofins, N, N},
    {C::Edt_BaseCalculoCofinsExit, "Edt_BaseCalculoCofinsExit", false, N, N, N, N, N, N, Q::LivrePis, Q::LivreCofins, N, N},
    {C::DBEdit53Exit, "DBEdit53Exit", false,                           N, N, N, N, N, N, Q::LivrePis, N, N, N},
    {C::DBEdit54Exit, "DBEdit54Exit", false,                           N, N, N, N, N, N, N, Q::LivreCofins, N, N},
    {C::DBEdit58Exit, "DBEdit58Exit", false,                           N, N, N, N, N, N, N, N, Q::LivreIss, N},
    {C::DBEdit59Exit, "DBEdit59Exit", false,                           N, N, N, N, N, N, N, N, Q::LivreIss, N},
    // DIFAL
    {C::btnCalculoDifalClick, "btnCalculoDifalClick", false,
        N, N, N, N, Q::Sempre, N, Q::LivrePis, Q::LivreCofins, N, N},
    {C::edtDifaValorCombatePobrezaExit, "edtDifaValorCombatePobrezaExit", false,
        N, N, N, N, Q::Sempre, N, Q::LivrePis, Q::LivreCofins, N, N},
    // IVA: a first run, then a second with no flag
    {C::DBEditRubroExit, "DBEditRubroExit", false,                     Q::Sempre, Q::Sempre, N, N, N, N, N, N, N, N},
    {C::DBEditAliquotaIVAExit, "DBEditAliquotaIVAExit", false,         Q::Sempre, Q::Sempre, N, N, N, N, N, N, N, N},
    {C::DBEditBaseIVAExit, "DBEditBaseIVAExit", false,                 N, Q::Sempre, N, N, N, N, N, N, N, N},
    {C::IvaSegunda, "IVA (segunda)", false,                            N, N, N, N, N, N, N, N, N, N},
    // the discount switch
    {C::cbNaoConsideraDescontoClick, "cbNaoConsideraDescontoClick", true,
        Q::Sempre, Q::Sempre, Q::Sempre, Q::Sempre, Q::Sempre, Q::Sempre, Q::Sempre, Q::Sempre, Q::Sempre, N},
    // a release box the user clicked (cleared, or the ICMS base either way); releasing the ICMS
    // base recomputes the ICMS value from it, locking it recomputes the base and what follows
    {C::chkLiberadaBaseICMSClick, "chkLiberadoICMSClick (chkLiberadaBaseICMS)", false,
        Q::LivreBaseIcms, Q::Sempre, N, N, Q::LivreBaseIcms, N, Q::LivreBaseIcms, Q::LivreBaseIcms, N, N},
    {C::chkLiberadoICMSClick, "chkLiberadoICMSClick (chkLiberadoICMS)", false, N, Q::Sempre, N, N, N, N, N, N, N, N},
    {C::chkLiberadoIPIClick, "chkLiberadoICMSClick (chkLiberadoIPI)", false,   N, N, N, Q::Sempre, N, N, N, N, N, N},
    {C::chkLiberadoPISClick, "chkLiberadoICMSClick (chkLiberadoPIS)", false,   N, N, N, N, N, N, Q::Sempre, N, N, N},
    {C::chkLiberadoCOFINSClick, "chkLiberadoICMSClick (chkLiberadoCOFINS)", false,
        N, N, N, N, N, N, N, Q::Sempre, N, N},
    {C::chkLiberadoISSClick, "chkLiberadoICMSClick (chkLiberadoISS)", false,   N, N, N, N, N, N, N, N, Q::Sempre, N},
    {C::chkLiberadaValorDesoneracaoClick, "chkLiberadoICMSClick (chkLiberadaValorDesoneracao)", false,
        N, N, N, N, N, N, N, N, N, Q::Sempre},
};
// clang-format on

const Linha &linha(ChamadorSituacao chamador)
{
    // A linear search by key, so the rows can be grouped by subject and need not follow the order
    // of the enum.
    const auto *l = std::find_if(std::begin(kLinhas), std::end(kLinhas),
                                 [chamador](const Linha &l) { return l.chamador == chamador; });
    // Every caller must have a row, even one that sets no flag, such as FormShow. A new enumerator
    // therefore needs its row in the same change.
    Q_ASSERT(l != std::end(kLinhas));
    return *l;
}

} // namespace

// Take DBEdit3Exit with a changed value and only the ICMS box checked: the ICMS base is
// recomputed, the ICMS value is left alone, and the IPI, PIS/COFINS and ISS bases and values are
// all recomputed. The relief flag stays off, as that row never asks for it. Without a change, the
// three bases under Mudou would stay off too, while the values with unchecked boxes would still be
// recomputed.
ChamadaSituacao chamadaSituacao(ChamadorSituacao chamador, const EstadoChamada &estado,
                                const ItemGeneration &geracao)
{
    const Linha &l = linha(chamador);
    // Evaluates one condition at a time against the caller's state, so a condition that the row
    // doesn't use is never read.
    auto vale = [&](Quando q) {
        switch (q) {
        case Quando::Nunca:
            return false;
        case Quando::Sempre:
            return true;
        case Quando::Mudou:
            return estado.mudou;
        case Quando::Liminar:
            // An empty function counts as no court order, so callers whose row has no such
            // condition can leave it unset. The function runs only when this case is reached,
            // which spares the other callers the lookup.
            return estado.liminar && estado.liminar();
        case Quando::LivreBaseIcms:
            // The Livre conditions are negated: a checked box holds its own recompute back, and an
            // unchecked one lets it run.
            return !estado.baseIcmsLiberada;
        case Quando::LivreIcms:
            return !estado.icmsLiberado;
        case Quando::LivreIpi:
            return !estado.ipiLiberado;
        case Quando::LivrePis:
            return !estado.pisLiberado;
        case Quando::LivreCofins:
            return !estado.cofinsLiberado;
        case Quando::LivreIss:
            return !estado.issLiberado;
        case Quando::LivreDesoneracao:
            return !estado.desoneracaoLiberada;
        case Quando::IssDaGeracao:
            return geracao.situacaoSegundaComIss;
        }
        // Reached only by a value outside the enum. The switch has no default, so the compiler can
        // warn when a new condition lacks its case.
        return false;
    };
    ChamadaSituacao c;
    c.pergunta = l.pergunta;
    // A reference into the result, so the assignments below fill the structure that is returned.
    header::AtualizaSituacao &a = c.atualiza;
    a.atualiza_base = vale(l.base);
    a.atualiza_valor_imposto = vale(l.valorImposto);
    a.atualiza_base_ipi = vale(l.baseIpi);
    a.atualiza_valor_ipi = vale(l.valorIpi);
    a.atualiza_base_pis_cofins = vale(l.basePisCofins);
    a.atualiza_base_iss = vale(l.baseIss);
    a.atualiza_valor_pis = vale(l.valorPis);
    a.atualiza_valor_cofins = vale(l.valorCofins);
    a.atualiza_valor_iss = vale(l.valorIss);
    // the classic editor has no relief
    a.atualiza_valor_desoneracao = geracao.unified && vale(l.desoneracao);
    // The relief flag needs the unified generation as well as its condition, so in the classic
    // editor it stays off even for the relief box's own click, whose row says Sempre.
    return c;
}

const char *nomeChamador(ChamadorSituacao chamador)
{
    // Points to a string literal in the table, so it stays valid for the whole run and must not be
    // freed.
    return linha(chamador).nome;
}

namespace {

// The release boxes by the form's names.
constexpr const char *BaseIcms = "chkLiberadaBaseICMS";
// Through these constants a misspelt box in the table below is a compile error rather than a name
// that matches no box.
constexpr const char *Icms = "chkLiberadoICMS";
constexpr const char *Ipi = "chkLiberadoIPI";
constexpr const char *Pis = "chkLiberadoPIS";
constexpr const char *Cofins = "chkLiberadoCOFINS";
constexpr const char *Iss = "chkLiberadoISS";
constexpr const char *Desoneracao = "chkLiberadaValorDesoneracao";

// Links a changed value to the boxes it withdraws. With a box withdrawn, the matching Livre
// condition becomes true and the tax is recomputed: a change of ICMS clears only the ICMS box, so
// its value follows the new rate while a released IPI value is kept.
struct Retirada
{
    CampoLiberacao campo;
    // The order is part of the contract, as callers withdraw the boxes in this sequence; wherever
    // the ICMS base appears it comes first. These vectors are built at program start, so the table
    // must not be read from another file's static initialiser.
    std::vector<const char *> caixas;
};

using F = CampoLiberacao;

// clang-format off
const Retirada kRetiradas[] = {
    {F::VALOR_UNITARIO_ITEM,        {BaseIcms, Icms, Ipi, Cofins, Pis, Iss, Desoneracao}},
    {F::QUANTIDADE_CONVERSAO,       {BaseIcms, Icms, Ipi, Cofins, Pis, Iss}},
    {F::VALOR_MERCADORIA,           {BaseIcms, Icms, Ipi, Cofins, Pis, Iss}},
    {F::VALOR_FRETE,                {BaseIcms, Icms, Ipi, Cofins, Pis, Iss}},
    {F::PERCENTUAL_DESCONTO_ITEM,   {BaseIcms, Icms, Ipi, Cofins, Pis, Iss}},
    {F::VALOR_DESCONTO_ITEM,        {BaseIcms, Icms, Ipi, Cofins, Pis, Iss}},
    {F::NaoConsideraDesconto,       {BaseIcms, Icms, Ipi, Cofins, Pis, Iss}},
    {F::VALOR_IPI,                  {BaseIcms, Icms, Ipi}},
    {F::ICMS,                       {Icms}},
    {F::REDUCAO_ICMS,               {Icms}},
    {F::CODIGO_SITUACAO_TRIBUTARIA, {Icms}},
    {F::BASE_CALCULO_ICMS,          {Icms, Pis, Cofins}},
    {F::ALIQUOTA_DESONERACAO,       {Desoneracao}},
    {F::IPI,                        {Ipi}},
    {F::BASE_CALCULO_IPI,           {Ipi}},
    {F::SITUACAO_TRIBUTARIA_IPI,    {Ipi}},
    {F::SITUACAO_TRIBUTARIA_PIS,    {Pis, Cofins}},
    {F::BASE_CALCULO_PIS,           {Pis, Cofins}},
    {F::ALIQUOTA_PERCENTUAL_PIS,    {Pis}},
    {F::BASE_CALCULO_COFINS,        {Cofins}},
    {F::ALIQUOTA_PERCENTUAL_COFINS, {Cofins}},
    {F::BASE_CALCULO_ISS,           {Iss}},
    {F::ALIQUOTA_ISS,               {Iss}},
};
// clang-format on

} // namespace

// Only names the boxes; unchecking them is left to the caller, which must do it before asking
// chamadaSituacao for the flags.
const std::vector<const char *> &caixasRetiradas(CampoLiberacao campo)
{
    const auto *r = std::find_if(std::begin(kRetiradas), std::end(kRetiradas),
                                 [campo](const Retirada &r) { return r.campo == campo; });
    // A value that withdraws nothing has no place in this enum: each enumerator is expected to
    // have its row.
    Q_ASSERT(r != std::end(kRetiradas));
    // Returned by reference into the constant table, so nothing is copied and callers can keep the
    // reference.
    return r->caixas;
}

} // namespace items
