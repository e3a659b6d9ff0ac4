#pragma once

#include <platform/db/query.h>

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstddef>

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

/// A field name spelt in code as a template argument (`campoFixo<"ProdutoPara">(q)`).
template <std::size_t N> struct NomeFixo
{
    consteval NomeFixo(const char (&s)[N]) { std::copy_n(s, N, texto); }
    char texto[N];
};

namespace detail {
struct CampoLido
{
    const db::Query *q = nullptr;
    quint64 conjunto = 0;
    db::Field *campo = nullptr;
};
db::Field &leCampoFixo(CampoLido &lido, const db::Query &q, const char *nome);
} // namespace detail

/// q's field nome, found through a place of its own per name: the handlers of every row ask for
/// the same field of the same query, answered with no hash while its field set stands (a set's
/// id is never given again). @throw what Query::fieldByName throws when there is none.
template <NomeFixo nome> db::Field &campoFixo(const db::Query &q)
{
    static detail::CampoLido lido;
    if (lido.q == &q && lido.conjunto == q.fieldSetId()) [[likely]]
        return *lido.campo;
    return detail::leCampoFixo(lido, q, nome.texto);
}

} // namespace items
