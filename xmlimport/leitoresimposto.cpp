#include "leitoresimposto.h"

#include <platform/xml/document.h>
#include <platform/xml/pugitree.h>

#include <cstring>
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

/// An element's text as xml::Node gives it ("" for an element without text, null for none).
QString textoDe(pugi::xml_node elemento)
{
    return elemento ? QString::fromUtf8(elemento.text().get()) : QString();
}

/// An element's text in place (empty for an element without text, null for none).
QUtf8StringView vistaDe(pugi::xml_node elemento)
{
    return elemento ? QUtf8StringView(elemento.text().get()) : QUtf8StringView();
}

/// The text of an output: nothing for no element; "=0": the text "0".
QUtf8StringView texto(const char *elemento, pugi::xml_node achado)
{
    if (elemento && elemento[0] == '=')
        return QUtf8StringView(elemento + 1);
    return vistaDe(achado);
}

QString textoDe(QUtf8StringView v)
{
    return v.isNull() ? QString() : v.toString();
}

const char *situacao(const SubICMS &s)
{
    return s.simples ? "CSOSN" : "CST";
}

/// The name, skipped when it is a constant ("=0").
const char *elementoDe(const char *nome)
{
    return nome && nome[0] != '=' ? nome : nullptr;
}

VistaICMS leICMS(const xml::Node &icms, const SubICMS *inicio, const SubICMS *fim,
                 bool ultimoSemTeste, bool comOrigem)
{
    // each sub-element's first occurrence, in one pass over the group
    const std::size_t n = std::size_t(fim - inicio);
    const char *grupos[16];
    pugi::xml_node achados[16];
    Q_ASSERT(n <= std::size(grupos));
    for (std::size_t i = 0; i < n; ++i)
        grupos[i] = inicio[i].grupo;
    xml::firstChildren(xml::pugiNode(icms), grupos, n, achados);
    for (std::size_t i = 0; i < n; ++i) {
        const SubICMS &s = inicio[i];
        const pugi::xml_node grupo = achados[i];
        enum {
            Cst,
            Origem,
            Aliquota,
            Base,
            Valor,
            AliquotaST,
            BaseST,
            ValorST,
            Reducao,
            ReducaoST
        };
        const char *nomes[] = {situacao(s),
                               "orig",
                               elementoDe(s.aliquota),
                               elementoDe(s.base),
                               elementoDe(s.valor),
                               elementoDe(s.aliquotaST),
                               elementoDe(s.baseST),
                               elementoDe(s.valorST),
                               elementoDe(s.reducao),
                               elementoDe(s.reducaoST)};
        pugi::xml_node e[std::size(nomes)];
        if (!grupo && !(ultimoSemTeste && i + 1 == n))
            continue;
        xml::firstChildren(grupo, nomes, std::size(nomes), e);
        const QString cst = textoDe(e[Cst]);
        if (cst.isEmpty() && !(ultimoSemTeste && i + 1 == n))
            continue;
        VistaICMS r;
        r.codigo = (comOrigem && !s.simples) ? textoDe(e[Origem]) + cst : cst;
        r.aliquota = texto(s.aliquota, e[Aliquota]);
        r.base = texto(s.base, e[Base]);
        r.valor = texto(s.valor, e[Valor]);
        r.aliquotaST = texto(s.aliquotaST, e[AliquotaST]);
        r.baseST = texto(s.baseST, e[BaseST]);
        r.valorST = texto(s.valorST, e[ValorST]);
        r.aliquotaReducao = texto(s.reducao, e[Reducao]);
        r.aliquotaReducaoST = texto(s.reducaoST, e[ReducaoST]);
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
VistaTributo leTributo(const xml::Node &tributo, const SubTributo (&subs)[N])
{
    const char *grupos[N];
    pugi::xml_node achados[N];
    for (std::size_t i = 0; i < N; ++i)
        grupos[i] = subs[i].grupo;
    xml::firstChildren(xml::pugiNode(tributo), grupos, N, achados);
    for (std::size_t i = 0; i < N; ++i) {
        if (!achados[i])
            continue;
        const SubTributo &s = subs[i];
        const char *nomes[] = {"CST", s.aliquota, s.base, s.valor};
        pugi::xml_node e[std::size(nomes)];
        xml::firstChildren(achados[i], nomes, std::size(nomes), e);
        const QString cst = textoDe(e[0]);
        if (cst.isEmpty())
            continue;
        return {cst, vistaDe(e[1]), vistaDe(e[2]), vistaDe(e[3])};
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

VistaICMS VeGrupoICMS(const xml::Node &icms)
{
    return leICMS(icms, std::begin(kICMSNFe), std::end(kICMSNFe), true, true);
}

VistaICMS VeGrupoICMSCTe(const xml::Node &icms)
{
    return leICMS(icms, std::begin(kICMSCTe), std::end(kICMSCTe), false, false);
}

VistaTributo VeGrupoIPI(const xml::Node &ipi)
{
    return leTributo(ipi, kIPI);
}

VistaTributo VeGrupoCOFINS(const xml::Node &cofins)
{
    return leTributo(cofins, kCOFINS);
}

VistaTributo VeGrupoPIS(const xml::Node &pis)
{
    return leTributo(pis, kPIS);
}

GrupoICMS comoTextos(const VistaICMS &v)
{
    return {v.codigo,           textoDe(v.aliquota),        textoDe(v.base),
            textoDe(v.valor),   textoDe(v.aliquotaST),      textoDe(v.baseST),
            textoDe(v.valorST), textoDe(v.aliquotaReducao), textoDe(v.aliquotaReducaoST)};
}

GrupoTributo comoTextos(const VistaTributo &v)
{
    return {v.codigo, textoDe(v.aliquota), textoDe(v.base), textoDe(v.valor)};
}

GrupoICMS LeGrupoICMS(const xml::Node &icms)
{
    return comoTextos(VeGrupoICMS(icms));
}

GrupoICMS LeGrupoICMSCTe(const xml::Node &icms)
{
    return comoTextos(VeGrupoICMSCTe(icms));
}

GrupoTributo LeGrupoIPI(const xml::Node &ipi)
{
    return comoTextos(VeGrupoIPI(ipi));
}

GrupoTributo LeGrupoCOFINS(const xml::Node &cofins)
{
    return comoTextos(VeGrupoCOFINS(cofins));
}

GrupoTributo LeGrupoPIS(const xml::Node &pis)
{
    return comoTextos(VeGrupoPIS(pis));
}

} // namespace xmlimport
