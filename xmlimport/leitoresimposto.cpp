/*
 * Picks, out of a tax group's sub-elements, the one the document uses, and takes its situation
 * code and numbers. Constant tables state which element feeds each output; they are paired on
 * first use with the name lists xml::firstChildren searches by, and leICMS and leTributo walk them
 * in table order, whatever the document's order. The Ve readers choose the table and give the
 * numbers as views into the parsed document, so it must stay alive while they are used. The Le
 * readers run the same path and then copy every view into a QString through comoTextos.
 */
#include "leitoresimposto.h"

#include <platform/xml/document.h>
#include <platform/xml/pugitree.h>

#include <array>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

namespace xmlimport {

namespace {

/// One sub-element of an ICMS group and the element each output comes from (nullptr: stays
/// empty; "=0": the text "0").
struct SubICMS
{
    // The sub-element's name. Its row's position is also its priority: the first row in the table
    // with a code wins.
    const char *grupo;
    /// The Simples Nacional groups are tested on, and coded by, their `CSOSN`.
    bool simples;
    // These follow the order of the outputs, and each row is filled by position, so a name moved
    // by one place feeds another output.
    const char *aliquota, *base, *valor, *aliquotaST, *baseST, *valorST, *reducao, *reducaoST;
};

// ICMSSN900 has to stay the last row, because leICMS waives its tests for the last position and
// not for a name. The 15 rows must also fit the 16 places leICMS sets aside.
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

// ICMS45 gives the text "0" as rate, base and value, while ICMS60 gives null views for them: a
// constant is an output, a nullptr is none. No row here is read untested.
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
    // The handle is tested because child_value() gives "" for a null node too; without the test an
    // absent element would look like an empty one.
    return xml::handleOf(elemento) ? QString::fromUtf8(elemento.child_value()) : QString();
}

/// An element's text in place (empty for an element without text, null for none).
QUtf8StringView vistaDe(pugi::xml_node elemento)
{
    return xml::handleOf(elemento) ? QUtf8StringView(elemento.child_value()) : QUtf8StringView();
}

/// Whether an element is absent or has no text, told by its first byte.
bool semTexto(pugi::xml_node elemento)
{
    // child_value() gives "" and not a null pointer when there is no text, so its first byte can
    // always be read.
    return !xml::handleOf(elemento) || *elemento.child_value() == '\0';
}

/// The text of an output: nothing for no element; "=0": the text "0".
QUtf8StringView texto(const char *elemento, pugi::xml_node achado)
{
    // A constant comes out whatever was found. Its view points into the table's own literal past
    // the "=", so "=0" gives "0" and does not depend on the document.
    if (elemento && elemento[0] == '=')
        return QUtf8StringView(elemento + 1);
    return vistaDe(achado);
}

QString textoDe(QUtf8StringView v)
{
    // Keeps the two cases apart in the copy: a null view becomes a null QString, an empty one an
    // empty QString that is not null.
    return v.isNull() ? QString() : v.toString();
}

const char *situacao(const SubICMS &s)
{
    return s.simples ? "CSOSN" : "CST";
}

/// The name, skipped when it is a constant ("=0").
const char *elementoDe(const char *nome)
{
    // The nullptr still takes up its place in the list of names, so the places after it keep
    // matching the enum below.
    return nome && nome[0] != '=' ? nome : nullptr;
}

// Places of the names in each sub-element's list, in the order the TabelaICMS constructor writes
// them; both must change together. ReducaoST stays last, as leICMS sizes its array by ReducaoST +
// 1.
enum { Cst, Origem, Aliquota, Base, Valor, AliquotaST, BaseST, ValorST, Reducao, ReducaoST };

/// A table of ICMS sub-elements with the names each is read by, made once.
struct TabelaICMS
{
    // The rows are pointed to, not copied, so they must outlive the table; fim is one past the
    // last.
    const SubICMS *inicio, *fim;
    // Index i means the same row in inicio, grupos and elementos; leICMS relies on it to go from a
    // group found to its names.
    xml::ChildNames grupos;
    std::vector<xml::ChildNames> elementos;

