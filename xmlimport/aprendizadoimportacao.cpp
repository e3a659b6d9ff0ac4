// What an import learns of the user's mapping: supplier codes, unit factors, category mappings.
// Each learned pair is one upsert on its table's unique key, written once with the values of the
// last grid row that has it (the last row wins): one statement per row would update the same row
// again and again inside the save's transaction, each update slower than the one before.
#include "aprendizadoimportacaosql.h"
#include "deparaform.h"
#include "gravacaoimportacao.h"
#include "leiturasmotor.h"

#include <shell/Rotinas.h>
#include <shell/error.h>

#include <platform/db/batch.h>
#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>

#include <QLocale>

#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace xmlimport {

namespace {

namespace asql = aprendizadoimportacaosql;

/// The step's statements, each text made once.
struct Textos
{
    QString materialFornecedor = QString::fromUtf8(asql::AprendeMateriaisFornecedor);
    QString conversao = QString::fromUtf8(asql::AtualizaConversoes);
    QString cfop = QString::fromUtf8(asql::AprendeNaturezaOperacao);
    QString icms = QString::fromUtf8(asql::AprendeSituacaoIcms);
    QString ipi = QString::fromUtf8(asql::AprendeSituacaoIpi);
    QString pisCofins = QString::fromUtf8(asql::AprendeSituacaoPisCofins);
};
const Textos &textos()
{
    static const Textos t;
    return t;
}

/// A mapping row's text fields, looked up once per step.
class Grade
{
public:
    explicit Grade(const db::Query &grade) : m_grade(grade) {}
    int campo(const char *nome) const
    {
        return m_grade.fieldByName(QString::fromLatin1(nome)).index();
    }
    QString texto(int linha, int campo) const { return m_grade.valueAt(linha, campo).toString(); }
    QVariant valor(int linha, int campo) const { return m_grade.valueAt(linha, campo); }
    int linhas() const { return m_grade.rowCount(); }

private:
    const db::Query &m_grade;
};

/// The learned pairs of one table in the order the grid first meets them, each with the values
/// of the last row that has it (T: the values of one pair).
template <typename T> class Pares
{
public:
    /// The values of the pair `chave`: default ones when the grid meets it first.
    T &daChave(const QString &chave, bool *novo = nullptr)
    {
        const auto [onde, inserido] = m_indice.try_emplace(chave, m_valores.size());
        if (inserido)
            m_valores.emplace_back();
        if (novo)
            *novo = inserido;
        return m_valores[onde->second];
    }
    const std::vector<T> &valores() const { return m_valores; }
    /// The value valor(pair) of every pair in order, as the text of an array.
    template <typename Valor> QString array(Valor valor) const
    {
        QStringList textos;
        textos.reserve(qsizetype(m_valores.size()));
        for (const T &par : m_valores) {
            const QVariant v = valor(par);
            textos << (v.typeId() == QMetaType::Double
                           ? QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest)
                           : v.toString());
        }
        return arrayDeTextos(textos);
    }

private:
    std::unordered_map<QString, std::size_t> m_indice;
    std::vector<T> m_valores;
};

/// A firm material's code as its key: the number NORVA.SO_NUMERO leaves of it.
QString chaveMaterial(const QString &codigo)
{
    QString digitos = SomenteNumeros(codigo);
    qsizetype zeros = 0;
    while (zeros + 1 < digitos.size() && digitos[zeros] == u'0')
        ++zeros;
    return digitos.mid(zeros);
}

/// A supplier code learned: the first row's material and description, the last row's code.
struct CodigoFornecedor
{
    QString material, descricao, codigo;
};

/// The supplier codes of the grid in its current order.
Pares<CodigoFornecedor> codigosFornecedor(const Gravacao &g)
{
    const Grade grade(*g.form.RxMemoryData);
    const int de = grade.campo("ProdutoDe");
    const int para = grade.campo("ProdutoPara");
    const int descricao = grade.campo("DescricaoProdutoPara");
    Pares<CodigoFornecedor> pares;
    for (int linha = 0; linha < grade.linhas(); ++linha) {
        const QString codigo = grade.texto(linha, de);
        const QString material = grade.texto(linha, para);
        // a row without a firm material has nothing to learn the code for; NORVA.SO_NUMERO
        // keeps the digits, so a code without any is not learned
        if (SomenteNumeros(codigo).isEmpty() || SomenteNumeros(material).isEmpty())
            continue;
        bool novo = false;
        CodigoFornecedor &par = pares.daChave(chaveMaterial(material), &novo);
        // a new pair is inserted with the first row's description, later rows change its code
        if (novo) {
            par.material = material;
            par.descricao = grade.texto(linha, descricao);
        }
        par.codigo = codigo;
    }
    return pares;
}

