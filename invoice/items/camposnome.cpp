#include "camposnome.h"

#include <platform/db/field.h>
#include <platform/db/query.h>

namespace items {

db::Field *CamposPorNome::procuraDevagar(const db::Query &q, const char *nome)
{
    size_t i = lugar(q, nome);
    while (m_lidos[i].nome && (m_lidos[i].nome != nome || m_lidos[i].q != &q))
        i = (i + 1) % kLugares;
    Lido &lido = m_lidos[i];
    if (!lido.nome) {
        if (m_ocupados >= kLugares * 3 / 4) {
            m_lidos.fill(Lido{}); // keys of queries long gone do not pile up
            m_ocupados = 0;
            return procuraDevagar(q, nome);
        }
        ++m_ocupados;
        lido.q = &q;
        lido.nome = nome;
    }
    // A query made at the address of a gone one has a field set of its own. A name not found
    // is looked up again next time: what a closed query finds may differ from an open one's.
    if (lido.conjunto != q.fieldSetId() || !lido.campo) {
        lido.campo = q.findField(QString::fromLatin1(nome));
        lido.conjunto = q.fieldSetId();
    }
    return lido.campo;
}

db::Field &CamposPorNome::campo(const db::Query &q, const char *nome)
{
    if (db::Field *f = procura(q, nome))
        return *f;
    return q.fieldByName(QString::fromLatin1(nome));
}

db::Field &detail::leCampoFixo(CampoLido &lido, const db::Query &q, const char *nome)
{
    const QString texto = QString::fromLatin1(nome);
    // a name not found is looked up again next time, as CamposPorNome does
    db::Field *f = q.findField(texto);
    if (!f)
        return q.fieldByName(texto);
    lido = {&q, q.fieldSetId(), f};
    return *f;
}

} // namespace items