    static std::vector<const char *> nomesGrupos(const SubICMS *inicio, const SubICMS *fim)
    {
        std::vector<const char *> n;
        for (const SubICMS *s = inicio; s != fim; ++s)
            n.push_back(s->grupo);
        return n;
    }
    TabelaICMS(const SubICMS *i, const SubICMS *f)
        : inicio(i), fim(f), grupos(nomesGrupos(i, f).data(), std::size_t(f - i))
    {
        for (const SubICMS *s = i; s != f; ++s) {
            // Written in the order of the enum, the situation code first. `orig` is listed for
            // every row, though its text is used only when the code is joined with the origin.
            const char *nomes[] = {situacao(*s),
                                   "orig",
                                   elementoDe(s->aliquota),
                                   elementoDe(s->base),
                                   elementoDe(s->valor),
                                   elementoDe(s->aliquotaST),
                                   elementoDe(s->baseST),
                                   elementoDe(s->valorST),
                                   elementoDe(s->reducao),
                                   elementoDe(s->reducaoST)};
            elementos.emplace_back(nomes);
        }
    }
};

/// A situation code's text: decoded once per run when the run keeps its texts.
QString codigoDe(pugi::xml_node elemento, xml::RepeatedTexts *textos)
{
    // Without textos the text is made anew at each call.
    return textos ? textos->text(elemento) : textoDe(elemento);
}

// Takes the first row whose group is present and whose code has text. With ultimoSemTeste the last
// row is taken even with no group or code, so the code may come out empty. With comOrigem the
// origin goes before a CST: `orig` "0" and `CST" "10" give "010", while a `CSOSN` "102" stays
// "102".
VistaICMS leICMS(pugi::xml_node icms, const TabelaICMS &tabela, bool ultimoSemTeste, bool comOrigem,
                 xml::RepeatedTexts *textos)
{
    // each sub-element's first occurrence, in one pass over the group
    const std::size_t n = std::size_t(tabela.fim - tabela.inicio);
    // (the nodes made with no library call)
    auto achados = xml::noNodes<16>();
    // A longer table needs a larger array above, as achados[i] is read for every row.
    Q_ASSERT(n <= achados.size());
    xml::firstChildren(icms, tabela.grupos, achados);
    for (std::size_t i = 0; i < n; ++i) {
        const SubICMS &s = tabela.inicio[i];
        const pugi::xml_node grupo = achados[i];
        // An absent last row goes on with a null node when ultimoSemTeste is set.
        if (!xml::handleOf(grupo) && !(ultimoSemTeste && i + 1 == n))
            continue;
        auto e = xml::noNodes<ReducaoST + 1>();
        xml::firstChildren(grupo, tabela.elementos[i], e);
        // the code tested where it stands: with the origin it is made once, joined
        if (semTexto(e[Cst]) && !(ultimoSemTeste && i + 1 == n))
            continue;
        // The origin is joined only to a CST. An absent `orig` adds nothing, so the code is then
        // the bare CST.
        QString codigo;
        if (!comOrigem || s.simples)
            codigo = codigoDe(e[Cst], textos);
        else
            codigo =
                textos ? textos->joined(e[Origem], e[Cst]) : textoDe(e[Origem]) + textoDe(e[Cst]);
        // made whole where the caller keeps it
        return {std::move(codigo),
                texto(s.aliquota, e[Aliquota]),
                texto(s.base, e[Base]),
                texto(s.valor, e[Valor]),
                texto(s.aliquotaST, e[AliquotaST]),
                texto(s.baseST, e[BaseST]),
                texto(s.valorST, e[ValorST]),
                texto(s.reducao, e[Reducao]),
                texto(s.reducaoST, e[ReducaoST])};
    }
    // No row was used: the code is empty and no number is set. With ultimoSemTeste the last row
    // returns before this.
    return {};
}

/// One sub-element of a PIS, COFINS or IPI group.
struct SubTributo
{
    // A nullptr marks an output the sub-element does not give; there are no "=" constants here, so
    // leTributo takes the elements as found.
    const char *grupo, *aliquota, *base, *valor;
};

/// A table of sub-elements of a PIS, COFINS or IPI group with the names each is read by, made
/// once.
template <std::size_t N> struct TabelaTributo
{
    // A reference to the constant array, whose size N also fixes how many places leTributo
    // reserves.
    const SubTributo (&subs)[N];
    xml::ChildNames grupos;
    std::vector<xml::ChildNames> elementos;

    static std::array<const char *, N> nomesGrupos(const SubTributo (&subs)[N])
    {
        std::array<const char *, N> n;
        for (std::size_t i = 0; i < N; ++i)
            n[i] = subs[i].grupo;
        return n;
    }
    explicit TabelaTributo(const SubTributo (&s)[N]) : subs(s), grupos(nomesGrupos(s).data(), N)
    {
        for (const SubTributo &sub : s) {
            // leTributo reads these by bare position: 0 the code, 1 the rate, 2 the base, 3 the
            // value.
            const char *nomes[] = {"CST", sub.aliquota, sub.base, sub.valor};
            elementos.emplace_back(nomes);
        }
    }
};

// Like leICMS, but with no untested last row and no origin: the code is the `CST` alone.
template <std::size_t N>
VistaTributo leTributo(pugi::xml_node tributo, const TabelaTributo<N> &tabela,
                       xml::RepeatedTexts *textos)
{
    auto achados = xml::noNodes<N>();
    xml::firstChildren(tributo, tabela.grupos, achados);
    for (std::size_t i = 0; i < N; ++i) {
        if (!xml::handleOf(achados[i]))
            continue;
        auto e = xml::noNodes<4>();
        xml::firstChildren(achados[i], tabela.elementos[i], e);
        QString cst = codigoDe(e[0], textos);
        // A group present without a code does not end the search: an `IPINT` with an empty `CST`
        // still lets `IPITrib` be read.
        if (cst.isEmpty())
            continue;
        return {std::move(cst), vistaDe(e[1]), vistaDe(e[2]), vistaDe(e[3])};
    }
    return {};
}

// `IPINT` comes first, so when both carry a code only its code is given and the numbers of
// `IPITrib` are not read.
const SubTributo kIPI[] = {
    {"IPINT", nullptr, nullptr, nullptr},
    {"IPITrib", "pIPI", "vBC", "vIPI"},
};
// `COFINSQtde` gives its value only; its rate and base come out as null views.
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

// Built at the first call and shared by all later ones; the language makes that first construction
// happen once even with several threads.
const TabelaICMS &icmsNFe()
{
    static const TabelaICMS t(std::begin(kICMSNFe), std::end(kICMSNFe));
    return t;
}

const TabelaICMS &icmsCTe()
{
    static const TabelaICMS t(std::begin(kICMSCTe), std::end(kICMSCTe));
    return t;
}

} // namespace

