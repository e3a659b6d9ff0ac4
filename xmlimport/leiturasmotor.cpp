#include "leiturasmotor.h"

#include <platform/db/field.h>
#include <platform/db/params.h>
#include <platform/db/query.h>

namespace xmlimport {

namespace {

/// The statement and its values as one text: a unit separator keeps "a" + "bc" apart from
/// "ab" + "c", and the type name keeps 1 apart from "1".
QString chave(const db::Query &consulta, const db::Binds &valores)
{
    QString texto = consulta.sql().text();
    for (auto it = valores.cbegin(); it != valores.cend(); ++it) {
        texto += QChar(0x1f);
        texto += it.key();
        texto += QChar(0x1e);
        texto += QString::fromLatin1(it.value().typeName());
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
    const QString k = chave(consulta, valores);
    if (auto it = m_cache.find(k); it != m_cache.end())
        return it->second;
    ++m_leituras;
    std::optional<QVariantMap> linha = le(consulta, valores);
    m_cache.emplace(k, linha);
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
