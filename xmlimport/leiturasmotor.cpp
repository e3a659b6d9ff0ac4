#include "leiturasmotor.h"

#include <platform/db/field.h>
#include <platform/db/params.h>
#include <platform/db/query.h>

#include <QHashFunctions>
#include <QLocale>

namespace xmlimport {

namespace {

/// A value's hash, as equalValues compares it: a text by its characters (null and empty alike),
/// a number by its value, anything else by its type alone.
size_t hashValue(const QVariant &v)
{
    const int id = v.typeId();
    const size_t tipo = size_t(id) * 0x9E3779B97F4A7C15ull;
    if (v.isNull())
        return tipo;
    switch (id) {
    case QMetaType::QString:
        return tipo ^ qHash(*static_cast<const QString *>(v.constData()));
    case QMetaType::Double: {
        const double d = *static_cast<const double *>(v.constData());
        return tipo ^ qHash(d == 0 ? 0.0 : d); // -0 is 0
    }
    case QMetaType::Int:
        return tipo ^ qHash(*static_cast<const int *>(v.constData()));
    case QMetaType::LongLong:
        return tipo ^ qHash(*static_cast<const qlonglong *>(v.constData()));
    default:
        return tipo;
    }
}

/// Whether two values read the same: the same type, both null or neither, and the same value
/// (the text of any type that is not a text or a number).
bool equalValues(const QVariant &a, const QVariant &b)
{
    const int tipo = a.typeId();
    if (tipo != b.typeId())
        return false;
    const bool nulo = a.isNull();
    if (nulo != b.isNull())
        return false;
    if (nulo)
        return true;
    switch (tipo) {
    case QMetaType::QString:
        return *static_cast<const QString *>(a.constData()) ==
               *static_cast<const QString *>(b.constData());
    case QMetaType::Double:
        return *static_cast<const double *>(a.constData()) ==
               *static_cast<const double *>(b.constData());
    case QMetaType::Int:
        return *static_cast<const int *>(a.constData()) == *static_cast<const int *>(b.constData());
    case QMetaType::LongLong:
        return *static_cast<const qlonglong *>(a.constData()) ==
               *static_cast<const qlonglong *>(b.constData());
    default:
        return a.toString() == b.toString();
    }
}

size_t hashValores(const db::Binds &valores)
{
    size_t hash = valores.size();
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        hash = (hash * 31) ^ hashValue(it.value());
    return hash;
}

std::optional<QVariantMap> le(db::Query &consulta, const db::Binds &valores)
{
    consulta.close();
    consulta.setParamValues(valores);
    consulta.open();
    if (consulta.isEmpty())
        return std::nullopt;
    consulta.first();
    QVariantMap linha;
    for (db::Field *campo : consulta.fields())
        linha.insert(campo->fieldName(), campo->value());
    return linha;
}

bool letraDeNome(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
           c == u'_';
}

void trocaParametro(QString &sql, const QString &nome, const QString &por)
{
    // Every ":NOME" whole (any case), as the statement names its value; a longer name that
    // starts alike stays.
    const QString marca = u':' + nome;
    qsizetype de = 0;
    while ((de = sql.indexOf(marca, de, Qt::CaseInsensitive)) >= 0) {
        const qsizetype fim = de + marca.size();
        if (fim < sql.size() && letraDeNome(sql.at(fim))) {
            de = fim;
            continue;
        }
        sql.replace(de, marca.size(), por);
        de += por.size();
    }
}

} // namespace

std::optional<QVariantMap> LeiturasMotor::primeiraLinha(db::Query &consulta,
                                                        const db::Binds &valores)
{
    if (!emExecucao()) {
        ++m_leituras;
        return le(consulta, valores);
    }
    Lidas &lidas = lidasDe(consulta);
    Valores k{valores, hashValores(valores)};
    if (auto it = lidas.linhas.find(k); it != lidas.linhas.end())
        return it->second;
    ++m_leituras;
    std::optional<QVariantMap> linha = le(consulta, valores);
    lidas.linhas.emplace(std::move(k), linha);
    return linha;
}

LeiturasMotor::Lidas &LeiturasMotor::lidasDe(const db::Query &consulta)
{
    // Per query, by its statement: a query whose text changed starts over.
    Lidas &lidas = m_cache[&consulta];
    if (lidas.sql != consulta.sql().text()) {
        lidas.sql = consulta.sql().text();
        lidas.linhas.clear();
    }
    return lidas;
}

void LeiturasMotor::antecipa(db::Query &consulta, const QList<db::Binds> &valores, db::Query &lote,
                             const db::Binds &valoresLote)
{
    if (!emExecucao() || valores.isEmpty())
        return;
    ++m_leituras;
    lote.close();
    lote.setParamValues(valoresLote);
    lote.open();
    std::vector<std::optional<QVariantMap>> linhas(size_t(valores.size()));
    const std::vector<db::Field *> &campos = lote.fields();
    for (lote.first(); !lote.eof(); lote.next()) {
        const qint64 posicao = campos.at(0)->asLargeInt();
        if (posicao < 1 || posicao > valores.size() || linhas[size_t(posicao - 1)])
            continue;
        QVariantMap linha;
        for (size_t i = 1; i < campos.size(); ++i)
            linha.insert(campos.at(i)->fieldName(), campos.at(i)->value());
        linhas[size_t(posicao - 1)] = std::move(linha);
    }
    lote.close();
    guarda(consulta, valores, linhas);
}

void LeiturasMotor::guarda(db::Query &consulta, const QList<db::Binds> &valores,
                           std::vector<std::optional<QVariantMap>> &linhas)
{
    Lidas &lidas = lidasDe(consulta);
    for (qsizetype i = 0; i < valores.size(); ++i)
        lidas.linhas.insert_or_assign(Valores{valores.at(i), hashValores(valores.at(i))},
                                      std::move(linhas[size_t(i)]));
}

void LeiturasMotor::antecipa(db::Query &consulta, const QList<db::Binds> &valores)
{
    if (!emExecucao() || valores.isEmpty())
        return;
    // Only values not read yet, each once.
    QList<db::Binds> novos;
    {
        Lidas &lidas = lidasDe(consulta);
        std::unordered_map<Valores, bool, HashValores> vistos;
        for (const db::Binds &v : valores) {
            Valores k{v, hashValores(v)};
            if (lidas.linhas.contains(k) || !vistos.emplace(std::move(k), true).second)
                continue;
            novos.append(v);
        }
    }
    if (novos.isEmpty())
        return;
    const QStringList nomes = novos.first().keys();
    // Each parameter becomes a column of the values' arrays: numbers as numeric, texts as
    // varchar, an empty text as no value (as a row's read binds it). Anything else is read row
    // by row.
    QString sql = consulta.sql().text();
    QString arrays, colunas;
    db::Binds valoresLote;
    for (qsizetype i = 0; i < nomes.size(); ++i) {
        bool texto = false;
        QStringList elementos;
        for (const db::Binds &v : novos) {
            if (v.size() != nomes.size() || !v.contains(nomes[i]))
                return;
            const QVariant x = v.value(nomes[i]);
            switch (x.typeId()) {
            case QMetaType::QString:
                texto = true;
                elementos << x.toString();
                break;
            case QMetaType::Double:
            case QMetaType::Int:
            case QMetaType::LongLong:
                if (texto)
                    return;
                elementos << (x.isNull() ? QString()
                                         : QString::number(x.toDouble(), 'g',
                                                           QLocale::FloatingPointShortest));
                break;
            default:
                return;
            }
        }
        const QString coluna = QStringLiteral("V%1").arg(i);
        const QString parametro = QStringLiteral("LOTE_") + coluna;
        valoresLote.insert(parametro, arrayDeTextos(elementos));
        arrays += QStringLiteral("%1CAST(:%2 AS %3[])")
                      .arg(i == 0 ? QString() : QStringLiteral(", "), parametro,
                           texto ? QStringLiteral("VARCHAR") : QStringLiteral("NUMERIC"));
        colunas += coluna + QStringLiteral(", ");
        trocaParametro(sql, nomes[i], QStringLiteral("K.") + coluna);
    }
    db::Query lote(consulta.database());
    lote.sql().setText(QStringLiteral("SELECT K.POSICAO, Q.* FROM UNNEST(") + arrays +
                       QStringLiteral(") WITH ORDINALITY K(") + colunas +
                       QStringLiteral("POSICAO) CROSS JOIN LATERAL (") + sql +
                       QStringLiteral(") Q"));
    antecipa(consulta, novos, lote, valoresLote);
}

QString arrayDeTextos(const QStringList &textos)
{
    qsizetype tamanho = 2;
    for (const QString &texto : textos)
        tamanho += texto.size() + 3;
    QString array;
    array.reserve(tamanho);
    array += u'{';
    for (qsizetype i = 0; i < textos.size(); ++i) {
        if (i > 0)
            array += u',';
        const QString &texto = textos[i];
        if (texto.isEmpty()) {
            array += QLatin1StringView("NULL");
            continue;
        }
        array += u'"';
        for (const QChar c : texto) {
            if (c == u'\\' || c == u'"')
                array += u'\\';
            array += c;
        }
        array += u'"';
    }
    array += u'}';
    return array;
}

bool LeiturasMotor::Valores::operator==(const Valores &outros) const
{
    if (hash != outros.hash || binds.size() != outros.binds.size())
        return false;
    for (auto a = binds.cbegin(), b = outros.binds.cbegin(); a != binds.cend(); ++a, ++b)
        if (a.key() != b.key() || !equalValues(a.value(), b.value()))
            return false;
    return true;
}

LeiturasMotor::Execucao::Execucao(LeiturasMotor &leituras) : m_leituras(leituras)
{
    if (m_leituras.m_profundidade++ == 0) {
        m_leituras.m_cache.clear();
        m_leituras.m_leituras = 0;
    }
}

LeiturasMotor::Execucao::~Execucao()
{
    if (--m_leituras.m_profundidade == 0)
        m_leituras.m_cache.clear();
}

} // namespace xmlimport
