#include "leitoresimposto.h"

#include <platform/xml/document.h>

#include <iterator>

namespace xmlimport {

namespace {

/// One sub-element of an ICMS group and the element each output comes from (nullptr: stays
/// empty; "=0": the text "0").
struct SubICMS
{
    const char *grupo;
    /// The Simples Nacional groups are tested on, and coded by, their `CSOSN`.
    bool simples;
    const char *aliquota, *base, *valor, *aliquotaST, *baseST, *valorST, *reducao, *reducaoST;
};

const SubICMS kICMSNFe[] = {
    {"ICMS00", false, "pICMS", "vBC", "vICMS", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"ICMS10", false, "pICMS", "vBC", "vICMS", "pICMSST", "vBCST", "vICMSST", nullptr, "pRedBCST"},
    {"ICMS20", false, "pICMS", "vBC", "vICMS", nullptr, nullptr, nullptr, "pRedBC", nullptr},
    {"ICMS30", false, nullptr, nullptr, nullptr, "pICMSST", "vBCST", "vICMSST", nullptr,
     "pRedBCST"},
    {"ICMS40", false, nullptr, nullptr, "vICMSDeson", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"ICMS51", false, "pICMS", "vBC", "vICMS", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"ICMS60", false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"ICMS70", false, "pICMS", "vBC", "vICMS", "pICMSST", "vBCST", "vICMSST", "pRedBC", "pRedBCST"},
    {"ICMS90", false, "pICMS", "vBC", "vICMS", "pICMSST", "vBCST", "vICMSST", nullptr, "pRedBCST"},
    {"ICMSSN101", true, "pCredSN", nullptr, "vCredICMSSN", nullptr, nullptr, nullptr, nullptr,
     nullptr},
    {"ICMSSN102", true, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"ICMSSN201", true, "pCredSN", nullptr, "vCredICMSSN", nullptr, nullptr, nullptr, nullptr,
     nullptr},
    {"ICMSSN202", true, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"ICMSSN500", true, nullptr, "vBCSTRet", nullptr, nullptr, "vICMSSTRet", nullptr, nullptr,
     nullptr},
    // read without a test when none of the above is used
    {"ICMSSN900", true, "pICMS", "vBC", "vICMS", "pICMSST", "vBCST", "vICMSST", nullptr,
     "pRedBCST"},
};

const SubICMS kICMSCTe[] = {
    {"ICMS00", false, "pICMS", "vBC", "vICMS", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"ICMS20", false, "pICMS", "vBC", "vICMS", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"ICMS45", false, "=0", "=0", "=0", nullptr, nullptr, nullptr, nullptr, nullptr},
    {"ICMS60", false, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    {"ICMS90", false, "pICMS", "vBC", "vICMS", "pRedBC", "vBC", "vCred", nullptr, nullptr},
};

QString texto(const xml::Node &grupo, const char *elemento)
{
    if (!elemento)
        return {};
    if (elemento[0] == '=')
        return QString::fromLatin1(elemento + 1);
    return grupo.text(QLatin1String(elemento));
}

const char *situacao(const SubICMS &s)
{
    return s.simples ? "CSOSN" : "CST";
}

GrupoICMS leICMS(const xml::Node &icms, const SubICMS *inicio, const SubICMS *fim,
                 bool ultimoSemTeste, bool comOrigem)
{
    for (const SubICMS *s = inicio; s != fim; ++s) {
        const xml::Node grupo = icms.child(QLatin1String(s->grupo));
        const QString cst = grupo.text(QLatin1String(situacao(*s)));
        if (cst.isEmpty() && !(ultimoSemTeste && s + 1 == fim))
            continue;
        GrupoICMS r;
        r.codigo = (comOrigem && !s->simples) ? grupo.text("orig") + cst : cst;
        r.aliquota = texto(grupo, s->aliquota);
        r.base = texto(grupo, s->base);
        r.valor = texto(grupo, s->valor);
        r.aliquotaST = texto(grupo, s->aliquotaST);
        r.baseST = texto(grupo, s->baseST);
        r.valorST = texto(grupo, s->valorST);
        r.aliquotaReducao = texto(grupo, s->reducao);
        r.aliquotaReducaoST = texto(grupo, s->reducaoST);
        return r;
    }
    return {};
}

/// One sub-element of a PIS, COFINS or IPI group.
struct SubTributo
{
    const char *grupo, *aliquota, *base, *valor;
};

template <std::size_t N>
GrupoTributo leTributo(const xml::Node &tributo, const SubTributo (&subs)[N])
{
    for (const SubTributo &s : subs) {
        const xml::Node grupo = tributo.child(QLatin1String(s.grupo));
        const QString cst = grupo.text("CST");
        if (cst.isEmpty())
            continue;
        return {cst, texto(grupo, s.aliquota), texto(grupo, s.base), texto(grupo, s.valor)};
    }
    return {};
}

const SubTributo kIPI[] = {
    {"IPINT", nullptr, nullptr, nullptr},
    {"IPITrib", "pIPI", "vBC", "vIPI"},
};
const SubTributo kCOFINS[] = {
    {"COFINSAliq", "pCOFINS", "vBC", "vCOFINS"},
    {"COFINSNT", nullptr, nullptr, nullptr},
    {"COFINSOutr", "pCOFINS", "vBC", "vCOFINS"},
    {"COFINSQtde", nullptr, nullptr, "vCOFINS"},
};
const SubTributo kPIS[] = {
    {"PISAliq", "pPIS", "vBC", "vPIS"},
    {"PISNT", nullptr, nullptr, nullptr},
    {"PISOutr", "pPIS", "vBC", "vPIS"},
    {"PISQtde", nullptr, nullptr, "vPIS"},
};

} // namespace

GrupoICMS LeGrupoICMS(const xml::Node &icms)
{
    return leICMS(icms, std::begin(kICMSNFe), std::end(kICMSNFe), true, true);
}

GrupoICMS LeGrupoICMSCTe(const xml::Node &icms)
{
    return leICMS(icms, std::begin(kICMSCTe), std::end(kICMSCTe), false, false);
}

GrupoTributo LeGrupoIPI(const xml::Node &ipi)
{
    return leTributo(ipi, kIPI);
}

GrupoTributo LeGrupoCOFINS(const xml::Node &cofins)
{
    return leTributo(cofins, kCOFINS);
}

GrupoTributo LeGrupoPIS(const xml::Node &pis)
{
    return leTributo(pis, kPIS);
}

} // namespace xmlimport
