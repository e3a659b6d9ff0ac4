#include "motormapeamento.h"

#include "deparaform.h"
#include "leitoresimposto.h"
#include "mapeamentosql.h"
#include "regrasmapeamento.h"
#include "resolucaomaterial.h"

#include <invoice/items/camposnome.h>

#include <shell/Rotinas.h>
#include <shell/error.h>

#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/edit.h>
#include <platform/ui/label.h>
#include <platform/xml/document.h>
#include <platform/xml/layouts.h>
#include <platform/xml/pugitree.h>

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QSet>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace xmlimport {

const PoliticaMotor &PoliticaMotor::classica()
{
    static const PoliticaMotor p = [] {
        PoliticaMotor c;
        c.freteNoLiquido = true;
        c.pedidosDoXml = true;
        c.cteLembraLinhaAnterior = true;
        return c;
    }();
    return p;
}

const PoliticaMotor &PoliticaMotor::unificada()
{
    static const PoliticaMotor p = [] {
        PoliticaMotor u;
        u.regrasAutomaticas = true;
        u.ipiSemGrupoMapeado = true;
        u.recusaCategoriaLevantada = true;
        u.unidadeMaiusculaEmTodas = false;
        return u;
    }();
    return p;
}

namespace {

/// A code already in its form: two digits or more, not led by a zero when more, no "." and no
/// blank at either end (the document's codes mostly are).
bool naFormaIpi(QStringView c)
{
    const qsizetype n = c.size();
    if (n < 2 || c.front().isSpace() || c.back().isSpace() || (n > 2 && c.front() == u'0'))
        return false;
    for (const QChar ch : c)
        if (ch == u'.')
            return false;
    return true;
}

} // namespace

QString codigoIpi(const QString &codigo)
{
    // kept as it is, sharing its text, as the steps below would leave it
    if (naFormaIpi(codigo))
        return codigo;
    QString c = codigo.trimmed();
    c.remove(u'.');
    if (c.isEmpty())
        return c;
    while (c.size() > 2 && c.startsWith(u'0'))
        c.remove(0, 1);
    return c.rightJustified(2, u'0');
}

QString chaveIpi(const QString &codigo)
{
    const QString c = codigoIpi(codigo);
    return c.isEmpty() ? QStringLiteral("000") : c;
}

QString semMenosUm(const QString &codigo)
{
    // a code without one is kept as it is (the usual case), sharing its text
    const char16_t *p = reinterpret_cast<const char16_t *>(codigo.constData());
    const qsizetype n = codigo.size();
    qsizetype i = 0;
    while (i + 1 < n && !(p[i] == u'-' && p[i + 1] == u'1'))
        ++i;
    if (i + 1 >= n)
        return codigo;
    QString c = codigo;
    return c.remove(QStringLiteral("-1"));
}

namespace {

const QChar CR(13);

using Linha = std::optional<QVariantMap>;

/// A code read from the database as the text the row holds: whole numbers without decimals.
QString textoCodigo(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (std::floor(d) == d && std::abs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 15);
    }
    default:
        return v.toString();
    }
}

/// Whether a column's name is nome, letter case aside: ASCII letter by letter, anything else as
/// QString compares it.
bool mesmoNome(const QString &coluna, QLatin1StringView nome)
{
    if (coluna.size() != nome.size())
        return false;
    for (qsizetype i = 0; i < coluna.size(); ++i) {
        const char16_t a = coluna[i].unicode();
        const auto b = static_cast<unsigned char>(nome.data()[i]);
        if (a == b)
            continue;
        if (a >= 0x80 || b >= 0x80)
            return coluna.compare(nome, Qt::CaseInsensitive) == 0;
        const unsigned minuscula = b | 0x20u;
        if ((a | 0x20u) != minuscula || minuscula < 'a' || minuscula > 'z')
            return false;
    }
    return true;
}

/// A column of a row read, whatever the letter case the server gave its name.
QVariant valorDe(const QVariantMap &linha, const char *nome)
{
    const QLatin1StringView n(nome);
    for (auto it = linha.cbegin(); it != linha.cend(); ++it)
        if (mesmoNome(it.key(), n))
            return it.value();
    return {};
}

/// The elements of an item's `prod` the engine reads: the texts the rows hold as texts, the
/// numbers as the document writes them (read where they stand; the parsed document outlives the
/// run). The code and the CFOP first, which the reads ahead are sent with; the rest by completa,
/// in one pass over the children, while the server answers.
struct Prod
{
    enum Elemento { cProd, xProd, uCom, xPed, CFOP, qCom, vUnCom, vProd, vFrete, vDesc, vOutro, N };
    static constexpr int kTextos = qCom;
    QString texto[kTextos];
    xml::WrittenNumber numero[N - kTextos];

    Prod(pugi::xml_node prod, xml::RepeatedTexts &textos)
    {
        // the children walked once: up to the code and the CFOP now, the rest by completa
        m_passo = xml::firstChildrenUntil(prod, elementos(), m_achados.data(),
                                          (quint64(1) << cProd) | (quint64(1) << CFOP));
        // the codes come back item after item
        texto[cProd] = textos.text(m_achados[cProd]);
        texto[CFOP] = textos.text(m_achados[CFOP]);
    }
    void completa(xml::RepeatedTexts &textos)
    {
        xml::restOfChildren(m_passo, elementos(), m_achados.data());
        // the description seldom comes back
        for (int i : {xProd, uCom, xPed})
            if (xml::handleOf(m_achados[i]))
                texto[i] = i == xProd ? QString::fromUtf8(m_achados[i].child_value())
                                      : textos.text(m_achados[i]);
        for (int i = kTextos; i < N; ++i)
            if (xml::handleOf(m_achados[i]))
                numero[i - kTextos] = QUtf8StringView(m_achados[i].child_value());
    }
    const QString &operator[](Elemento e) const { return texto[e]; }
    /// A number as written (empty when the element is absent or empty).
    const xml::WrittenNumber &escrito(Elemento e) const { return numero[e - kTextos]; }
    void leNumeros()
    {
        for (xml::WrittenNumber &n : numero)
            n.read();
    }

private:
    static const xml::ChildNames &elementos()
    {
        static const char *const nomes[N] = {"cProd",  "xProd", "uCom",   "xPed",  "CFOP",  "qCom",
                                             "vUnCom", "vProd", "vFrete", "vDesc", "vOutro"};
        static const xml::ChildNames e(nomes);
        return e;
    }
    std::array<pugi::xml_node, N> m_achados = xml::noNodes<N>(); // (no library call)
    xml::ChildWalk m_passo;
};

/// What the engine reads of one NF-e item, read once: the read-ahead and the row both need it;
/// the keys the reads ahead are sent with first (the codes, the CFOP, the tax situations), the
/// rest (completa) while the server answers.
struct ItemNFe
{
    xml::WrittenNumber nItem; // as written, read where it stands
    Prod prod;
    // the numbers as views of the document, read where they stand by the row's writes
    VistaICMS icms;
    VistaTributo ipi, cofins, pis;

