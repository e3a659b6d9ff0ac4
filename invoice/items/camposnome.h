#pragma once

#include <QtGlobal>

#include <array>

namespace db {
class Field;
class Query;
} // namespace db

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
    db::Field *procura(const db::Query &q, const char *nome);

private:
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
