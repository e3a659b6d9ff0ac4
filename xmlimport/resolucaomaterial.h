#pragma once

// The completion of a mapping row from its firm material, one core for both generations: the
// material's name, stock and purchase units, conversion factor and quantities, warehouse and
// direct application. The generation gives the policy (how a missing material is refused,
// whether the document unit is upper-cased, what the quantities' change posts); the reads go
// through the form's per-run cache, so within an engine run each material is read once.

#include "deparaform.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <array>
#include <bit>
#include <optional>

namespace db {
class Query;
} // namespace db

namespace xmlimport {

class LeiturasMotor;

/// How one generation completes a row.
struct PoliticaMaterial
{
    /// How a material that is not active (or does not exist) is refused, after the row lost it.
    enum class Ausente {
        /// Raised: the caller stops.
        Levanta,
        /// The box "Material" through the form's sink (raised in its raising mode), then on.
        Avisa,
    };
    Ausente ausente = Ausente::Avisa;
    /// The document unit is upper-cased before the purchase-unit lookup.
    bool unidadeEmMaiusculas = true;
};

/// The completion the field change of `ProdutoPara` runs (one row): the unified form raises, the
/// classic one shows the box.
PoliticaMaterial politicaDaLinha(Geracao geracao);
/// The completion of every row (`AtualizaDadosMateriais`, `atualizaMateriais`): the box, then
/// the next row; the unified form passes the document unit as it stands.
PoliticaMaterial politicaDasLinhas(Geracao geracao);

/// fator x quantidade in stock units: 3 decimals, halves to the even neighbour.
double quantidadeConvertida(double fator, double quantidade);

/// A material code typed or stored as text (`ProdutoPara`): the number, or nothing when the text
/// is empty or no number (no material has it).
std::optional<double> codigoMaterial(const QString &texto);

/// a and b are one text by their shared data: a kept text holds its data, so no other text takes
/// its place while it is kept (a text over raw data has none: never the same here).
inline bool mesmosDados(const QString &a, const QString &b)
{
    return a.constData() == b.constData() && a.size() == b.size() && a.data_ptr().isMutable();
}

/// a == b, a number of the same type compared in place (the checks compare the company kept
/// with the row's, row after row); any other pair, or numbers that differ, as QVariant compares.
inline bool mesmoValor(const QVariant &a, const QVariant &b)
{
    const QtPrivate::QMetaTypeInterface *tipo = a.data_ptr().typeInterface();
    if (tipo && tipo == b.data_ptr().typeInterface()) {
        const void *x = a.constData(), *y = b.constData();
        switch (tipo->typeId.loadRelaxed()) {
        case QMetaType::Double:
            if (*static_cast<const double *>(x) == *static_cast<const double *>(y))
                return true;
            break;
        case QMetaType::Int:
            if (*static_cast<const int *>(x) == *static_cast<const int *>(y))
                return true;
            break;
        case QMetaType::LongLong:
            if (*static_cast<const qlonglong *>(x) == *static_cast<const qlonglong *>(y))
                return true;
            break;
        default:
            break;
        }
    }
    return a == b;
}

/// v.toString(): the text v holds where it stands (the checks are given the value being
/// written, row after row), any other value converted into convertido.
inline const QString &textoDoValor(const QVariant &v, QString &convertido)
{
    const QtPrivate::QMetaTypeInterface *tipo = v.data_ptr().typeInterface();
    if (tipo && tipo->typeId.loadRelaxed() == QMetaType::QString)
        return *static_cast<const QString *>(v.constData());
    return convertido = v.toString();
}

/// The completion's reads, each through the per-run cache of the form. Children of the form.
class ConsultasMaterial : public QObject
{
public:
    ConsultasMaterial(QObject *parent, LeiturasMotor &leituras);

    /// The columns of an active material the completion writes.
    struct Material
    {
        QVariant nome;
        QVariant unidadePrincipal;
        /// The purchase unit for the document unit.
        QVariant unidadeCompra;
    };
    /// The active material (`NOME`, `UNIDADE_MEDIDA_PRINCIPAL`, purchase unit
    /// `CODIGO_UNIDADE_MEDIDA` for the document unit), where it is kept: good until the next
    /// call.
    const std::optional<Material> &material(double codigo, const QString &unidade);
    /// The purchase factor of the material for the unit (as given).
    std::optional<double> fator(double codigo, const QString &unidade);
    /// `APLICACAO_DIRETA` of the material (0 when it has none or does not exist).
    int aplicacaoDireta(double codigo);
    /// Where a row's material goes; none found: warehouse 0, no direct application.
    struct Destino
    {
        double almoxarifado = 0;
        int aplicacaoDireta = 0;
    };
    /// `APLICACAO_DIRETA` and `CODIGO_ALMOXARIFADO` of the row: by the listed orders (direct or
    /// not), or the material's own for the company.
    Destino destino(double codigo, const QVariant &empresa, const QStringList &ordens,
                    bool ordensDiretas);
    /// Whether the material converts from the unit.
    bool temConversao(double codigo, const QString &unidade);
    /// Whether a listed order of the supplier comes from a request of direct application for
    /// the material.
    bool solicitacaoDireta(double codigo, const QVariant &fornecedor, const QStringList &ordens);
    /// `NORVA_MAT.F_FATOR_CONVERSAO_COMPRA` of the material and unit.
    double fatorCompra(double codigo, const QString &unidade);

