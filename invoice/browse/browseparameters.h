#pragma once

// What the browses read and switch in the database besides their lists: the generation switch,
// the company's NF-e parameters, the entry flow, the supply mode and the captions of the
// situation filters.

#include "notaentradasql.h"

#include <QString>

namespace browse {

/// Whether the configuration lets this generation run ("ATIVA_NOTA_ENTRADA_UNIFICADA": the
/// unified browse runs unless it is 0, the classic one unless it is 1).
bool generationAllowed(Generation generation);
/// The refusal shown when the configuration selects the other generation.
QString generationRefusal(Generation generation);

/// The NF-e parameters of `NORVA_VEN.PARAMETROS` for the session's current company (0 for a
/// missing row).
struct NfeParameters
{
    int utilizaNfe = 0;
    int tipoAmbiente = 0;
    int tipoEmissor = 0;
    int ativarIntegracaoMultiCte = 0;
};
NfeParameters readNfeParameters(Generation generation);

/// `fluxo_entrada` of a company (empty when it has none).
QString readFluxoEntrada(double company);

/// Switches the session's supply mode; the block commits whatever the session has pending.
void setSupplyMode(bool on);

/// Caption and label colour of a situation filter, by the letter the screens procedure knows.
struct SituationCaption
{
    QString caption;
    int color; ///< encoded colour (black for an unknown name)
};
SituationCaption situationCaption(const QString &letter);

} // namespace browse
