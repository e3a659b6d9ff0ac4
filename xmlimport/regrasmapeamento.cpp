#include "regrasmapeamento.h"

#include <shell/U_NORVA.h>

namespace xmlimport {

items::TRetornaRegra RegrasImpostoMapeamento::BuscaRegraICMSEntrada(qint64, const QString &,
                                                                    const QString &, const QDate &,
                                                                    qint64, qint64, qint64)
{
    return {0};
}

items::TRetornaRegra RegrasImpostoMapeamento::BuscaRegraIPIEntrada(qint64, qint64, qint64,
                                                                   const QDate &)
{
    return {0};
}

items::TRetornaRegra RegrasImpostoMapeamento::BuscaRegraPisCofinsEntrada(qint64, qint64, qint64,
                                                                         const QDate &, qint64)
{
    return {0};
}

namespace {

class RegrasDaConfiguracao final : public RegrasImpostoMapeamento
{
public:
    bool ImpostoEntradaAutomaticoAtivo() override
    {
        const QVariant inicio = InicioImpostoEntradaAutomatico();
        return inicio.isValid() && !inicio.isNull();
    }
    QVariant InicioImpostoEntradaAutomatico() override
    {
        return LeConfiguracao(QStringLiteral("INICIO_IMPOSTO_ENTRADA_AUTO"));
    }
    void ChamaTela(double, double, double) override {}
};

} // namespace

RegrasImpostoMapeamento &regrasImpostoMapeamentoPadrao()
{
    static RegrasDaConfiguracao regras;
    return regras;
}

} // namespace xmlimport
