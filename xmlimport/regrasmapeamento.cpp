/*
 * Answers the mapping form's questions about entry taxes by handing them to the items module. The
 * three lookups have their bodies on the interface itself, so a derived class inherits them and
 * must supply only the activation check, the start date and the rule view. The concrete class
 * below does so, and callers get its one instance from the accessor at the end.
 */
#include "regrasmapeamento.h"

#include <invoice/items/U_Nota_Entrada_Detalhe_Item_RegrasImposto.h>
#include <invoice/items/U_RegraImpostoEntrada.h>

#include <platform/db/error.h>

namespace xmlimport {

// The mapping form's argument order, forwarded to the resolver's.

items::TRetornaRegra RegrasImpostoMapeamento::BuscaRegraICMSEntrada(
    qint64 categoria, const QString &ufOrigem, const QString &ufDestino, const QDate &dataEntrada,
    qint64 classificacao, qint64 enquadramento, qint64 natureza)
{
    // Classification, framework and nature are all qint64, so a swapped pair would still compile:
    // the resolver takes them in reverse order, with the date last.
    return items::BuscaRegraICMSEntrada(categoria, ufOrigem, ufDestino, natureza, enquadramento,
                                        classificacao, dataEntrada);
}

items::TRetornaRegra RegrasImpostoMapeamento::BuscaRegraIPIEntrada(qint64 categoria,
                                                                   qint64 classificacao,
                                                                   qint64 entidade,
                                                                   const QDate &dataEntrada)
{
    return items::BuscaRegraIPIEntrada(categoria, classificacao, entidade, dataEntrada);
}

items::TRetornaRegra RegrasImpostoMapeamento::BuscaRegraPisCofinsEntrada(qint64 categoria,
                                                                         qint64 classificacao,
                                                                         qint64 enquadramento,
                                                                         const QDate &dataEntrada,
                                                                         qint64 entidade)
{
    // Here the entity goes before the date, the other way round from this method's own parameters.
    return items::BuscaRegraPisCofinsEntrada(categoria, classificacao, enquadramento, entidade,
                                             dataEntrada);
}

namespace {

// Holds no fields: each call asks the items functions again, so no answer is kept here.
class RegrasDaConfiguracao final : public RegrasImpostoMapeamento
{
public:
    bool ImpostoEntradaAutomaticoAtivo() override { return items::ImpostoEntradaAutomaticoAtivo(); }
    QVariant InicioImpostoEntradaAutomatico() override
    {
        return items::InicioImpostoEntradaAutomatico();
    }
    void ChamaTela(double ID_ParametroICMS, double ID_ParametroIPI,
                   double ID_ParametroPISCOFINS) override
    {
        // The view is a global created elsewhere; without it the call ends in a usage error before
        // the pointer is followed.
        if (!F_Nota_Entrada_Detalhe_Item_RegrasImposto)
            throw db::UsageError(QStringLiteral("A visão das regras de impostos não foi criada"));
        F_Nota_Entrada_Detalhe_Item_RegrasImposto->ChamaTela(ID_ParametroICMS, ID_ParametroIPI,
                                                             ID_ParametroPISCOFINS);
    }
};

} // namespace

RegrasImpostoMapeamento &regrasImpostoMapeamentoPadrao()
{
    // Built on the first call and shared by every caller, who must not delete it.
    static RegrasDaConfiguracao regras;
    return regras;
}

} // namespace xmlimport
