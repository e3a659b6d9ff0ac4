#pragma once

// Who asks verifica_situacao for what: one row per caller, each recompute flag a condition on the
// release boxes, on the edited value having changed and on the supplier's court order. Every exit
// reads its own row here, so a caller passes exactly its flags and no caller keeps a table of its
// own.

#include <invoice/header/context/services/subformservices.h>

#include <functional>
#include <vector>

namespace items {

struct ItemGeneration;

/// The callers of verifica_situacao, as named in the editor (a second run of an exit is its own
/// caller).
enum class ChamadorSituacao {
    FormShow,
    DBLCBFormatoICMSSTCloseUp,
    ItemAntesDeGravar, // the header's item save
    DBEdit3Exit,
    DBEdit13Exit,
    DBEdit14Exit,
    DBEdit46Exit,
    DBEdit12Exit,
    DBEdit17Exit,
    DBEdit15Exit,
    DBEdit4Exit,
    edtIcmsDiferidoExit,
    DBEdit16Exit,
    DBEdit43Exit,
    DBEdit20Exit,
    DBEdit20ExitSegunda, // again, for a changed situation under a court order
    Edt_ValorIcmsDestacadoNfeExit,
    AtualizaIcmsDestacado,
    Edt_AliquotaDesoneracaoExit,
    DBEdit5Exit,
    DBEdit47Exit,
    DBEdit38Exit,
    DBEdit51Exit,
    DBEdit52Exit,
    Edt_BaseCalculoCofinsExit,
    DBEdit53Exit,
    DBEdit54Exit,
    DBEdit58Exit,
    DBEdit59Exit,
    btnCalculoDifalClick,
    edtDifaValorCombatePobrezaExit,
    DBEditRubroExit,
    DBEditAliquotaIVAExit,
    DBEditBaseIVAExit,
    IvaSegunda, // the second run of the three IVA exits
    cbNaoConsideraDescontoClick,
    // the release boxes' handler on a user click, by the box clicked
    chkLiberadaBaseICMSClick,
    chkLiberadoICMSClick,
    chkLiberadoIPIClick,
    chkLiberadoPISClick,
    chkLiberadoCOFINSClick,
    chkLiberadoISSClick,
    chkLiberadaValorDesoneracaoClick,
};

/// What the conditions of a row read when the caller asks.
struct EstadoChamada
{
    /// The release boxes checked now (after the caller's withdrawals).
    bool baseIcmsLiberada = false;    // chkLiberadaBaseICMS
    bool icmsLiberado = false;        // chkLiberadoICMS
    bool ipiLiberado = false;         // chkLiberadoIPI
    bool pisLiberado = false;         // chkLiberadoPIS
    bool cofinsLiberado = false;      // chkLiberadoCOFINS
    bool issLiberado = false;         // chkLiberadoISS
    bool desoneracaoLiberada = false; // chkLiberadaValorDesoneracao
    /// The value (or situation) the caller edits differs from what its Enter kept.
    bool mudou = false;
    /// The supplier's LIMINAR_EXCLUIR_ICMS_BASE_PIS is 1; read only by the rows that need it.
    std::function<bool()> liminar;
};

/// One call of verifica_situacao: `pergunta` and the flags.
struct ChamadaSituacao
{
    bool pergunta = false;
    header::AtualizaSituacao atualiza;
};

/// The caller's row evaluated for the generation (the classic editor has no relief flag, and its
/// situation exit's second run also recomputes the ISS base).
ChamadaSituacao chamadaSituacao(ChamadorSituacao chamador, const EstadoChamada &estado,
                                const ItemGeneration &geracao);

/// The caller's name as the table spells it.
const char *nomeChamador(ChamadorSituacao chamador);

// ---- Who withdraws which release boxes ----

/// The values (and the discount switch) whose change withdraws release boxes.
enum class CampoLiberacao {
    VALOR_UNITARIO_ITEM,
    QUANTIDADE_CONVERSAO,
    VALOR_MERCADORIA,
    VALOR_FRETE,
    PERCENTUAL_DESCONTO_ITEM,
    VALOR_DESCONTO_ITEM,
    NaoConsideraDesconto, // any click of "Não Considerar Desconto nos Impostos" while showing
    VALOR_IPI,
    ICMS,
    REDUCAO_ICMS,
    CODIGO_SITUACAO_TRIBUTARIA,
    BASE_CALCULO_ICMS,
    ALIQUOTA_DESONERACAO,
    IPI,
    BASE_CALCULO_IPI,
    SITUACAO_TRIBUTARIA_IPI,
    SITUACAO_TRIBUTARIA_PIS,
    BASE_CALCULO_PIS,
    ALIQUOTA_PERCENTUAL_PIS,
    BASE_CALCULO_COFINS,
    ALIQUOTA_PERCENTUAL_COFINS,
    BASE_CALCULO_ISS,
    ALIQUOTA_ISS,
};

/// The release boxes (by the form's names) a change of the value withdraws, in the order they
/// are withdrawn; the editor skips a box its generation lacks (the classic relief box).
const std::vector<const char *> &caixasRetiradas(CampoLiberacao campo);

} // namespace items
