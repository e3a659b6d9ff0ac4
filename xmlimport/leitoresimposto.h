#pragma once

// The tax groups of an NF-e item and of a CT-e, read as the document writes them: each reader
// finds the sub-element the document uses (the first whose situation code is not empty) and
// copies its code, rates, bases and values as texts. No conversion, no lookup, no database.

#include <QString>

namespace xml {
class Node;
}

namespace xmlimport {

/// What the ICMS readers give; an absent element is an empty text.
struct GrupoICMS
{
    /// NF-e: `orig` followed by `CST`, or the `CSOSN`; CT-e: the `CST`.
    QString codigo;
    QString aliquota, base, valor;
    QString aliquotaST, baseST, valorST;
    /// Base reduction (`pRedBC`) and ST base reduction (`pRedBCST`); the CT-e reader leaves them
    /// empty.
    QString aliquotaReducao, aliquotaReducaoST;
};

/// What the IPI, COFINS and PIS readers give.
struct GrupoTributo
{
    QString codigo;
    QString aliquota, base, valor;
};

/// `det/imposto/ICMS` of an NF-e item (`lerICMSItem` of the classic form). `ICMSPart` and
/// `ICMSST` are not read: when no other group is used, `ICMSSN900` is read untested.
GrupoICMS LeGrupoICMS(const xml::Node &icms);
/// `imp/ICMS` of a CT-e (`lerICMSCTe`); `ICMSOutraUF` and `ICMSSN` are not read.
GrupoICMS LeGrupoICMSCTe(const xml::Node &icms);
/// `det/imposto/IPI` (`lerIPIItem`): `IPINT`, else `IPITrib`.
GrupoTributo LeGrupoIPI(const xml::Node &ipi);
/// `det/imposto/COFINS` (`lerCOFINSItem`): `COFINSAliq`, `COFINSNT`, `COFINSOutr`, `COFINSQtde`.
GrupoTributo LeGrupoCOFINS(const xml::Node &cofins);
/// `det/imposto/PIS` (`lerPISItem`): `PISAliq`, `PISNT`, `PISOutr`, `PISQtde`.
GrupoTributo LeGrupoPIS(const xml::Node &pis);

} // namespace xmlimport
