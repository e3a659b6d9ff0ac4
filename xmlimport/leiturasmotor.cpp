#include "leiturasmotor.h"

#include <platform/db/field.h>
#include <platform/db/params.h>
#include <platform/db/query.h>

namespace xmlimport {

namespace {

/// The values as one text: a unit separator keeps "a" + "bc" apart from "ab" + "c", and the type
/// keeps 1 apart from "1".
QString chave(const db::Binds &valores)
{
    QString texto;
    texto.reserve(64);
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        texto += QChar(0x1f);
        texto += it.key();
        texto += QChar(0x1e);
        texto += QString::number(it.value().typeId());
        texto += QChar(0x1e);
        if (!it.value().isNull())
            texto += it.value().toString();
    }
    return texto;
}

std::optional<QVariantMap> le(db::Query &consulta, const db::Binds &valores)
{
    consulta.close();
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        consulta.paramByName(it.key()).setValue(it.value());
    consulta.open();
    if (consulta.isEmpty())
        return std::nullopt;
    consulta.first();
    QVariantMap linha;
    for (db::Field *campo : consulta.fields())
        linha.insert(campo->fieldName(), campo->value());
    return linha;
}

} // namespace

std::optional<QVariantMap> LeiturasMotor::primeiraLinha(db::Query &consulta,
                                                        const db::Binds &valores)
{
    if (!emExecucao()) {
        ++m_leituras;
        return le(consulta, valores);
    }
    // Per query, by its statement: a query whose text changed starts over.
    Lidas &lidas = m_cache[&consulta];
    if (lidas.sql != consulta.sql().text()) {
        lidas.sql = consulta.sql().text();
        lidas.linhas.clear();
    }
    const QString k = chave(valores);
    if (auto it = lidas.linhas.find(k); it != lidas.linhas.end())
        return it->second;
    ++m_leituras;
    std::optional<QVariantMap> linha = le(consulta, valores);
    lidas.linhas.emplace(k, linha);
    return linha;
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
