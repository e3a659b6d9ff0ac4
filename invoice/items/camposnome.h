#pragma once

#include <platform/db/query.h>

#include <QtGlobal>

#include <array>

namespace items {

/// Fields of a few queries by the names code spells, each looked up once per query and field
/// set: the tax rules ask for the same few dozen names at every run, and a lookup by name
/// costs a text made and hashed each time. Names are keyed by their address, so only string
/// literals may be passed.
class CamposPorNome
{
public:
    /// q's field nome. @throw what Query::fieldByName throws when there is none.
    db::Field &campo(const db::Query &q, const char *nome);
    /// q's field nome, or nullptr when there is none.
    db::Field *procura(const db::Query &q, const char *nome)
    {
        // the usual case in place: the name found before, in its first place, same field set
        const Lido &lido = m_lidos[lugar(q, nome)];
        if (lido.nome == nome && lido.q == &q && lido.campo && lido.conjunto == q.fieldSetId())
            return lido.campo;
        return procuraDevagar(q, nome);
    }

private:
    static size_t lugar(const db::Query &q, const char *nome)
    {
        const quintptr chave = reinterpret_cast<quintptr>(nome) ^
                               (reinterpret_cast<quintptr>(&q) * 0x9E3779B97F4A7C15ULL);
        return size_t((chave * 0x9E3779B97F4A7C15ULL) >> 40) % kLugares;
    }
    db::Field *procuraDevagar(const db::Query &q, const char *nome);
    struct Lido
    {
        const db::Query *q = nullptr;
        const char *nome = nullptr;
        quint64 conjunto = 0;
        db::Field *campo = nullptr;
    };
    // open addressing: a lookup costs a few compares, not a hash of a text
    static constexpr size_t kLugares = 512;
    std::array<Lido, kLugares> m_lidos{};
    size_t m_ocupados = 0;
};

} // namespace items