/// The supplier codes' one statement added to lote, every pair in the pairs' order.
void pedeCodigosFornecedor(const Gravacao &g, db::Batch &lote, const Pares<CodigoFornecedor> &pares)
{
    if (!pares.valores().empty())
        lote.add(textos().materialFornecedor,
                 {{QStringLiteral("CODIGO_FORNECEDOR"), g.codigoFornecedor},
                  {QStringLiteral("MATERIAIS"),
                   pares.array([](const CodigoFornecedor &p) { return QVariant(p.material); })},
                  {QStringLiteral("DESCRICOES"),
                   pares.array([](const CodigoFornecedor &p) { return QVariant(p.descricao); })},
                  {QStringLiteral("CODIGOS"),
                   pares.array([](const CodigoFornecedor &p) { return QVariant(p.codigo); })}});
}

/// A unit factor learned: the last row's factor and material code, the unit upper-cased.
struct Conversao
{
    QVariant fator;
    QString material, unidade;
};

/// The unit factors gathered for one statement, checked once it ran.
struct Conversoes
{
    Pares<Conversao> pares;
    int comando = -1; // the statement's position in its batch

    /// The first unit, in the grid's order, that the material does not convert from stops the
    /// save. @throw shell::Error
    void verifica(const db::Batch &lote) const
    {
        if (comando < 0)
            return;
        std::vector<bool> convertidas(pares.valores().size());
        for (const QVariant &posicao : lote.column(comando))
            if (const qint64 p = posicao.toLongLong(); p >= 1 && p <= qint64(convertidas.size()))
                convertidas[size_t(p - 1)] = true;
        for (std::size_t i = 0; i < convertidas.size(); ++i)
            if (!convertidas[i])
                throw shell::Error(
                    QStringLiteral("Atenção! Para a conversão de unidade automática é necessário "
                                   "cadastrar o tipo de unidade ") +
                    pares.valores()[i].unidade +
                    QStringLiteral(" ou informar manualmente um tipo de unidade já cadastrado."));
    }
};

/// A category mapping learned: its code and the last row's target code.
struct Mapeamento
{
    QString de, para;
};

/// One statement per mapping, in the pairs' order: the category, the code and its target.
void pedeMapeamentos(db::Batch &lote, const QString &sql, const Pares<Mapeamento> &pares,
                     const QVariant &categoria, const QString &nomeDe, const QString &nomePara)
{
    for (const Mapeamento &m : pares.valores())
        lote.add(sql, {{QStringLiteral("SEQUENCIAL_CATEGORIA_ENTRADA"), categoria},
                       {nomeDe, m.de},
                       {nomePara, m.para}});
}

