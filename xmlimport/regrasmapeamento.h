#pragma once

// The automatic entry-tax rules as the unified mapping form reaches them: whether they are on and
// since when, the three rule lookups the mapping engine calls, and the read-only view of the rules
// applied to a row. One interface the form holds, so that the rule screens and tests plug in.

#include <invoice/items/itemregras.h>

#include <QDate>
#include <QString>
#include <QVariant>

namespace xmlimport {

class RegrasImpostoMapeamento
{
public:
    virtual ~RegrasImpostoMapeamento() = default;

    /// `ImpostoEntradaAutomaticoAtivo`: the configuration's start date of the rules is set.
    virtual bool ImpostoEntradaAutomaticoAtivo() = 0;
    /// `InicioImpostoEntradaAutomatico`: that start date; Null when it is not set.
    virtual QVariant InicioImpostoEntradaAutomatico() = 0;

    /// The rule lookups (answers as items::TRetornaRegra: a found rule's columns, else {0}; a
    /// database error propagates); by default the resolver's over the rule tables.
    virtual items::TRetornaRegra BuscaRegraICMSEntrada(qint64 categoria, const QString &ufOrigem,
                                                       const QString &ufDestino,
                                                       const QDate &dataEntrada,
                                                       qint64 classificacao, qint64 enquadramento,
                                                       qint64 natureza);
    virtual items::TRetornaRegra BuscaRegraIPIEntrada(qint64 categoria, qint64 classificacao,
                                                      qint64 entidade, const QDate &dataEntrada);
    virtual items::TRetornaRegra BuscaRegraPisCofinsEntrada(qint64 categoria, qint64 classificacao,
                                                            qint64 enquadramento,
                                                            const QDate &dataEntrada,
                                                            qint64 entidade);

    /// `TF_Nota_Entrada_Detalhe_Item_RegrasImposto.ChamaTela`: the rules of these ids, read-only
    /// and modal.
    virtual void ChamaTela(double ID_ParametroICMS, double ID_ParametroIPI,
                           double ID_ParametroPISCOFINS) = 0;
};

/// The rules as the configuration row has them (`INICIO_IMPOSTO_ENTRADA_AUTO` of
/// `NORVA.CONFIG_NORVA`), the rule tables' lookups and the shared rule view.
RegrasImpostoMapeamento &regrasImpostoMapeamentoPadrao();

} // namespace xmlimport