    ItemNFe(const xml::Node &det, xml::RepeatedTexts &textos)
        : ItemNFe(det, grupos(xml::pugiNode(det)), textos)
    {}
    /// The rest of the item, and its numbers' values read for the rows to take them.
    void completa(xml::RepeatedTexts &textos)
    {
        prod.completa(textos);
        nItem.read();
        prod.leNumeros();
        icms.leNumeros();
        ipi.leNumeros();
        cofins.leNumeros();
        pis.leNumeros();
    }

private:
    struct Grupos
    {
        pugi::xml_node prod, icms, ipi, cofins, pis;
    };
    static Grupos grupos(pugi::xml_node det)
    {
        static const char *const nomesItem[] = {"prod", "imposto"};
        static const xml::ChildNames item(nomesItem);
        // the tax groups in one pass over the item's taxes
        static const char *const nomesImposto[] = {"ICMS", "IPI", "COFINS", "PIS"};
        static const xml::ChildNames imposto(nomesImposto);
        auto g = xml::noNodes<2>();
        auto t = xml::noNodes<4>();
        xml::firstChildren(det, item, g);
        xml::firstChildren(g[1], imposto, t);
        return {g[0], t[0], t[1], t[2], t[3]};
    }
    ItemNFe(const xml::Node &det, const Grupos &g, xml::RepeatedTexts &textos)
        : nItem(det.attributeView("nItem")), prod(g.prod, textos),
          icms(VeGrupoICMS(g.icms, textos)), ipi(VeGrupoIPI(g.ipi, textos)),
          cofins(VeGrupoCOFINS(g.cofins, textos)), pis(VeGrupoPIS(g.pis, textos))
    {}
};

/// A whole number the step needs; the reader's error when it is empty or not one.
int inteiroObrigatorio(const xml::WrittenNumber &texto, const char *elemento)
{
    const double v = xml::decimal(texto, elemento);
    if (std::floor(v) != v)
        throw xml::Error(QStringLiteral("O valor \"%1\" do elemento %2 do XML não é um número.")
                             .arg(texto.text().toString().trimmed(), QLatin1String(elemento)));
    return int(v);
}

class Motor
{
public:
    Motor(DeParaForm &form, const PoliticaMotor &politica, const AmbienteRegras &regras)
        : f(form), p(politica), r(regras), t(*form.RxMemoryData)
    {}

