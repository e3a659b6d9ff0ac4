#include "leiturasmotor.h"

#include <platform/db/batch.h>
#include <platform/db/field.h>
#include <platform/db/params.h>
#include <platform/db/query.h>

#include <QHashFunctions>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <map>

namespace xmlimport {

namespace {

/// v.isNull(), with no call for a value of a type that is no pointer (every value the reads
/// bind): a variant of no type, or one made without its value.
bool semValor(const QVariant &v)
{
    const QVariant::Private &d = v.data_ptr();
    const QtPrivate::QMetaTypeInterface *tipo = d.typeInterface();
    if (d.is_null || !tipo)
        return true;
    return (tipo->flags & QMetaType::IsPointer) && v.isNull();
}

/// A value's hash, as equalValues compares it: a text by its characters (null and empty alike),
/// a number by its value, anything else by its type alone.
size_t hashValue(const QVariant &v)
{
    const int id = v.typeId();
    const size_t tipo = size_t(id) * 0x9E3779B97F4A7C15ull;
    if (semValor(v))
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
    const bool nulo = semValor(a);
    if (nulo != semValor(b))
        return false;
    if (nulo)
        return true;
    switch (tipo) {
    case QMetaType::QString:
        return mesmoTexto(*static_cast<const QString *>(a.constData()),
                          *static_cast<const QString *>(b.constData()));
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

/// Whether a and b hold the same names with values that read the same (as the cache compares
/// them).
bool mesmosValores(const db::Binds &a, const db::Binds &b)
{
    if (a.size() != b.size())
        return false;
    for (auto x = a.cbegin(), y = b.cbegin(); x != a.cend(); ++x, ++y)
        if (!mesmoTexto(x.key(), y.key()) || !equalValues(x.value(), y.value()))
            return false;
    return true;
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

/// x as QString::number(x, 'g', QLocale::FloatingPointShortest) writes it: a whole number below
/// 10^15 by its digits, unless its exponent form is shorter (100000 is "1e+05"), as that does.
QString textoDoNumero(double x)
{
    if (x == std::trunc(x) && std::fabs(x) < 1e15) {
        const qint64 inteiro = qint64(x);
        int digitos = 0, zeros = 0;
        for (qint64 resto = inteiro < 0 ? -inteiro : inteiro; resto != 0; resto /= 10) {
            if (zeros == digitos && resto % 10 == 0)
                ++zeros;
            ++digitos;
        }
        const int mantissa = digitos - zeros;
        if (inteiro == 0)
            return QStringLiteral("0");
        if (mantissa + (mantissa > 1 ? 1 : 0) + 4 >= digitos) {
            // the digits written in place (a read ahead writes every material's code)
            const bool negativo = inteiro < 0;
            QString texto(digitos + (negativo ? 1 : 0), Qt::Uninitialized);
            QChar *p = texto.data() + texto.size();
            for (qint64 resto = negativo ? -inteiro : inteiro; resto != 0; resto /= 10)
                *--p = QChar(u'0' + int(resto % 10));
            if (negativo)
                *--p = u'-';
            return texto;
        }
    }
    return QString::number(x, 'g', QLocale::FloatingPointShortest);
}

/// A whole number read (the position of a read ahead's row, a bigint read as a double), without a
/// conversion call when it came as a number.
qint64 inteiro(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Double:
        return qRound64(*static_cast<const double *>(v.constData()));
    case QMetaType::LongLong:
        return *static_cast<const qlonglong *>(v.constData());
    case QMetaType::Int:
        return *static_cast<const int *>(v.constData());
    default:
        return v.toLongLong();
    }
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
    recebe();
    Lidas &lidas = lidasDe(consulta);
    // the hash first: values other than the last are told by it without comparing them
    Valores k{valores, hashValores(valores)};
    if (lidas.ultimos && lidas.hashUltimos == k.hash && mesmosValores(*lidas.ultimos, valores))
        return lidas.ultimaLinha;
    auto it = lidas.linhas.find(k);
    if (it == lidas.linhas.end()) {
        ++m_leituras;
        it = lidas.linhas.emplace(std::move(k), le(consulta, valores)).first;
    }
    lidas.ultimos = valores;
    lidas.hashUltimos = it->first.hash;
    lidas.ultimaLinha = it->second;
    return it->second;
}

LeiturasMotor::Lidas &LeiturasMotor::lidasDe(const db::Query &consulta)
{
    // Per query, by its statement: a query whose text changed starts over.
    Lidas &lidas = m_cache[&consulta];
    const QString &sql = consulta.sql().text();
    if (!mesmoTexto(lidas.sql, sql)) {
        lidas.sql = sql;
        lidas.linhas.clear();
        lidas.ultimos.reset();
        lidas.ultimaLinha.reset();
    }
    return lidas;
}

void LeiturasMotor::antecipa(db::Query &consulta, const QList<db::Binds> &valores, db::Query &lote,
                             const db::Binds &valoresLote)
{
    if (!emExecucao() || valores.isEmpty())
        return;
    recebe();
    ++m_leituras;
    lote.close();
    lote.setParamValues(valoresLote);
    lote.open();
    const std::vector<db::Field *> &campos = lote.fields();
    QStringList nomes;
    for (const db::Field *campo : campos)
        nomes << campo->fieldName();
    std::vector<QVariantList> linhas;
    for (lote.first(); !lote.eof(); lote.next()) {
        QVariantList linha;
        linha.reserve(qsizetype(campos.size()));
        for (const db::Field *campo : campos)
            linha << campo->value();
        linhas.push_back(std::move(linha));
    }
    lote.close();
    guardaLote(consulta, valores, nomes, int(linhas.size()),
               [&linhas](int l, int coluna) { return linhas[size_t(l)].at(coluna); });
}

void LeiturasMotor::antecipa(db::Query &consulta, const QList<db::Binds> &valores,
                             const QString &lote, const db::Binds &valoresLote)
{
    if (!emExecucao() || valores.isEmpty())
        return;
    if (m_juntas > 0) {
        m_pedidos.push_back(
            {&consulta, consulta.sql().text(), valores, lote, valoresLote, false, false, {}});
        return;
    }
    db::Query leitura(consulta.database());
    leitura.sql().setText(lote);
    antecipa(consulta, valores, leitura, valoresLote);
}

struct LeiturasMotor::Remessa
{
    std::vector<Pedido> pedidos;
    std::unique_ptr<db::Batch> lote;
    std::vector<int> comandos; // each pedido's place in lote
};

LeiturasMotor::LeiturasMotor() = default;

LeiturasMotor::~LeiturasMotor() = default;

void LeiturasMotor::envia()
{
    despacha();
    recebe();
}

void LeiturasMotor::despacha()
{
    recebe();
    if (m_pedidos.empty())
        return;
    std::vector<Pedido> pedidos;
    pedidos.swap(m_pedidos);
    db::Database &database = pedidos.front().consulta->database();
    for (const Pedido &p : pedidos)
        if (&p.consulta->database() != &database) {
            enviaJa(std::move(pedidos));
            return;
        }
    auto remessa = std::make_unique<Remessa>();
    remessa->lote = std::make_unique<db::Batch>(database);
    for (const Pedido &p : pedidos)
        remessa->comandos.push_back(remessa->lote->add(p.lote, p.valoresLote));
    remessa->pedidos = std::move(pedidos);
    m_leituras += remessa->lote->size();
    remessa->lote->send();
    m_remessa = std::move(remessa);
}

void LeiturasMotor::recebe()
{
    if (!m_remessa)
        return;
    // taken first: a failure is thrown once, and nothing of the batch is kept
    const std::unique_ptr<Remessa> remessa = std::move(m_remessa);
    db::Batch &lote = *remessa->lote;
    try {
        lote.run();
    } catch (const db::Error &) {
        if (!reenviaSemDispensaveis(remessa->pedidos))
            throw;
        return;
    }
    for (size_t i = 0; i < remessa->pedidos.size(); ++i) {
        Pedido &p = remessa->pedidos[i];
        if (mesmoTexto(p.consulta->sql().text(), p.sql))
            guardaDoLote(p, lote, remessa->comandos[i]);
    }
}

void LeiturasMotor::guardaDoLote(const Pedido &pedido, const db::Batch &lote, int comando)
{
    guardaLote(
        *pedido.consulta, pedido.valores, lote.columnNames(comando), lote.rowCount(comando),
        [&lote, comando](int l, int coluna) { return lote.value(comando, l, coluna); },
        pedido.proprio, pedido.hashes);
}

void LeiturasMotor::enviaJa(std::vector<Pedido> pedidos)
{
    // one batch per database, in the order they were asked (the engine's are all one)
    std::vector<bool> enviado(pedidos.size(), false);
    for (size_t de = 0; de < pedidos.size(); ++de) {
        if (enviado[de])
            continue;
        db::Database &database = pedidos[de].consulta->database();
        db::Batch lote(database);
        std::vector<std::pair<size_t, int>> deste;
        for (size_t i = de; i < pedidos.size(); ++i)
            if (!enviado[i] && &pedidos[i].consulta->database() == &database) {
                enviado[i] = true;
                deste.emplace_back(i, lote.add(pedidos[i].lote, pedidos[i].valoresLote));
            }
        m_leituras += lote.size();
        try {
            lote.run();
        } catch (const db::Error &) {
            std::vector<Pedido> desta;
            for (const auto &[i, comando] : deste)
                desta.push_back(pedidos[i]);
            if (!reenviaSemDispensaveis(desta))
                throw;
            continue;
        }
        for (const auto &[i, comando] : deste) {
            Pedido &p = pedidos[i];
            if (mesmoTexto(p.consulta->sql().text(), p.sql))
                guardaDoLote(p, lote, comando);
        }
    }
}

bool LeiturasMotor::reenviaSemDispensaveis(const std::vector<Pedido> &pedidos)
{
    // the failure may be a check's that no row asks: the others are read without the checks,
    // and a row that asks one reads it where it did, failing there
    std::vector<Pedido> necessarios;
    for (const Pedido &p : pedidos)
        if (!p.dispensavel)
            necessarios.push_back(p);
    if (necessarios.size() == pedidos.size())
        return false;
    if (!necessarios.empty())
        enviaJa(std::move(necessarios));
    return true;
}

template <class Celula>
void LeiturasMotor::guardaLote(db::Query &consulta, const QList<db::Binds> &valores,
                               const QStringList &nomes, int linhasLote, const Celula &celula,
                               bool proprio, const std::vector<size_t> &hashes)
{
    std::vector<std::optional<QVariantMap>> linhas(size_t(valores.size()));
    // The names in the map's order, each with the column it takes (the last of a name repeated):
    // every row is made in that order, its values read once straight into it.
    const qsizetype primeira = proprio ? 0 : 1;
    std::vector<std::pair<QString, int>> colunas;
    for (qsizetype i = primeira; i < nomes.size(); ++i)
        colunas.emplace_back(nomes.at(i), int(i));
    std::stable_sort(colunas.begin(), colunas.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<std::pair<QString, int>> unicas;
    for (auto &coluna : colunas)
        if (!unicas.empty() && unicas.back().first == coluna.first)
            unicas.back().second = coluna.second;
        else
            unicas.push_back(std::move(coluna));
    for (int l = 0; l < linhasLote && !nomes.isEmpty(); ++l) {
        const qint64 posicao = proprio ? 1 : inteiro(celula(l, 0));
        if (posicao < 1 || posicao > valores.size() || linhas[size_t(posicao - 1)])
            continue;
        std::map<QString, QVariant> linha;
        for (const auto &[nome, coluna] : unicas)
            linha.emplace_hint(linha.end(), nome, celula(l, coluna));
        linhas[size_t(posicao - 1)] = QVariantMap(std::move(linha));
    }
    guarda(consulta, valores, linhas, hashes);
}

void LeiturasMotor::guarda(db::Query &consulta, const QList<db::Binds> &valores,
                           std::vector<std::optional<QVariantMap>> &linhas,
                           const std::vector<size_t> &hashes)
{
    Lidas &lidas = lidasDe(consulta);
    lidas.ultimos.reset();
    lidas.ultimaLinha.reset();
    const bool feitos = hashes.size() == size_t(valores.size());
    for (qsizetype i = 0; i < valores.size(); ++i)
        lidas.linhas.insert_or_assign(
            Valores{valores.at(i), feitos ? hashes[size_t(i)] : hashValores(valores.at(i))},
            std::move(linhas[size_t(i)]));
}

void LeiturasMotor::antecipa(db::Query &consulta, const QList<db::Binds> &valores)
{
    if (!emExecucao() || valores.isEmpty())
        return;
    recebe();
    std::vector<size_t> hashes;
    const QList<db::Binds> novos = naoLidos(consulta, valores, hashes);
    if (novos.isEmpty())
        return;
    const std::optional<Lote> feito = lote(consulta.sql().text(), novos);
    if (!feito)
        return;
    if (m_juntas > 0) {
        m_pedidos.push_back({&consulta, consulta.sql().text(), novos, feito->sql, feito->valores,
                             false, false, std::move(hashes)});
        return;
    }
    antecipa(consulta, novos, feito->sql, feito->valores);
}

QList<db::Binds> LeiturasMotor::naoLidos(const db::Query &consulta, const QList<db::Binds> &valores,
                                         std::vector<size_t> &hashes)
{
    Lidas &lidas = lidasDe(consulta);
    const size_t n = size_t(valores.size());
    std::vector<size_t> todos(n);
    for (size_t i = 0; i < n; ++i)
        todos[i] = hashValores(valores.at(qsizetype(i)));
    // values met before among valores: those of one hash side by side (the first of them first),
    // compared only with each other
    std::vector<size_t> ordem(n);
    for (size_t i = 0; i < n; ++i)
        ordem[i] = i;
    std::sort(ordem.begin(), ordem.end(), [&todos](size_t a, size_t b) {
        return todos[a] != todos[b] ? todos[a] < todos[b] : a < b;
    });
    std::vector<bool> repetido(n, false);
    for (size_t de = 0; de < n;) {
        size_t ate = de + 1;
        while (ate < n && todos[ordem[ate]] == todos[ordem[de]])
            ++ate;
        for (size_t i = de + 1; i < ate; ++i)
            for (size_t j = de; j < i; ++j)
                if (!repetido[ordem[j]] && mesmosValores(valores.at(qsizetype(ordem[i])),
                                                         valores.at(qsizetype(ordem[j])))) {
                    repetido[ordem[i]] = true;
                    break;
                }
        de = ate;
    }
    QList<db::Binds> novos;
    hashes.clear();
    for (size_t i = 0; i < n; ++i) {
        const db::Binds &v = valores.at(qsizetype(i));
        if (repetido[i] || lidas.linhas.contains(Valores{v, todos[i]}))
            continue;
        novos.append(v);
        hashes.push_back(todos[i]);
    }
    return novos;
}

void LeiturasMotor::antecipaCada(db::Query &consulta, const QList<db::Binds> &valores)
{
    if (!emExecucao() || m_juntas == 0 || valores.isEmpty())
        return;
    recebe();
    const QString &sql = consulta.sql().text();
    std::vector<size_t> hashes;
    const QList<db::Binds> novos = naoLidos(consulta, valores, hashes);
    for (qsizetype i = 0; i < novos.size(); ++i)
        m_pedidos.push_back(
            {&consulta, sql, {novos.at(i)}, sql, novos.at(i), true, false, {hashes[size_t(i)]}});
}

void LeiturasMotor::antecipaDispensavel(db::Query &consulta, const QList<db::Binds> &valores)
{
    const size_t antes = m_pedidos.size();
    antecipaCada(consulta, valores);
    for (size_t i = antes; i < m_pedidos.size(); ++i)
        m_pedidos[i].dispensavel = true;
}

const std::optional<QVariantMap> *LeiturasMotor::guardada(const db::Query &consulta,
                                                          const db::Binds &valores)
{
    if (!emExecucao())
        return nullptr;
    const auto it = m_cache.find(&consulta);
    if (it == m_cache.end() || !mesmoTexto(it->second.sql, consulta.sql().text()))
        return nullptr;
    const auto linha = it->second.linhas.find(Valores{valores, hashValores(valores)});
    return linha == it->second.linhas.end() ? nullptr : &linha->second;
}

namespace {

/// The statement that reads sql once per values' position, over arrays of its parameters (nomes;
/// textos: which of them travel as texts, the others as numbers).
QString feitoLote(const QString &consultaSql, const QStringList &nomes,
                  const std::vector<bool> &textos)
{
    QString sql = consultaSql;
    QString arrays, colunas;
    for (qsizetype i = 0; i < nomes.size(); ++i) {
        const QString coluna = QStringLiteral("V%1").arg(i);
        arrays +=
            QStringLiteral("%1CAST(:LOTE_%2 AS %3[])")
                .arg(i == 0 ? QString() : QStringLiteral(", "), coluna,
                     textos[size_t(i)] ? QStringLiteral("VARCHAR") : QStringLiteral("NUMERIC"));
        colunas += coluna + QStringLiteral(", ");
        trocaParametro(sql, nomes[i], QStringLiteral("K.") + coluna);
    }
    return QStringLiteral("SELECT K.POSICAO, Q.* FROM UNNEST(") + arrays +
           QStringLiteral(") WITH ORDINALITY K(") + colunas +
           QStringLiteral("POSICAO) CROSS JOIN LATERAL (") + sql + QStringLiteral(") Q");
}

/// feitoLote's text, made once per query text, names and types and kept: a run asks the same few
/// again, and the batch knows a text given again by its data.
QString textoDoLote(const QString &consultaSql, const QStringList &nomes,
                    const std::vector<bool> &textos)
{
    struct Feito
    {
        QString consulta;
        QStringList nomes;
        std::vector<bool> textos;
        QString lote;
    };
    thread_local std::vector<Feito> feitos;
    for (const Feito &f : feitos)
        if (mesmoTexto(f.consulta, consultaSql) && f.textos == textos && f.nomes == nomes)
            return f.lote;
    if (feitos.size() >= 64) // the engine's texts are few; any other use starts over
        feitos.clear();
    feitos.push_back({consultaSql, nomes, textos, feitoLote(consultaSql, nomes, textos)});
    return feitos.back().lote;
}

} // namespace

std::optional<LeiturasMotor::Lote> LeiturasMotor::lote(const QString &consultaSql,
                                                       const QList<db::Binds> &valores)
{
    if (valores.isEmpty())
        return std::nullopt;
    const QStringList nomes = valores.first().keys();
    // Each parameter becomes a column of the values' arrays: numbers as numeric, texts as
    // varchar, an empty text as no value (as a row's read binds it). Anything else is read row
    // by row.
    std::vector<bool> textos(size_t(nomes.size()), false);
    db::Binds valoresLote;
    for (qsizetype i = 0; i < nomes.size(); ++i) {
        bool texto = false;
        QStringList elementos;
        elementos.reserve(valores.size());
        // a number met again (the company of every key) is written once
        std::optional<double> ultimo;
        QString ultimoTexto;
        for (const db::Binds &v : valores) {
            const auto achado = v.constFind(nomes[i]);
            if (v.size() != nomes.size() || achado == v.cend())
                return std::nullopt;
            const QVariant &x = *achado;
            switch (x.typeId()) {
            case QMetaType::QString:
                texto = true;
                elementos << *static_cast<const QString *>(x.constData());
                break;
            case QMetaType::Double:
            case QMetaType::Int:
            case QMetaType::LongLong:
                if (texto)
                    return std::nullopt;
                if (semValor(x)) {
                    elementos << QString();
                    break;
                }
                if (const double numero = x.toDouble();
                    !ultimo || *ultimo != numero || std::signbit(*ultimo) != std::signbit(numero)) {
                    ultimo = numero;
                    ultimoTexto = textoDoNumero(numero);
                }
                elementos << ultimoTexto;
                break;
            default:
                return std::nullopt;
            }
        }
        textos[size_t(i)] = texto;
        valoresLote.insert(QStringLiteral("LOTE_V%1").arg(i), arrayDeTextos(elementos));
    }
    return Lote{textoDoLote(consultaSql, nomes, textos), std::move(valoresLote)};
}

QString arrayDeTextos(const QStringList &textos)
{
    // written in place: a read-ahead's array holds every key of a document
    qsizetype tamanho = textos.isEmpty() ? 2 : 1;
    for (const QString &texto : textos) {
        tamanho += texto.isEmpty() ? 5 : texto.size() + 3;
        for (const QChar c : texto)
            tamanho += c == u'\\' || c == u'"';
    }
    QString array(tamanho, Qt::Uninitialized);
    QChar *p = array.data();
    *p++ = u'{';
    for (qsizetype i = 0; i < textos.size(); ++i) {
        if (i > 0)
            *p++ = u',';
        const QString &texto = textos[i];
        if (texto.isEmpty()) {
            for (const char16_t c : u"NULL")
                if (c)
                    *p++ = c;
            continue;
        }
        *p++ = u'"';
        for (const QChar c : texto) {
            if (c == u'\\' || c == u'"')
                *p++ = u'\\';
            *p++ = c;
        }
        *p++ = u'"';
    }
    *p++ = u'}';
    Q_ASSERT(p == array.constData() + array.size());
    return array;
}

bool LeiturasMotor::Valores::operator==(const Valores &outros) const
{
    return hash == outros.hash && mesmosValores(binds, outros.binds);
}

LeiturasMotor::Execucao::Execucao(LeiturasMotor &leituras) : m_leituras(leituras)
{
    if (m_leituras.m_profundidade++ == 0) {
        m_leituras.m_cache.clear();
        m_leituras.m_leituras = 0;
        ++m_leituras.m_execucao;
    }
}

LeiturasMotor::Execucao::~Execucao()
{
    if (--m_leituras.m_profundidade == 0) {
        m_leituras.m_remessa.reset(); // answers not taken: read and dropped
        m_leituras.m_cache.clear();
        m_leituras.m_pedidos.clear();
    }
}

LeiturasMotor::Juntas::Juntas(LeiturasMotor &leituras) : m_leituras(leituras)
{
    ++m_leituras.m_juntas;
}

LeiturasMotor::Juntas::~Juntas()
{
    if (--m_leituras.m_juntas == 0)
        m_leituras.m_pedidos.clear();
}

} // namespace xmlimport