    /// Within an engine run: what the completion of a row reads for each material and document
    /// unit (its direct application, the material, the factors and the conversion of the
    /// document's and the purchase unit, and with `empresa` a number its warehouse without
    /// orders), read in one statement per query and kept as the run's reads.
    /// @throw db::Error
    void antecipa(const QList<std::pair<double, QString>> &materiais, const QVariant &empresa,
                  bool semOrdens);

private:
    /// consulta set to sql (closed when its text changes).
    static void prepara(db::Query *consulta, const QString &sql);
    std::optional<QVariantMap> le(db::Query *consulta, const QString &sql,
                                  const db::Binds &valores);
    /// A read's answers in a run by material and unit: a row asks again what an earlier row
    /// asked (the run's reads do not change), answered as its caller takes it, without building
    /// its values or looking its columns up again.
    struct Chave
    {
        double codigo = 0;
        QString unidade;
        bool operator==(const Chave &) const = default;
        friend size_t qHash(const Chave &k, size_t seed = 0) noexcept
        {
            return qHashMulti(seed, k.codigo, k.unidade);
        }
    };
    template <class T> struct Respostas
    {
        quint64 execucao = 0;
        QHash<Chave, T> linhas;
        /// The answers last given by the code's place: the rows come in turn over a few
        /// materials, found again without the key's hash.
        struct Recente
        {
            bool tem = false;
            Chave chave;
            T resposta{};
        };
        std::array<Recente, 32> recentes{};
        /// The answer given last outside a run.
        T foraDaExecucao{};
        static size_t lugar(double codigo)
        {
            return size_t((std::bit_cast<quint64>(codigo) * 0x9E3779B97F4A7C15ULL) >> 59);
        }
        /// The answer kept in run execucao (not 0) for the key, if it is in its place.
        const T *daExecucao(quint64 execucao, double codigo, const QString *unidade) const
        {
            return execucao != 0 && execucao == this->execucao ? recente(codigo, unidade) : nullptr;
        }
        /// The answer kept for the key (codigo, unidade or none), if it is in its place.
        const T *recente(double codigo, const QString *unidade) const
        {
            const Recente &r = recentes[lugar(codigo)];
            if (r.tem && r.chave.codigo == codigo &&
                (unidade ? mesmaUnidade(r.chave.unidade, *unidade) : r.chave.unidade.isEmpty()))
                return &r.resposta;
            return nullptr;
        }
        /// a == b; the rows' units come as the same shared text (the key holds it)
        static bool mesmaUnidade(const QString &a, const QString &b) { return mesmoTexto(a, b); }
        void lembra(const Chave &chave, const T &resposta)
        {
            recentes[lugar(chave.codigo)] = {true, chave, resposta};
        }
        void limpa(quint64 novaExecucao)
        {
            linhas.clear();
            recentes.fill({});
            execucao = novaExecucao;
        }
    };
    /// consulta's row for the material and unit (as `le` with both; no unit: the material
    /// alone) as toma takes it, kept in respostas within a run (outside one, until the next
    /// read of respostas). The callers first ask respostas.daExecucao.
    template <class T, class Toma>
    const T &lePorUnidade(Respostas<T> &respostas, db::Query *consulta, const QString &sql,
                          double codigo, const QString *unidade, Toma toma);

    LeiturasMotor &m_leituras;
    db::Query *m_material;
    db::Query *m_fator;
    db::Query *m_aplicacao;
    db::Query *m_destino;
    db::Query *m_conversao;
    db::Query *m_solicitacao;
    db::Query *m_fatorCompra;
    Respostas<std::optional<Material>> m_materiais;
    Respostas<bool> m_conversoes;
    Respostas<int> m_aplicacoes;
    Respostas<std::optional<double>> m_fatores;
    /// The warehouse's answers, good for the orders, flag and company they were read by.
    Respostas<Destino> m_destinos;
    QStringList m_ordensDoDestino;
    bool m_destinoDireto = false;
    QVariant m_empresaDoDestino;
};

} // namespace xmlimport
