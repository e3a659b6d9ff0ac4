#include "U_NotaEntradaRotinas.h"

#include <QString>

bool ValidaSituacaoICMS(const QString &, bool, ui::DBEdit &, double, ui::DBEdit &, ui::DBCheckBox *,
                        const QString &, double)
{
    return true;
}

bool ValidaSituacaoIPI(const QString &, bool, ui::DBEdit &, ui::DBEdit &, ui::DBCheckBox *)
{
    return true;
}

bool ValidaSituacaoPisCofins(const QString &, bool, ui::DBEdit &, ui::DBEdit &, ui::DBEdit &,
                             ui::DBEdit &, ui::DBCheckBox *, ui::DBCheckBox *)
{
    return true;
}

bool ValidaCFOPEntrada(double)
{
    return true;
}

bool ValidaBaseCreditoCFOP(ui::DBText &, double, double)
{
    return true;
}

bool ValidaTipoCreditoCFOP(ui::DBText &, double, double)
{
    return true;
}

bool ValidaPisCofinsPessoaFisica(const QString &, double)
{
    return true;
}

bool HabilitaCampoLiberado(ui::DBEdit &, ui::DBCheckBox *)
{
    return true;
}

bool HabilitaCampoLiberadoISS(ui::DBEdit &, ui::DBEdit &, ui::DBEdit &, ui::DBCheckBox *)
{
    return true;
}
