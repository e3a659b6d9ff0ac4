/*
 * Answers questions about the automatic entry-tax rules by running ready-made statements on the
 * database. A query is made for the one call, its parameters are bound by name through the small
 * helpers, and regra opens it and flattens the row found into a plain list of values. The two
 * configuration readers skip that path, having nothing to bind. antesDoInicio touches no database:
 * it compares days, taking as its second argument what InicioImpostoEntradaAutomatico returns.
 */
#include "U_RegraImpostoEntrada.h"
#include "itemregrassql.h"

#include <shell/U_NORVA.h>

#include <platform/db/field.h>
#include <platform/db/param.h>
#include <platform/db/query.h>

#include <QDateTime>

namespace items {

namespace {

void inteiro(db::Query &q, const char *nome, qint64 valor)
{
    q.paramByName(QString::fromLatin1(nome)).setAsInteger(valor);
}

void texto(db::Query &q, const char *nome, const QString &valor)
{
    q.paramByName(QString::fromLatin1(nome)).setAsString(valor);
}

// The parameter name is fixed here, so a statement whose lookup passes through this helper must
// call its entry date Data_entrada.
void data(db::Query &q, const QDate &valor)
{
    db::Param &p = q.paramByName(QStringLiteral("Data_entrada"));
    if (valor.isValid())
        p.setAsDateTime(valor.startOfDay());
    else {
        // With no value to give the parameter its type, the null is declared as a date-time
        // explicitly.
        p.setDataType(db::DataType::DateTime);
        p.clear();
    }
}

/// Opens the lookup with its arguments bound; the row's columns in order, or {0}. Errors pass:
/// {0} means only that no rule is valid.
TRetornaRegra regra(db::Query &q)
{
    q.open();
    if (q.isEmpty())
        return {0};
    TRetornaRegra r;
    r.reserve(q.fieldCount());
    // The values follow the select list by position, so reordering the columns of a statement
    // changes what its callers read. Just the row the query stands on after opening is copied;
    // where several rules match, the statement's own order decides which one wins.
    for (int i = 0; i < q.fieldCount(); ++i)
        r.append(q.field(i).value());
    return r;
}

} // namespace

bool ImpostoEntradaAutomaticoAtivo()
{
    auto q = shell::novaQuery(QString::fromUtf8(regrassql::ImpostoEntradaAutomatico));
    q->open();
    // The emptiness test comes first so that the column is not read without a row.
    return !q->isEmpty() &&
           q->fieldByName(QStringLiteral("imposto_entrada_automatico")).asInteger() == 1;
}

QVariant InicioImpostoEntradaAutomatico()
{
    auto q = shell::novaQuery(QString::fromUtf8(regrassql::InicioImpostoEntrada));
    q->open();
    if (q->isEmpty())
        return QVariant();
    return q->field(0).value();
}

bool antesDoInicio(const QDate &referencia, const QVariant &inicio)
{
    // The time of day is dropped: with a start at 14:30 on the 10th, a document of the 10th is
    // inside the rules and one of the 9th is before them.
    const QDate dia = inicio.toDateTime().date();
    // An empty reference day counts as before, a start without a day as none.
    return !referencia.isValid() || (dia.isValid() && referencia < dia);
}

TRetornaRegra BuscaRegraICMSEntrada(qint64 categoria, const QString &ufOrigem,
                                    const QString &ufDestino, qint64 natureza, qint64 enquadramento,
                                    qint64 classificacao, const QDate &dataEntrada)
{
    auto q = shell::novaQuery(QString::fromUtf8(regrassql::BuscaRegraICMSEntrada));
    inteiro(*q, "sequencial_categoria_entrada", categoria);
    texto(*q, "uf_origem", ufOrigem);
    texto(*q, "uf_destino", ufDestino);
    inteiro(*q, "natureza_estabelecimento", natureza);
    inteiro(*q, "enquadramento_estabelecimento", enquadramento);
    inteiro(*q, "id_classificacao_fiscal", classificacao);
    data(*q, dataEntrada);
    return regra(*q);
}

TRetornaRegra BuscaRegraIPIEntrada(qint64 categoria, qint64 classificacao, qint64 entidade,
                                   const QDate &dataEntrada)
{
    auto q = shell::novaQuery(QString::fromUtf8(regrassql::BuscaRegraIPIEntrada));
    inteiro(*q, "sequencial_categoria_entrada", categoria);
    inteiro(*q, "id_classificacao_fiscal", classificacao);
    inteiro(*q, "id_entidade", entidade);
    data(*q, dataEntrada);
    return regra(*q);
}

TRetornaRegra BuscaRegraPisCofinsEntrada(qint64 categoria, qint64 classificacao,
                                         qint64 enquadramento, qint64 entidade,
                                         const QDate &dataEntrada)
{
    auto q = shell::novaQuery(QString::fromUtf8(regrassql::BuscaRegraPisCofinsEntrada));
    inteiro(*q, "sequencial_categoria_entrada", categoria);
    inteiro(*q, "id_classificacao_fiscal", classificacao);
    inteiro(*q, "enquadramento_estabelecimento", enquadramento);
    inteiro(*q, "id_entidade", entidade);
    data(*q, dataEntrada);
    return regra(*q);
}

} // namespace items
