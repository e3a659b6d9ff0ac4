#pragma once

// The tax groups of an NF-e item and of a CT-e, read as the document writes them: each reader
// finds the sub-element the document uses (the first whose situation code is not empty) and
// copies its code, rates, bases and values as texts. No conversion, no lookup, no database.

#include <platform/xml/document.h>

#include <QString>
#include <QUtf8StringView>

namespace xml {
class RepeatedTexts;
} // namespace xml
namespace pugi {
class xml_node;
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

/// A group's numbers as views of the parsed document's text, as written (a null view: no
/// element), read where they stand by whoever stores them; the code is made, as it is a key. The
/// document must outlive the group.
struct VistaICMS
{
    QString codigo;
    xml::WrittenNumber aliquota, base, valor;
    xml::WrittenNumber aliquotaST, baseST, valorST;
    xml::WrittenNumber aliquotaReducao, aliquotaReducaoST;
    /// The numbers' values read ahead (xml::WrittenNumber::read).
    void leNumeros();
};
struct VistaTributo
{
    QString codigo;
    xml::WrittenNumber aliquota, base, valor;
    void leNumeros();
};

/// The readers below, giving views.
VistaICMS VeGrupoICMS(const xml::Node &icms);
VistaICMS VeGrupoICMSCTe(const xml::Node &icms);
VistaTributo VeGrupoIPI(const xml::Node &ipi);
VistaTributo VeGrupoCOFINS(const xml::Node &cofins);
VistaTributo VeGrupoPIS(const xml::Node &pis);
/// The same on the parsed tree, for a reader walking it itself, the codes' texts kept by textos
/// (an item after another repeats them).
VistaICMS VeGrupoICMS(const pugi::xml_node &icms, xml::RepeatedTexts &textos);
VistaTributo VeGrupoIPI(const pugi::xml_node &ipi, xml::RepeatedTexts &textos);
VistaTributo VeGrupoCOFINS(const pugi::xml_node &cofins, xml::RepeatedTexts &textos);
VistaTributo VeGrupoPIS(const pugi::xml_node &pis, xml::RepeatedTexts &textos);

/// The texts of a group read as views.
GrupoICMS comoTextos(const VistaICMS &v);
GrupoTributo comoTextos(const VistaTributo &v);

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
