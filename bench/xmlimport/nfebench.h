#pragma once

// What the import benchmarks' documents share: the issuer of their NF-e, its envelope around the
// items and the automatic entry-tax rules left off.

#include <xmlimport/regrasmapeamento.h>

#include <QString>
#include <QVariant>

namespace bench {

/// The CNPJ that issues every benchmark NF-e (the learned supplier of the save's fixture).
inline const char *const kEmitente = "12345678000195";

/// An NF-e 4.00 of the grain merchant to the firm around det (its det elements), 1,000.00 in all.
inline QString nfeCerealista(const QString &det)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<nfeProc "
               "xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe><infNFe "
               "Id=\"NFe35240112345678000195550010000012341000012340\" versao=\"4.00\"><ide>"
               "<mod>55</mod><serie>1</serie><nNF>1234</nNF><dhEmi>2024-01-15T10:20:30-03:00"
               "</dhEmi></ide><emit><CNPJ>%1</CNPJ><xNome>Cerealista</xNome></emit>"
               "<dest><CNPJ>11222333000181</CNPJ><xNome>Agropecuária Norva</xNome></dest>\n")
               .arg(QLatin1String(kEmitente)) +
           det +
           QStringLiteral("<total><ICMSTot><vProd>1000.00</vProd><vNF>1000.00</vNF></ICMSTot>"
                          "</total></infNFe></NFe></nfeProc>\n");
}

/// The automatic entry-tax rules off: the learned mappings fill the rows.
class SemRegras : public xmlimport::RegrasImpostoMapeamento
{
public:
    bool ImpostoEntradaAutomaticoAtivo() override { return false; }
    QVariant InicioImpostoEntradaAutomatico() override { return {}; }
    void ChamaTela(double, double, double) override {}
};

} // namespace bench