/// Unit factors and the four category mappings of one pass over the grid, added to lote: the
/// factors first, then the mappings.
Conversoes pedeConversoesEMapeamentos(Gravacao &g, db::Batch &lote)
{
    const Grade grade(*g.form.RxMemoryData);
    const int material = grade.campo("ProdutoPara");
    const int unidade = grade.campo("UnidadeMedida");
    const int fator = grade.campo("FatorConversao");
    const int agrupar = grade.campo("AgruparMaterial");
    const int cfopDe = grade.campo("CfopDe"), cfopPara = grade.campo("CfopPara");
    const int icmsDe = grade.campo("IcmsDe"), icmsPara = grade.campo("IcmsPara");
    const int ipiDe = grade.campo("IpiDe"), ipiPara = grade.campo("IpiPara");
    const int cofinsDe = grade.campo("CofinsDe"), cofinsPara = grade.campo("CofinsPara");

    Pares<Conversao> conversoes;
    Pares<Mapeamento> cfops, icmss, ipis, pisCofins;
    auto mapeia = [](Pares<Mapeamento> &pares, const QString &de, const QString &para) {
        Mapeamento &m = pares.daChave(de);
        m.de = de;
        m.para = para;
    };
    for (int linha = 0; linha < grade.linhas(); ++linha) {
        if (const QString un = grade.texto(linha, unidade).trimmed().toUpper(); !un.isEmpty()) {
            const QString codigo = grade.texto(linha, material);
            Conversao &c = conversoes.daChave(chaveMaterial(codigo) + u'\x1f' + un);
            c.fator = grade.valor(linha, fator);
            c.material = codigo;
            c.unidade = un;
        }
        // A row ticked for "Agrupar Qtde*" gives no CFOP or situation of its own to the item.
        if (agrupaQuantidade(grade.texto(linha, agrupar)))
            continue;

        if (const QString cfop = grade.texto(linha, cfopDe); !cfop.isEmpty())
            mapeia(cfops, cfop, grade.texto(linha, cfopPara));

        const QString icmsLido = grade.texto(linha, icmsDe);
        mapeia(icmss, icmsLido.isEmpty() ? QStringLiteral("000") : icmsLido,
               grade.texto(linha, icmsPara));
        mapeia(ipis, chaveIpi(grade.texto(linha, ipiDe)), codigoIpi(grade.texto(linha, ipiPara)));
        if (const QString cofins = grade.texto(linha, cofinsDe); !cofins.isEmpty())
            mapeia(pisCofins, cofins, grade.texto(linha, cofinsPara));
    }

    // Only a unit the material already converts from takes the grid's factor.
    Conversoes c{std::move(conversoes), -1};
    if (!c.pares.valores().empty())
        c.comando = lote.add(
            textos().conversao,
            {{QStringLiteral("FATORES"), c.pares.array([](const Conversao &p) { return p.fator; })},
             {QStringLiteral("MATERIAIS"),
              c.pares.array([](const Conversao &p) { return QVariant(p.material); })},
             {QStringLiteral("UNIDADES"),
              c.pares.array([](const Conversao &p) { return QVariant(p.unidade); })}});
    pedeMapeamentos(lote, textos().cfop, cfops, g.categoria,
                    QStringLiteral("CODIGO_NATUREZA_OPERACAO_DE"),
                    QStringLiteral("CODIGO_NATUREZA_OPERACAO_PARA"));
    pedeMapeamentos(lote, textos().icms, icmss, g.categoria, QStringLiteral("CODIGO_ST_DE"),
                    QStringLiteral("CODIGO_ST_PARA"));
    pedeMapeamentos(lote, textos().ipi, ipis, g.categoria, QStringLiteral("CODIGO_SITUACAO_IPI_DE"),
                    QStringLiteral("CODIGO_SITUACAO_IPI_PARA"));
    pedeMapeamentos(lote, textos().pisCofins, pisCofins, g.categoria,
                    QStringLiteral("CODIGO_ST_PIS_COFINS_DE"),
                    QStringLiteral("CODIGO_ST_PIS_COFINS_PARA"));
    return c;
}

} // namespace

void aprendeCodigosFornecedor(Gravacao &g)
{
    db::Batch lote(g.database);
    pedeCodigosFornecedor(g, lote, codigosFornecedor(g));
    lote.run();
}

void aprendeConversoesEMapeamentos(Gravacao &g)
{
    db::Batch lote(g.database);
    const Conversoes c = pedeConversoesEMapeamentos(g, lote);
    lote.run();
    c.verifica(lote);
}

void aprendeEAgrupa(Gravacao &g)
{
    // one round trip for everything learned and the item rows' reads, after the header row when
    // its batch waits; the merge needs none of it, the reads only the merge
    db::Batch *cabecalho = std::exchange(g.loteDoCabecalho, nullptr);
    std::optional<db::Batch> proprio;
    db::Batch &lote = cabecalho ? *cabecalho : proprio.emplace(g.database);
    Pares<CodigoFornecedor> codigos;
    try {
        codigos = codigosFornecedor(g);
        agrupaItens(g);
    } catch (...) {
        // the header row's outcome comes before a refusal of the merge, as when it went alone
        if (cabecalho)
            lote.run();
        throw;
    }
    pedeCodigosFornecedor(g, lote, codigos);
    const Conversoes c = pedeConversoesEMapeamentos(g, lote);
    const std::function<void()> itens = pedeLeiturasItens(g, lote);
    lote.run();
    if (cabecalho)
        std::exchange(g.cabecalhoGravado, {})();
    c.verifica(lote);
    itens();
}

} // namespace xmlimport