// The last row is read untested and the origin is joined. With no RepeatedTexts, the code is made
// for this call alone.
VistaICMS VeGrupoICMS(const xml::Node &icms)
{
    return leICMS(xml::pugiNode(icms), icmsNFe(), true, true, nullptr);
}

VistaICMS VeGrupoICMS(const pugi::xml_node &icms, xml::RepeatedTexts &textos)
{
    return leICMS(icms, icmsNFe(), true, true, &textos);
}

VistaICMS VeGrupoICMSCTe(const xml::Node &icms)
{
    // Neither the origin nor the untested last row applies: a CT-e group with no known sub-element
    // in use gives an empty result.
    return leICMS(xml::pugiNode(icms), icmsCTe(), false, false, nullptr);
}

namespace {

// The size comes from kIPI itself, so a row added there needs no change here.
const TabelaTributo<std::size(kIPI)> &ipi()
{
    static const TabelaTributo t(kIPI);
    return t;
}

const TabelaTributo<std::size(kCOFINS)> &cofins()
{
    static const TabelaTributo t(kCOFINS);
    return t;
}

const TabelaTributo<std::size(kPIS)> &pis()
{
    static const TabelaTributo t(kPIS);
    return t;
}

} // namespace

VistaTributo VeGrupoIPI(const xml::Node &grupo)
{
    return leTributo(xml::pugiNode(grupo), ipi(), nullptr);
}

VistaTributo VeGrupoIPI(const pugi::xml_node &grupo, xml::RepeatedTexts &textos)
{
    return leTributo(grupo, ipi(), &textos);
}

VistaTributo VeGrupoCOFINS(const xml::Node &grupo)
{
    return leTributo(xml::pugiNode(grupo), cofins(), nullptr);
}

VistaTributo VeGrupoCOFINS(const pugi::xml_node &grupo, xml::RepeatedTexts &textos)
{
    return leTributo(grupo, cofins(), &textos);
}

VistaTributo VeGrupoPIS(const xml::Node &grupo)
{
    return leTributo(xml::pugiNode(grupo), pis(), nullptr);
}

VistaTributo VeGrupoPIS(const pugi::xml_node &grupo, xml::RepeatedTexts &textos)
{
    return leTributo(grupo, pis(), &textos);
}

void VistaICMS::leNumeros()
{
    // Lists the members by hand: a number added to VistaICMS is read ahead only if it is added
    // here too.
    for (xml::WrittenNumber *n : {&aliquota, &base, &valor, &aliquotaST, &baseST, &valorST,
                                  &aliquotaReducao, &aliquotaReducaoST})
        n->read();
}

void VistaTributo::leNumeros()
{
    for (xml::WrittenNumber *n : {&aliquota, &base, &valor})
        n->read();
}

GrupoICMS comoTextos(const VistaICMS &v)
{
    // Filled by position, so the order must follow the members of GrupoICMS. The result owns its
    // texts and no longer needs the document.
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
    // The views live only within this expression, and the caller's node keeps to the same document
    // while they are copied.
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