    void executa(int categoria);

private:
    struct Campo;
    /// The field of that name (the names are the engine's literals: found once per field set).
    db::Field &campo(const char *nome)
    {
        // a row writes some forty fields: each literal's field kept in its own place for the run
        // (as long as the rows' fields are the same set)
        Campo &c = m_campo[(reinterpret_cast<quintptr>(nome) >> 3) % std::size(m_campo)];
        if (c.nome == nome && c.conjunto == t.fieldSetId()) [[likely]]
            return *c.campo;
        return campoNovo(c, nome);
    }
    // out of campo's way, so that a write of a field kept is no frame of its own; a name whose
    // place another name of the same set holds is kept in the next place free (two literals
    // can share a place)
    [[gnu::noinline]] db::Field &campoNovo(Campo &c, const char *nome)
    {
        const quint64 conjunto = t.fieldSetId();
        Campo *lugar = &c;
        if (c.nome && c.conjunto == conjunto) {
            const size_t inicio = size_t(&c - m_campo.data());
            for (size_t i = 1; i < std::size(m_campo); ++i) {
                Campo &outro = m_campo[(inicio + i) % std::size(m_campo)];
                if (outro.nome == nome && outro.conjunto == conjunto)
                    return *outro.campo;
                if (!outro.nome || outro.conjunto != conjunto) {
                    lugar = &outro;
                    break;
                }
            }
        }
        *lugar = {nome, conjunto, &m_campos.campo(t, nome)};
        return *lugar->campo;
    }
    void poe(const char *nome, QVariant valor) { campo(nome).setValue(std::move(valor)); }
    /// A number written as a number (no variant of the caller's).
    void poe(const char *nome, double valor) { campo(nome).setAsFloat(valor); }
    void poe(const char *nome, int valor) { poe(nome, QVariant(valor)); }
    double numero(const char *nome) { return campo(nome).asFloat(); }
    /// Each when its text is not empty: the text read as a decimal.
    void poeTexto(const char *nome, QAnyStringView texto, const char *elemento)
    {
        if (!texto.isEmpty())
            poe(nome, xml::decimal(texto, QLatin1String(elemento)));
    }
    /// The same for a text of the document, where it stands.
    void poeTexto(const char *nome, QUtf8StringView texto, const char *elemento)
    {
        if (!texto.isEmpty())
            poe(nome, xml::decimal(texto, elemento));
    }
    /// The same for a number of the document, its value taken when it was read ahead.
    void poeTexto(const char *nome, const xml::WrittenNumber &texto, const char *elemento)
    {
        if (!texto.isEmpty())
            poe(nome, xml::decimal(texto, elemento));
    }
    /// Writing `ProdutoPara` runs the material completion, which posts the row: back to edit.
    void poeMaterial(const QString &codigo)
    {
        poe("ProdutoPara", codigo);
        emEdicao();
    }
    /// The same for a row being inserted whose end posts it: the completion leaves the post.
    void poeMaterialNaLinha(const QString &codigo)
    {
        const QScopedValueRollback naLinha(f.m_linhaDoMotor, true);
        poeMaterial(codigo);
    }
    void emEdicao()
    {
        if (t.state() != db::DataSetState::Edit && t.state() != db::DataSetState::Insert)
            t.edit();
    }
    Linha le(db::Query *consulta, const db::Binds &valores)
    {
        return f.leiturasMotor.primeiraLinha(*consulta, valores);
    }
    /// de: the code's parameter, a literal (its text is not made again per row).
    Linha mapeamento(db::Query *consulta, const QString &de, const QVariant &codigo)
    {
        return le(consulta,
                  {{de, codigo}, {QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"), m_categoria}});
    }
    static QString coluna(const Linha &l, const char *nome)
    {
        return l ? textoCodigo(valorDe(*l, nome)) : QString();
    }
    /// A read the NF-e rows repeat with one text of their own (a code; the other values are the
    /// run's): read once per run and text, answered again without building its values; the
    /// columns taken of it kept as texts.
    struct Lida
    {
        Linha linha;
        std::vector<std::pair<const char *, QString>> colunas;
        std::vector<std::pair<const char *, QVariant>> valores;
        std::vector<std::pair<const char *, double>> numeros;
        const QString &coluna(const char *nome)
        {
            for (const auto &[n, texto] : colunas)
                if (n == nome)
                    return texto;
            return colunas.emplace_back(nome, Motor::coluna(linha, nome)).second;
        }
        /// A column's value as read (none without a row).
        const QVariant &valor(const char *nome)
        {
            for (const auto &[n, v] : valores)
                if (n == nome)
                    return v;
            return valores.emplace_back(nome, linha ? valorDe(*linha, nome) : QVariant()).second;
        }
        /// valor(nome).toDouble(), converted once (the rows of a code ask in turn).
        double numero(const char *nome)
        {
            for (const auto &[n, v] : numeros)
                if (n == nome)
                    return v;
            return numeros.emplace_back(nome, valor(nome).toDouble()).second;
        }
    };
    /// The read of consulta for texto, made with valores() the first time.
    template <typename Valores>
    Lida &lida(db::Query *consulta, const QString &texto, Valores &&valores)
    {
        // the document's repeated codes come as the same shared text: known by its data before
        // any hash (the kept key holds that data, so no other text can take its place)
        Atalho &atalho = m_atalhos[(quint64(quintptr(consulta) ^ quintptr(texto.constData())) *
                                    0x9E3779B97F4A7C15ULL) >>
                                   (64 - kBitsAtalhos)];
        if (atalho.consulta == consulta && atalho.dados == texto.constData() &&
            atalho.tamanho == texto.size())
            return *atalho.lida;
        const auto [it, nova] = m_lidas.try_emplace(ChaveLida{consulta, texto});
        if (nova) {
            try {
                it->second.linha = le(consulta, valores());
            } catch (...) {
                m_lidas.erase(it);
                throw;
            }
        }
        atalho = {consulta, it->first.texto.constData(), it->first.texto.size(), &it->second};
        return it->second;
    }
    /// mapeamento of a code, once per run and code.
    Lida &mapeado(db::Query *consulta, const QString &de, const QString &codigo)
    {
        return lida(consulta, codigo, [&] {
            return db::Binds{{de, codigo},
                             {QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"), m_categoria}};
        });
    }
    void botaoRegras(bool visivel)
    {
        if (r.botaoRegras)
            r.botaoRegras(visivel);
    }
    bool automatico() const { return p.regrasAutomaticas && r.ativo && r.regras; }

    /// enquantoEspera: work that touches no database, done while the server answers the first
    /// round trip (the items' keys are all that round trip needs of them).
    void anteciparMateriais(const std::vector<ItemNFe> &itens,
                            const std::function<void()> &enquantoEspera);
    void anteciparMapeamentos(const std::vector<ItemNFe> &itens);
    void anteciparUltimosLancamentos(const std::vector<ItemNFe> &itens);
    void anteciparRegras(const std::vector<ItemNFe> &itens);
    /// The values `Q_UltimoLancamento` is read by for a learned material and the mapped CFOP.
    static db::Binds ultimoLancamento(const QVariantMap &material, const QVariant &natureza);
    void leICMS(const GrupoICMS &g);
    /// The form keeps the texts of the groups last read (the CT-e rows read them there).
    void guardaICMS(const GrupoICMS &g);
    void guardaTextos(const ItemNFe &item);
    /// `CfopDe` and the ICMS group of the CT-e, with their learned mappings.
    std::pair<Linha, Linha> cfopEIcmsCTe(const xml::CTe &cte);
    void linhaNFe(const ItemNFe &item);
    void linhaCTe(const xml::CTe &cte, const xml::Node *componente, int i);
    void cteComParametro(const xml::CTe &cte, const QVariantMap &parametro);
    void cteSemParametroUnificada(const xml::CTe &cte);
    void cteSemParametroClassica(const xml::CTe &cte);

    // The automatic rules.
    qint64 enquadramento() const;
    QString enquadramentoDescricao() const;
    QString categoriaTexto() const;
    void regraICMS();
    void regraIPI();
    void regraPisCofins();
    template <typename F> void etapaRegra(const char *imposto, F &&busca);

    DeParaForm &f;
    const PoliticaMotor &p;
    const AmbienteRegras &r;
    db::Query &t;
    items::CamposPorNome m_campos;
    struct Campo
    {
        const char *nome = nullptr;
        quint64 conjunto = 0;
        db::Field *campo = nullptr;
    };
    std::array<Campo, 128> m_campo{};
    qint64 m_categoria = 0;
    struct ChaveLida
    {
        const db::Query *consulta;
        QString texto;
        bool operator==(const ChaveLida &) const = default;
    };
    struct HashLida
    {
        size_t operator()(const ChaveLida &c) const { return qHashMulti(0, c.consulta, c.texto); }
    };
    std::unordered_map<ChaveLida, Lida, HashLida> m_lidas;
    struct Atalho
    {
        const db::Query *consulta = nullptr;
        const QChar *dados = nullptr;
        qsizetype tamanho = 0;
        Lida *lida = nullptr;
    };
    static constexpr int kBitsAtalhos = 8;
    std::array<Atalho, std::size_t(1) << kBitsAtalhos> m_atalhos{};
    // What a classic CT-e run remembers of its lines with a parameter.
    QString m_lembradoUnidade, m_lembradoMaterial, m_lembradoDescricao, m_lembradoSituacao;
    QVariant m_lembradoAliquotaPis;
};

void Motor::executa(int categoria)
{
    m_categoria = categoria;
    ConclusaoMotor &c = f.conclusaoMotor;
    c = ConclusaoMotor{};
    c.iniciado = true;
    const bool nfe = f.tipoDocumento() == QLatin1String("NFe");
    const xml::Document documento =
        f.DocXML.root().isNull() ? xml::loadText(f.XMLDocument1) : f.DocXML;
    LeiturasMotor::Execucao execucao(f.leiturasMotor);
    // The grid follows once the rows are built (or the run stopped), not field by field.
    const db::ControlsDisabled controles(t);
    // the rate columns and the distribution panel follow once too
    const DeParaForm::VistaAoFim vista(f);
    if (nfe) {
        std::vector<ItemNFe> itens;
        xml::RepeatedTexts textos;
        {
            const QList<xml::Node> dets = xml::NFe400(documento).items();
            itens.reserve(size_t(dets.size()));
            for (const xml::Node &det : dets)
                itens.emplace_back(det, textos);
        }
        c.total = int(itens.size());
        // the memo's orders stay as they are while the rows are built (unless the items' own
        // orders join them): read once for the run, as a walk over the rows reads them
        std::optional<DeParaForm::OrdensDaVolta> ordens;
        if (!p.pedidosDoXml)
            ordens.emplace(f);
        anteciparMateriais(itens, [&] {
            for (ItemNFe &item : itens)
                item.completa(textos);
        });
        // the rows read the groups as views; the form keeps the texts of the last item read
        const ItemNFe *ultimo = nullptr;
        const auto guarda = qScopeGuard([&] {
            if (ultimo)
                guardaTextos(*ultimo);
        });
        for (const ItemNFe &item : itens) {
            ultimo = &item;
            linhaNFe(item);
            ++c.montados;
        }
    } else {
        const xml::CTe cte(documento);
        const QList<xml::Node> componentes = cte.components();
        c.total = componentes.isEmpty() ? 1 : int(componentes.size());
        for (int i = 0; i < c.total; ++i) {
            linhaCTe(cte, componentes.isEmpty() ? nullptr : &componentes[i], i);
            ++c.montados;
        }
    }
    c.concluido = true;
}

/// The distinct codes of a document's items, each once. The items' reading shares the text of a
/// short code met again, so a code is known first by its text's data (no character hashed, no
/// call) and only a text not met so is looked up by its characters.
class CodigosVistos
{
public:
    /// Whether codigo is met for the first time (by its characters); from then on it is met.
    bool novo(const QString &codigo)
    {
        const QChar *dados = codigo.constData();
        const qsizetype tamanho = codigo.size();
        if (dados == m_ultimo.dados && tamanho == m_ultimo.tamanho)
            return false;
        for (size_t i = lugar(dados);; i = (i + 1) & m_mascara) {
            const Lugar &l = m_lugares[i];
            if (l.dados == dados && l.tamanho == tamanho && codigo.data_ptr().isMutable()) {
                m_ultimo = l;
                return false;
            }
            if (!l.dados)
                break;
        }
        return novoPorTexto(codigo);
    }

private:
    struct Lugar
    {
        const QChar *dados = nullptr;
        qsizetype tamanho = 0;
    };
    size_t lugar(const QChar *dados) const
    {
        return size_t((quintptr(dados) >> 3) * 0x9E3779B97F4A7C15ull >> 40) & m_mascara;
    }
    /// A text not met by its data: kept by it (its data stays its own while kept), then looked
    /// up by its characters. A text over raw data is looked up by its characters alone.
    Q_NEVER_INLINE bool novoPorTexto(const QString &codigo)
    {
        if (codigo.data_ptr().isMutable()) {
            m_mantidos.push_back(codigo);
            if (m_mantidos.size() * 2 > m_lugares.size()) {
                std::vector<Lugar> antigos(m_lugares.size() * 2);
                antigos.swap(m_lugares);
                m_mascara = m_lugares.size() - 1;
                for (const Lugar &l : antigos)
                    if (l.dados)
                        poe(l);
            }
            poe({codigo.constData(), codigo.size()});
        }
        const qsizetype antes = m_textos.size();
        m_textos.insert(codigo);
        return m_textos.size() != antes;
    }
    void poe(const Lugar &l)
    {
        size_t i = lugar(l.dados);
        while (m_lugares[i].dados)
            i = (i + 1) & m_mascara;
        m_lugares[i] = l;
    }
    // open addressing by the text's data, at most half full
    std::vector<Lugar> m_lugares = std::vector<Lugar>(64);
    size_t m_mascara = 63;
    Lugar m_ultimo{nullptr, -1}; // no text's
    std::vector<QString> m_mantidos;
    QSet<QString> m_textos;
};

/// The learned material of every distinct code of the items in one statement, kept as the rows'
/// own reads, then what the material completion reads for those materials: two round trips per
/// document (the codes with the learned mappings; what the completion reads by material with the
/// last entries), a third for a purchase unit other than the document's, instead of several per
/// item.
void Motor::anteciparMateriais(const std::vector<ItemNFe> &itens,
                               const std::function<void()> &enquantoEspera)
{
    const LeiturasMotor::Juntas juntas(f.leiturasMotor);
    QList<db::Binds> valores;
    QStringList codigos;
    std::vector<const ItemNFe *> primeiros; // the first item of each code
    CodigosVistos vistos;
    for (const ItemNFe &item : itens) {
        const QString &cProd = item.prod[Prod::cProd];
        // a text the database refuses fails on its own row's read, with that row's message
        if (!vistos.novo(cProd) || cProd.contains(QChar(0)))
            continue;
        valores.append({{QStringLiteral("CODIGO_MATERIAL_FORNECEDOR"), cProd},
                        {QStringLiteral("CGC"), f.CNPJEmitente}});
        // an empty code is bound as no code, as a row's read binds it
        codigos << cProd;
        primeiros.push_back(&item);
    }
    f.leiturasMotor.antecipa(*f.Q_MaterialFornecedor, valores,
                             textoSql<mapeamentosql::MaterialFornecedorLote>(),
                             {{QStringLiteral("CODIGOS"), arrayDeTextos(codigos)},
                              {QStringLiteral("CGC"), f.CNPJEmitente}});
    anteciparMapeamentos(itens);
    // sent without waiting; the answers (or their failure) taken once the work is done
    f.leiturasMotor.despacha();
    enquantoEspera();
    f.leiturasMotor.recebe();
    if (!f.leiturasMotor.emExecucao())
        return;
    QList<std::pair<double, QString>> materiais;
    for (qsizetype i = 0; i < valores.size(); ++i) {
        const Linha material = le(f.Q_MaterialFornecedor, valores.at(i));
        if (const std::optional<double> codigo =
                material ? codigoMaterial(coluna(material, "CODIGO_MATERIAL")) : std::nullopt)
            materiais.append({*codigo, primeiros[size_t(i)]->prod[Prod::uCom]});
    }
    // gathered with the completion's reads by material, which it sends
    if (!automatico()) {
        anteciparUltimosLancamentos(itens);
        anteciparRegras(itens);
    }
    f.antecipaCompletacao(materiais);
    f.leiturasMotor.envia();
}

/// The learned CFOP and situations of every distinct code of the items, gathered with the values
/// and on the conditions each row reads them.
void Motor::anteciparMapeamentos(const std::vector<ItemNFe> &itens)
{
    const bool manual = !automatico();
    QList<db::Binds> cfops, icms, ipis, pisCofins;
    CodigosVistos vistosCfop, vistosIcms, vistosIpiDoItem, vistosIpi, vistosPisCofins;
    const QString categoria = QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA");
    // a text the database refuses fails on its own row's read, with that row's message
    const auto novo = [](CodigosVistos &vistos, const QString &codigo) {
        return vistos.novo(codigo) && !codigo.contains(QChar(0));
    };
    const auto junta = [&](QList<db::Binds> &lista, CodigosVistos &vistos, const QString &de,
                           const QString &codigo) {
        if (novo(vistos, codigo))
            lista.append({{de, codigo}, {categoria, m_categoria}});
    };
    for (const ItemNFe &item : itens) {
        junta(cfops, vistosCfop, QStringLiteral("CODIGO_NATUREZA_OPERACAO_DE"),
              item.prod[Prod::CFOP]);
        junta(icms, vistosIcms, QStringLiteral("CODIGO_ST_DE"), item.icms.codigo);
        if (!manual)
            continue;
        // the key made once per code of the items (codes that differ may make one key)
        if (const QString &ipi = item.ipi.codigo;
            (!ipi.isEmpty() || p.ipiSemGrupoMapeado) && vistosIpiDoItem.novo(ipi))
            junta(ipis, vistosIpi, QStringLiteral("CODIGO_SITUACAO_IPI_DE"), chaveIpi(ipi));
        if (const QString &cofins = item.cofins.codigo; novo(vistosPisCofins, cofins))
            pisCofins.append({{QStringLiteral("CODIGO_ST_PIS_COFINS_DE"), cofins},
                              {categoria, m_categoria},
                              {QStringLiteral("CODIGO_EMPRESA"), f.codEmpresa}});
    }
    // few codes per document: each the statement and values its rows read
    f.leiturasMotor.antecipaCada(*f.Q_NatOperacao, cfops);
    f.leiturasMotor.antecipaCada(*f.Q_STIcmsPara, icms);
    f.leiturasMotor.antecipaCada(*f.Q_IPIPara, ipis);
    f.leiturasMotor.antecipaCada(*f.Q_PISCofinsPara, pisCofins);
}

/// The grid's checks of the learned codes the rows are to be given, as the checks read them: from
/// the learned mappings read ahead (a code read by no read ahead is left to its row).
void Motor::anteciparRegras(const std::vector<ItemNFe> &itens)
{
    QList<std::pair<QString, QString>> cfops;
    QStringList icms, ipis, pisCofins;
    const auto para = [this](db::Query *consulta, const db::Binds &valores, const char *coluna) {
        const Linha *linha = f.leiturasMotor.guardada(*consulta, valores);
        return linha ? Motor::coluna(*linha, coluna) : QString();
    };
    const auto junta = [](QStringList &lista, const QString &codigo) {
        if (!codigo.isEmpty())
            lista.append(codigo);
    };
    // each of the document's codes once (a document repeats few)
    CodigosVistos vistosCfop, vistosIcms, vistosIpi, vistosPisCofins;
    const QString categoria = QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA");
    for (const ItemNFe &item : itens) {
        const QString &cfopDe = item.prod[Prod::CFOP];
        if (vistosCfop.novo(cfopDe)) {
            const QString cfop = para(
                f.Q_NatOperacao,
                {{QStringLiteral("CODIGO_NATUREZA_OPERACAO_DE"), cfopDe}, {categoria, m_categoria}},
                "CODIGO_NATUREZA_OPERACAO_PARA");
            if (!cfop.isEmpty())
                cfops.append({cfopDe, cfop});
        }
        if (const QString &codigo = item.icms.codigo; vistosIcms.novo(codigo)) {
            junta(icms, para(f.Q_STIcmsPara,
                             {{QStringLiteral("CODIGO_ST_DE"), codigo}, {categoria, m_categoria}},
                             "CODIGO_ST_PARA"));
        }
        if (const QString &codigo = item.ipi.codigo;
            (!codigo.isEmpty() || p.ipiSemGrupoMapeado) && vistosIpi.novo(codigo)) {
            junta(ipis, para(f.Q_IPIPara,
                             {{QStringLiteral("CODIGO_SITUACAO_IPI_DE"), chaveIpi(codigo)},
                              {categoria, m_categoria}},
                             "CODIGO_SITUACAO_IPI_PARA"));
        }
        if (const QString &codigo = item.cofins.codigo; vistosPisCofins.novo(codigo)) {
            junta(pisCofins, para(f.Q_PISCofinsPara,
                                  {{QStringLiteral("CODIGO_ST_PIS_COFINS_DE"), codigo},
                                   {categoria, m_categoria},
                                   {QStringLiteral("CODIGO_EMPRESA"), f.codEmpresa}},
                                  "CODIGO_ST_PIS_COFINS_PARA"));
        }
    }
    f.antecipaRegras(cfops, icms, ipis, pisCofins);
}

/// The last entry of every item without IPI group whose material was learned (its situation
/// stands in for the missing group), in one statement, with the values the row will read it by.
void Motor::anteciparUltimosLancamentos(const std::vector<ItemNFe> &itens)
{
    QList<db::Binds> ultimos;
    for (const ItemNFe &item : itens) {
        if (!item.ipi.codigo.isEmpty())
            continue;
        const Prod &prod = item.prod;
        if (prod[Prod::cProd].contains(QChar(0)))
            continue;
        const Linha material =
            le(f.Q_MaterialFornecedor,
               {{QStringLiteral("CODIGO_MATERIAL_FORNECEDOR"), prod[Prod::cProd]},
                {QStringLiteral("CGC"), f.CNPJEmitente}});
        if (!material)
            continue;
        const Linha cfop = mapeamento(
            f.Q_NatOperacao, QStringLiteral("CODIGO_NATUREZA_OPERACAO_DE"), prod[Prod::CFOP]);
        const QVariant natureza =
            cfop ? valorDe(*cfop, "CODIGO_NATUREZA_OPERACAO_PARA") : QVariant();
        ultimos.append(ultimoLancamento(*material, natureza));
    }
    f.leiturasMotor.antecipa(*f.Q_UltimoLancamento, ultimos);
}

db::Binds Motor::ultimoLancamento(const QVariantMap &material, const QVariant &natureza)
{
    return {
        {QStringLiteral("CODIGO_MATERIAL"), valorDe(material, "CODIGO_MATERIAL")},
        {QStringLiteral("CODIGO_NATUREZA_OPERACAO"), natureza.isNull() ? QVariant(0) : natureza},
        {QStringLiteral("CODIGO_FORNECEDOR"), valorDe(material, "CODIGO_FORNECEDOR")}};
}

void Motor::guardaTextos(const ItemNFe &item)
{
    guardaICMS(comoTextos(item.icms));
    const GrupoTributo ipi = comoTextos(item.ipi);
    f.AliquotaIPI = ipi.aliquota;
    f.BaseIPI = ipi.base;
    f.ValorIPI = ipi.valor;
    f.CstIPI = ipi.codigo;
    const GrupoTributo cofins = comoTextos(item.cofins);
    f.AliquotaCOFINS = cofins.aliquota;
    f.BaseCOFINS = cofins.base;
    f.ValorCOFINS = cofins.valor;
    f.CstCOFINS = cofins.codigo;
    const GrupoTributo pis = comoTextos(item.pis);
    f.AliquotaPIS = pis.aliquota;
    f.BasePIS = pis.base;
    f.ValorPIS = pis.valor;
    f.CstPIS = pis.codigo;
}

void Motor::leICMS(const GrupoICMS &g)
{
    guardaICMS(g);
    poe("IcmsDe", semMenosUm(g.codigo));
}

void Motor::guardaICMS(const GrupoICMS &g)
{
    f.AliquotaICMS = g.aliquota;
    f.BaseICMS = g.base;
    f.ValorICMS = g.valor;
    f.AliquotaICMSST = g.aliquotaST;
    f.BaseICMSST = g.baseST;
    f.ValorICMSST = g.valorST;
    f.AliquotaICMSReducao = g.aliquotaReducao;
    f.AliquotaICMSReducaoST = g.aliquotaReducaoST;
    f.CstICMS = g.codigo;
}

std::pair<Linha, Linha> Motor::cfopEIcmsCTe(const xml::CTe &cte)
{
    poe("CfopDe", cte.cfop());
    Linha cfop = mapeamento(f.Q_NatOperacao, QStringLiteral("CODIGO_NATUREZA_OPERACAO_DE"),
                            campo("CfopDe").asString());
    leICMS(LeGrupoICMSCTe(cte.icms()));
    return {std::move(cfop), mapeamento(f.Q_STIcmsPara, QStringLiteral("CODIGO_ST_DE"), f.CstICMS)};
}

void Motor::linhaNFe(const ItemNFe &item)
{
    t.append();
    const Prod &prod = item.prod;
    const QString &cProd = prod[Prod::cProd];
    poe("ProdutoDe", cProd);
    poe("ProdutoDescricao", prod[Prod::xProd].left(40));
    poe("id_item", inteiroObrigatorio(item.nItem, "nItem"));
    poe("ProdutoQtde", xml::decimal(prod.escrito(Prod::qCom), "qCom"));
    poe("UnidadeMedida", prod[Prod::uCom]);
    poe("ProdutoUnitario", xml::decimal(prod.escrito(Prod::vUnCom), "vUnCom"));
    poe("ProdutoValor", xml::decimal(prod.escrito(Prod::vProd), "vProd"));
    poeTexto("ValorFrete", prod.escrito(Prod::vFrete), "vFrete");
    poeTexto("DescontoItem", prod.escrito(Prod::vDesc), "vDesc");
    poeTexto("DespesasAcessorias", prod.escrito(Prod::vOutro), "vOutro");
    double liquido = numero("ProdutoValor");
    if (numero("DescontoItem") > 0)
        liquido -= numero("DescontoItem");
    if (numero("DespesasAcessorias") > 0)
        liquido += numero("DespesasAcessorias");
    poe("ProdutoValorLiquido", liquido);
    if (p.pedidosDoXml) {
        if (const QString &pedido = prod[Prod::xPed]; !pedido.isEmpty()) {
            db::Query &ordens = *f.RxMemoryOrdemCompra;
            ordens.append();
            ordens.fieldByName(QStringLiteral("NUMERO_ORDEM_COMPRA")).setValue(pedido);
            ordens.post();
        }
    }
    poe("CfopDe", prod[Prod::CFOP]);

    // Material learned for the supplier's code.
    Lida &lidaMaterial = lida(f.Q_MaterialFornecedor, cProd, [&] {
        return db::Binds{{QStringLiteral("CODIGO_MATERIAL_FORNECEDOR"), cProd},
                         {QStringLiteral("CGC"), f.CNPJEmitente}};
    });
    const Linha material = lidaMaterial.linha;
    if (material) {
        f.IdClassificacaoFiscal = lidaMaterial.numero("ID_CLASSIFICACAO_FISCAL");
        poeMaterialNaLinha(lidaMaterial.coluna("CODIGO_MATERIAL"));
    } else {
        f.IdClassificacaoFiscal = 0;
        for (const char *n :
             {"ProdutoPara", "DescricaoProdutoPara", "CodigoAlmoxarifado", "AplicacaoDireta"})
            campo(n).clear();
    }

    Lida &cfop = mapeado(f.Q_NatOperacao, QStringLiteral("CODIGO_NATUREZA_OPERACAO_DE"),
                         campo("CfopDe").asString());
    const VistaICMS &icms = item.icms;
    poe("IcmsDe", semMenosUm(icms.codigo));
    const QString icmsPara = mapeado(f.Q_STIcmsPara, QStringLiteral("CODIGO_ST_DE"), icms.codigo)
                                 .coluna("CODIGO_ST_PARA");
    const bool automatico = this->automatico();
    if (!automatico) {
        poe("CfopPara", cfop.coluna("CODIGO_NATUREZA_OPERACAO_PARA"));
        poe("IcmsPara", icmsPara);
    } else {
        regraICMS();
        poeTexto("ALIQUOTA_ICMS_ST_RETIDO", icms.aliquotaST, "pICMSST");
        poeTexto("BASE_CALCULO_ICMS_ST_RETIDO", icms.baseST, "vBCST");
        poeTexto("ALIQUOTA_RED_ICMS_ST_RETIDO", icms.aliquotaReducaoST, "pRedBCST");
        poeTexto("VALOR_ICMS_ST_RETIDO", icms.valorST, "vICMSST");
    }

    const VistaTributo &ipi = item.ipi;
    poe("IpiDe", semMenosUm(ipi.codigo));
    if (!automatico) {
        QString ipiPara;
        if (!ipi.codigo.isEmpty() || p.ipiSemGrupoMapeado)
            ipiPara =
                mapeado(f.Q_IPIPara, QStringLiteral("CODIGO_SITUACAO_IPI_DE"), chaveIpi(ipi.codigo))
                    .coluna("CODIGO_SITUACAO_IPI_PARA");
        poe("IpiPara", ipiPara);
        if (ipi.codigo.isEmpty() && material) {
            const QVariant natureza =
                cfop.linha ? cfop.valor("CODIGO_NATUREZA_OPERACAO_PARA") : QVariant();
            const Linha ultimo = le(f.Q_UltimoLancamento, ultimoLancamento(*material, natureza));
            if (ultimo)
                poe("IpiPara", coluna(ultimo, "SITUACAO_TRIBUTARIA_IPI"));
        }
    } else {
        regraIPI();
    }

    const VistaTributo &cofins = item.cofins;
    const VistaTributo &pis = item.pis;
    // the PIS group's code names the row's PIS/COFINS situation
    poe("CofinsDe", semMenosUm(pis.codigo));
    if (automatico) {
        regraPisCofins();
        botaoRegras(true);
    } else {
        // The document's rates, bases and values, each read once; a default rate of the mapped
        // situation takes the rate's place and its value, on the net value when the document
        // has no base: each field written once with what it ends with.
        struct Tributo
        {
            const char *campos[3]; // rate, base, value
            std::optional<double> lidos[3];
        };
        const auto leTributo = [](const VistaTributo &g, Tributo t, const char *elementoAliquota,
                                  const char *elementoValor) {
            const xml::WrittenNumber *const textos[] = {&g.aliquota, &g.base, &g.valor};
            const char *const elementos[] = {elementoAliquota, "vBC", elementoValor};
            for (int i = 0; i < 3; ++i)
                if (!textos[i]->isEmpty())
                    t.lidos[i] = xml::decimal(*textos[i], elementos[i]);
            return t;
        };
        const Tributo tCofins =
            leTributo(cofins, {{"AliquotaCofins", "BaseCalculoCofins", "ValorCofins"}, {}},
                      "pCOFINS", "vCOFINS");
        const Tributo tPis =
            leTributo(pis, {{"AliquotaPis", "BaseCalculoPIS", "ValorPIS"}, {}}, "pPIS", "vPIS");
        Lida &lidaPisCofins = lida(f.Q_PISCofinsPara, cofins.codigo, [&] {
            return db::Binds{{QStringLiteral("CODIGO_ST_PIS_COFINS_DE"), cofins.codigo},
                             {QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"), m_categoria},
                             {QStringLiteral("CODIGO_EMPRESA"), f.codEmpresa}};
        });
        const Linha &pisCofins = lidaPisCofins.linha;
        const auto poeTributo = [&](const Tributo &t, const char *padrao) {
            const double a = pisCofins ? lidaPisCofins.numero(padrao) : 0.0;
            if (!(a > 0)) {
                for (int i = 0; i < 3; ++i)
                    if (t.lidos[i])
                        poe(t.campos[i], *t.lidos[i]);
                return;
            }
            const char *aliquota = t.campos[0], *base = t.campos[1], *valor = t.campos[2];
            poe(aliquota, a);
            if (t.lidos[1])
                poe(base, *t.lidos[1]);
            if (numero(base) == 0)
                poe(base, numero("ProdutoValorLiquido"));
            poe(valor, ArredondaDecimais(2, numero(aliquota) * numero(base) / 100));
            f.permiteAlterarAliqPISCOFINS = true;
        };
        poeTributo(tCofins, "ALIQ_COFINS_DEFAULT");
        poeTributo(tPis, "ALIQ_PIS_DEFAULT");
        poe("CofinsPara",
            pisCofins ? lidaPisCofins.coluna("CODIGO_ST_PIS_COFINS_PARA") : QString());
    }

    liquido = numero("ProdutoValorLiquido");
    bool somaLiquido = false;
    if (!automatico) {
        poeTexto("AliquotaIcms", icms.aliquota, "pICMS");
        poeTexto("AliquotaIcmsST", icms.aliquotaST, "pICMSST");
        poeTexto("AliquotaIPI", ipi.aliquota, "pIPI");
        poeTexto("ReducaoIcms", icms.aliquotaReducao, "pRedBC");
        poeTexto("BaseCalculoIcms", icms.base, "vBC");
        poeTexto("BaseCalculoIcmsST", icms.baseST, "vBCST");
        poeTexto("BaseCalculoIPI", ipi.base, "vBC");
        poeTexto("ValorIcms", icms.valor, "vICMS");
        poeTexto("ValorIcmsST", icms.valorST, "vICMSST");
        poeTexto("VALOR_ICMS_ST_RETIDO", icms.valorST, "vICMSST");
        poeTexto("ALIQUOTA_ICMS_ST_RETIDO", icms.aliquotaST, "pICMSST");
        poeTexto("ALIQUOTA_RED_ICMS_ST_RETIDO", icms.aliquotaReducaoST, "pRedBCST");
        poeTexto("BASE_CALCULO_ICMS_ST_RETIDO", icms.baseST, "vBCST");
        // "0" is no retained ST; "0.00" is one
        if (!icms.valorST.isEmpty() && icms.valorST != QUtf8StringView("0"))
            poe("FORMATO_ICMS_ST_RETIDO", 1);
        else
            campo("FORMATO_ICMS_ST_RETIDO").clear();
        if (!ipi.valor.isEmpty()) {
            const double valorIpi = xml::decimal(ipi.valor, "vIPI");
            poe("ValorIPI", valorIpi);
            liquido += valorIpi;
            somaLiquido = true;
            if (numero("BaseCalculoPIS") != 0)
                poe("BaseCalculoPIS", numero("BaseCalculoPIS") + valorIpi);
        }
        botaoRegras(false);
    }
    // the net value written once with the IPI and the freight it takes
    if (p.freteNoLiquido && numero("ValorFrete") > 0) {
        liquido += numero("ValorFrete");
        somaLiquido = true;
    }
    if (somaLiquido)
        poe("ProdutoValorLiquido", liquido);
    emEdicao();
    t.post();
}

void Motor::linhaCTe(const xml::CTe &cte, const xml::Node *componente, int i)
{
    t.append();
    poe("ProdutoDe", QString());
    poe("id_item", i);
    double valor = 0;
    if (componente) {
        poe("ProdutoDescricao", componente->text("xNome"));
        valor = xml::CTe::componentValue(*componente);
    } else {
        poe("ProdutoDescricao", QStringLiteral("FRETE"));
        valor = cte.serviceTotal();
    }
    poe("ProdutoUnitario", valor);
    poe("ProdutoValor", valor);
    poe("ProdutoValorLiquido", valor);
    const Linha parametro =
        le(f.Q_BuscaParametroImport, {{QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"), m_categoria},
                                      {QStringLiteral("MATERIAL_DESCRICAO_DE"),
                                       campo("ProdutoDescricao").asString().toUpper()}});
    if (parametro)
        cteComParametro(cte, *parametro);
    else if (p.cteLembraLinhaAnterior)
        cteSemParametroClassica(cte);
    else
        cteSemParametroUnificada(cte);
}

void Motor::cteComParametro(const xml::CTe &cte, const QVariantMap &parametro)
{
    auto valor = [&](const char *n) { return valorDe(parametro, n); };
    auto texto = [&](const char *n) { return textoCodigo(valor(n)); };
    f.IdClassificacaoFiscal = valor("ID_CLASSIFICACAO_FISCAL").toDouble();
    poe("ProdutoQtde", 1);
    poe("UnidadeMedida", texto("UNIDADE_MEDIDA"));
    poeMaterial(texto("CODIGO_MATERIAL"));
    // the component's name in place of the material's
    poe("DescricaoProdutoPara", texto("MATERIAL_DESCRICAO_DE"));
    const auto [cfop, icms] = cfopEIcmsCTe(cte);
    if (automatico()) {
        regraICMS();
        regraIPI();
        regraPisCofins();
        botaoRegras(true);
    } else {
        poe("IcmsPara", texto("CST_ICMS"));
        poe("IpiPara", texto("CST_IPI"));
        poe("CofinsPara", texto("CST_PIS_COFINS"));
        poe("AliquotaIPI", valor("ALIQUOTA_IPI"));
        poe("AliquotaPis", valor("ALIQUOTA_PIS"));
        poe("AliquotaCofins", valor("ALIQUOTA_COFINS"));
        poe("AliquotaIcms", valor("ALIQUOTA_ICMS"));
        poe("CfopPara", coluna(cfop, "CODIGO_NATUREZA_OPERACAO_PARA"));
        // the category's ICMS mapping wins over the parameter's situation
        if (icms)
            poe("IcmsPara", coluna(icms, "CODIGO_ST_PARA"));
        botaoRegras(false);
    }
    if (p.cteLembraLinhaAnterior) {
        m_lembradoUnidade = texto("UNIDADE_MEDIDA");
        m_lembradoMaterial = texto("CODIGO_MATERIAL");
        m_lembradoDescricao = texto("MATERIAL_DESCRICAO_DE");
        m_lembradoAliquotaPis = valor("ALIQUOTA_PIS");
        m_lembradoSituacao = texto("CST_PIS_COFINS");
    }
    // left in edit: the next line's insert, or the grid, posts it
    emEdicao();
}

void Motor::cteSemParametroUnificada(const xml::CTe &cte)
{
    // Opened for itself, not from the run's reads: the CT-e parameters' save reads its state.
    db::Query &parametros = *f.Q_parametros_cte;
    parametros.close();
    parametros.paramByName(QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA")).setValue(m_categoria);
    parametros.paramByName(QStringLiteral("MATERIAL_DESCRICAO_DE"))
        .setValue(campo("ProdutoDescricao").asString());
    parametros.open();
    poe("ProdutoQtde", 1);
    f.IdClassificacaoFiscal = 0;
    const auto [cfop, icms] = cfopEIcmsCTe(cte);
    if (automatico()) {
        regraICMS();
        regraIPI();
        regraPisCofins();
        for (const char *n : {"BaseCalculoCofins", "ValorCofins", "BaseCalculoPIS", "ValorPIS"})
            poe(n, 0);
        f.CstPIS.clear();
        botaoRegras(true);
    } else {
        // a CT-e has no IPI group
        f.CstIPI = QStringLiteral("53");
        poe("IpiDe", f.CstIPI);
        const Linha ipi =
            mapeamento(f.Q_IPIPara, QStringLiteral("CODIGO_SITUACAO_IPI_DE"), f.CstIPI);
        poe("CfopPara", coluna(cfop, "CODIGO_NATUREZA_OPERACAO_PARA"));
        poe("IcmsPara", coluna(icms, "CODIGO_ST_PARA"));
        f.AliquotaIPI = f.BaseIPI = f.ValorIPI = QStringLiteral("0");
        if (ipi)
            poe("IpiPara", coluna(ipi, "CODIGO_SITUACAO_IPI_PARA"));
        f.CstCOFINS.clear();
        f.CstPIS.clear();
        poe("CofinsDe", QString());
        poe("CofinsPara", QString());
        for (const char *n : {"AliquotaCofins", "BaseCalculoCofins", "ValorCofins", "AliquotaPis",
                              "BaseCalculoPIS", "ValorPIS"})
            poe(n, 0);
        poeTexto("AliquotaIcms", f.AliquotaICMS, "pICMS");
        poeTexto("AliquotaIcmsST", f.AliquotaICMSST, "pICMSST");
        poeTexto("BaseCalculoIcms", f.BaseICMS, "vBC");
        poeTexto("BaseCalculoIcmsST", f.BaseICMSST, "vBC");
        poeTexto("ValorIcms", f.ValorICMS, "vICMS");
        poeTexto("ValorIcmsST", f.ValorICMSST, "vCred");
        for (const char *n : {"AliquotaIPI", "BaseCalculoIPI", "ValorIPI"})
            poe(n, 0);
        botaoRegras(false);
    }
    for (const char *n : {"ValorFrete", "DescontoItem", "DespesasAcessorias"})
        poe(n, 0);
    poe("UnidadeMedida", QString());
    emEdicao();
    t.post();
}

void Motor::cteSemParametroClassica(const xml::CTe &cte)
{
    const Linha parametro =
        le(f.Q_parametros_cte, {{QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"), m_categoria},
                                {QStringLiteral("MATERIAL_DESCRICAO_DE"),
                                 campo("ProdutoDescricao").asString().toUpper()}});
    poe("ProdutoQtde", 1);
    if (parametro) {
        m_lembradoUnidade = coluna(parametro, "UNIDADE_MEDIDA");
        m_lembradoMaterial = coluna(parametro, "CODIGO_MATERIAL");
        m_lembradoDescricao = coluna(parametro, "DESCRICAO_MATERIAL");
    }
    poe("UnidadeMedida", m_lembradoUnidade);
    if (!m_lembradoMaterial.isEmpty() || !campo("ProdutoPara").asString().isEmpty())
        poeMaterial(m_lembradoMaterial);
    poe("DescricaoProdutoPara", m_lembradoDescricao);
    if (parametro)
        poe("AplicacaoDireta", valorDe(*parametro, "APLICACAO_DIRETA"));
    else
        campo("AplicacaoDireta").clear();

    const auto [cfop, icms] = cfopEIcmsCTe(cte);
    poe("CfopPara", coluna(cfop, "CODIGO_NATUREZA_OPERACAO_PARA"));
    if (icms) {
        poe("IcmsPara", coluna(icms, "CODIGO_ST_PARA"));
    } else if (parametro) {
        poe("IcmsPara", coluna(parametro, "CST_ICMS"));
        f.AliquotaICMS = coluna(parametro, "ALIQUOTA_ICMS");
    } else {
        poe("IcmsPara", QString());
    }

    if (parametro) {
        f.AliquotaIPI = coluna(parametro, "ALIQUOTA_IPI");
        f.CstIPI = coluna(parametro, "CST_IPI");
    } else {
        f.AliquotaIPI = QStringLiteral("0");
        f.CstIPI = QStringLiteral("53");
    }
    f.BaseIPI = f.ValorIPI = QStringLiteral("0");
    poe("IpiDe", f.CstIPI);
    const Linha ipi =
        mapeamento(f.Q_IPIPara, QStringLiteral("CODIGO_SITUACAO_IPI_DE"), chaveIpi(f.CstIPI));
    if (ipi)
        poe("IpiPara", coluna(ipi, "CODIGO_SITUACAO_IPI_PARA"));
    else if (parametro)
        poe("IpiPara", coluna(parametro, "CST_IPI"));

    f.CstCOFINS.clear();
    f.CstPIS.clear();
    for (const char *n : {"BaseCalculoCofins", "ValorCofins", "BaseCalculoPIS", "ValorPIS"})
        poe(n, 0);
    poe("CofinsDe", QString());
    if (parametro) {
        poe("AliquotaCofins", valorDe(*parametro, "ALIQUOTA_COFINS"));
        m_lembradoAliquotaPis = valorDe(*parametro, "ALIQUOTA_PIS");
        m_lembradoSituacao = coluna(parametro, "CST_PIS_COFINS");
    } else {
        poe("AliquotaCofins", 0);
    }
    poe("AliquotaPis", m_lembradoAliquotaPis);
    poe("CofinsPara", m_lembradoSituacao);

    poeTexto("AliquotaIcms", f.AliquotaICMS, "pICMS");
    poeTexto("AliquotaIcmsST", f.AliquotaICMSST, "pRedBC");
    poeTexto("AliquotaIPI", f.AliquotaIPI, "ALIQUOTA_IPI");
    poeTexto("BaseCalculoIcms", f.BaseICMS, "vBC");
    poeTexto("BaseCalculoIcmsST", f.BaseICMSST, "vBC");
    poeTexto("BaseCalculoIPI", f.BaseIPI, "vBC");
    poeTexto("ValorIcms", f.ValorICMS, "vICMS");
    poeTexto("ValorIcmsST", f.ValorICMSST, "vCred");
    poeTexto("ValorIPI", f.ValorIPI, "vIPI");
    for (const char *n : {"ValorFrete", "DescontoItem", "DespesasAcessorias"})
        poe(n, 0);
    poe("UnidadeMedida", QString());
    emEdicao();
    t.post();
}

// ---- Automatic entry-tax rules ----

bool devolucao(const DeParaForm &f)
{
    return f.flagCategoria("DEVOLUCAO") == 1;
}

qint64 Motor::enquadramento() const
{
    return devolucao(f) ? f.EnquadramentoCliente : f.EnquadramentoFornecedor;
}

QString Motor::enquadramentoDescricao() const
{
    return devolucao(f) ? f.EnquadramentoClienteDescricao : f.EnquadramentoFornecedorDescricao;
}

QString Motor::categoriaTexto() const
{
    QString descricao;
    if (f.q_CategoriaEntrada->isActive() && !f.q_CategoriaEntrada->isEmpty())
        if (const db::Field *d = f.q_CategoriaEntrada->findField(QStringLiteral("Descrição")))
            descricao = d->asString();
    return QString::number(m_categoria) + QStringLiteral(" - ") + descricao;
}

/// Whether a rule answered: element 0, its key, above 0.
bool encontrada(const items::TRetornaRegra &regra)
{
    return !regra.isEmpty() && regra.at(0).toDouble() > 0;
}

QVariant elemento(const items::TRetornaRegra &regra, int posicao)
{
    return posicao < regra.size() ? regra.at(posicao) : QVariant();
}

QString mensagemDe(const std::exception &e)
{
    if (const auto *s = dynamic_cast<const shell::Error *>(&e))
        return s->message();
    if (const auto *d = dynamic_cast<const db::Error *>(&e))
        return d->message();
    return QString::fromUtf8(e.what());
}

template <typename F> void Motor::etapaRegra(const char *imposto, F &&busca)
{
    try {
        busca();
    } catch (const db::Abort &) {
        throw;
    } catch (const std::exception &e) {
        throw shell::Error(QStringLiteral("Ocorreu um erro ao buscar as Regras de Impostos de ") +
                           QLatin1String(imposto) + QStringLiteral(": ") + CR + mensagemDe(e));
    }
}

void Motor::regraICMS()
{
    etapaRegra("ICMS", [this] {
        const items::TRetornaRegra regra = r.regras->BuscaRegraICMSEntrada(
            m_categoria, f.UF, r.ufEmpresa, f.edt_Data->date(), qint64(f.IdClassificacaoFiscal),
            enquadramento(), f.NaturezaEstabelecimento);
        if (!encontrada(regra))
            throw shell::Error(
                QStringLiteral(
                    "Não foi encontrado uma Regra de impostos de ICMS para entrada desse "
                    "produto: ") +
                CR + QStringLiteral(" Produto: ") + campo("ProdutoPara").asString() +
                QStringLiteral(" - ") + campo("ProdutoDescricao").asString() + CR +
                QStringLiteral(" Categoria: ") + categoriaTexto() + CR +
                QStringLiteral(" UF Origem: ") + f.UF + CR + QStringLiteral(" UF Destino: ") +
                r.ufEmpresa + CR + QStringLiteral(" Natureza: ") +
                QString::number(f.NaturezaEstabelecimento) + CR +
                QStringLiteral(" Enquadramento: ") + enquadramentoDescricao() + CR +
                QStringLiteral(" Data Entrada: ") + f.edt_Data->text());
        poe("id_parametro_imp_ent_ICMS", elemento(regra, 0));
        poe("CfopPara", textoCodigo(elemento(regra, 8)));
        poe("IcmsPara", textoCodigo(elemento(regra, 9)));
        poe("AliquotaIcms", elemento(regra, 10));
        poe("ReducaoIcms", elemento(regra, 11));
        poe("FORMATO_ICMS_ST_RETIDO", elemento(regra, 25));
    });
}

void Motor::regraIPI()
{
    etapaRegra("IPI", [this] {
        const items::TRetornaRegra regra = r.regras->BuscaRegraIPIEntrada(
            m_categoria, qint64(f.IdClassificacaoFiscal), qint64(f.IdEntidade), f.edt_Data->date());
        if (!encontrada(regra))
            throw shell::Error(
                QStringLiteral("Não foi encontrado uma Regra de impostos de IPI para entrada desse "
                               "produto: ") +
                CR + QStringLiteral(" Produto: ") + campo("ProdutoPara").asString() +
                QStringLiteral(" - ") + campo("ProdutoDescricao").asString() + CR +
                QStringLiteral(" Categoria: ") + categoriaTexto() + CR +
                QStringLiteral(" Fornecedor: ") + QString::number(qint64(f.IdEntidade)) +
                QStringLiteral(" - ") + f.L_Remetente->caption() + CR +
                QStringLiteral(" Data Entrada: ") + f.edt_Data->text() + CR +
                QStringLiteral("Classificação Fiscal: ") +
                QString::number(qint64(f.IdClassificacaoFiscal)));
        poe("id_parametro_imp_ent_IPI", elemento(regra, 0));
        poe("IpiPara", textoCodigo(elemento(regra, 5)));
        poe("AliquotaIPI", elemento(regra, 6));
    });
}

void Motor::regraPisCofins()
{
    etapaRegra("PISCOFINS", [this] {
        const items::TRetornaRegra regra = r.regras->BuscaRegraPisCofinsEntrada(
            m_categoria, qint64(f.IdClassificacaoFiscal), enquadramento(), f.edt_Data->date(),
            qint64(f.IdEntidade));
        if (!encontrada(regra))
            throw shell::Error(
                QStringLiteral("Não foi encontrado uma Regra de impostos de PISCOFINS para entrada "
                               "desse produto: ") +
                CR + QStringLiteral(" Produto: ") + campo("ProdutoPara").asString() +
                QStringLiteral(" - ") + campo("ProdutoDescricao").asString() + CR +
                QStringLiteral(" Categoria: ") + categoriaTexto() + CR +
                QStringLiteral(" UF Origem: ") + f.UF + CR + QStringLiteral(" UF Destino: ") +
                r.ufEmpresa + CR + QStringLiteral(" Natureza: ") +
                QString::number(f.NaturezaEstabelecimento) + CR +
                QStringLiteral(" Enquadramento: ") + enquadramentoDescricao());
        poe("id_parametro_imp_ent_PISCOFINS", elemento(regra, 0));
        poe("CofinsPara", textoCodigo(elemento(regra, 8)));
        poe("AliquotaPis", elemento(regra, 9));
        poe("AliquotaCofins", elemento(regra, 10));
    });
}

} // namespace

void executaMotor(DeParaForm &form, const PoliticaMotor &politica, const AmbienteRegras &regras)
{
    // Nothing for a category that is not above 0; the category is recorded before any
    // row, so the engine never runs again on this form.
    const double categoria = TextoParaNumero(form.edt_CategoriaEntrada->text(), 0);
    if (!(categoria > 0))
        return;
    form.old_Categoria = categoria;
    Motor(form, politica, regras).executa(int(categoria));
}

} // namespace xmlimport
