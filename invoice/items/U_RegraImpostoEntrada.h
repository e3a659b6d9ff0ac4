#pragma once

// The automatic entry-tax rules: whether they are on and since when, and the rule of each tax
// family that applies to one item. No state, nothing written; every statement runs through a
// query of its own on the module's shared connection ("Data_Base").

#include <invoice/items/itemregras.h>

#include <QDate>
#include <QString>
#include <QVariant>

namespace items {

/// True when `NORVA.CONFIG_NORVA` has a row whose `INICIO_IMPOSTO_ENTRADA_AUTO` holds a date.
/// A database error propagates.
bool ImpostoEntradaAutomaticoAtivo();
/// That start date (a date-time), or Null without a configuration row. A database error
/// propagates.
QVariant InicioImpostoEntradaAutomatico();
/// True when a document of this reference date is outside the rules: its whole day is before
/// the start's.
bool antesDoInicio(const QDate &referencia, const QVariant &inicio);

/// The ICMS rule (28 columns) of the category and states, by eight levels of nature, framing and
/// classification; {0} when none is valid on the entry date. A database error propagates.
TRetornaRegra BuscaRegraICMSEntrada(qint64 categoria, const QString &ufOrigem,
                                    const QString &ufDestino, qint64 natureza, qint64 enquadramento,
                                    qint64 classificacao, const QDate &dataEntrada);
/// The IPI rule (14 columns) of the category, by three levels of classification and entity.
TRetornaRegra BuscaRegraIPIEntrada(qint64 categoria, qint64 classificacao, qint64 entidade,
                                   const QDate &dataEntrada);
/// The PIS/COFINS rule (19 columns) of the category, by five levels of classification, framing
/// and entity.
TRetornaRegra BuscaRegraPisCofinsEntrada(qint64 categoria, qint64 classificacao,
                                         qint64 enquadramento, qint64 entidade,
                                         const QDate &dataEntrada);

} // namespace items
