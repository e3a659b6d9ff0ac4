#pragma once

// The checks an incoming-invoice item's tax codes must pass, one copy for both headers and both
// item editors. Each reads the fiscal tables of the code it is given on "Data_Base" and answers
// true (accepted) or false (refused, after its message when it has one). The situation checks
// also give the item editor's tax edits what the code allows: the rate edit enabled or disabled
// (a disabled rate zeroes the rate and value fields), the release box enabled or cleared and its
// value edit released or locked (ui::applyEditLook). Database errors reach the caller.
//
// `mensagem`: on for the header's item save (which passes no check boxes), off for the item
// editor's exits and clicks. A check box may be nullptr.

#include <QString>

class QDate;
class QVariant;

namespace ui {
class DBCheckBox;
class DBEdit;
class DBText;
} // namespace ui

/// The ICMS situation exists; with messages on and no ST refund in the category (`categoria`,
/// the category key as text), a taxed situation asks for a rate and a value (message only).
/// `transferenciaICMS` and `regimeEspecial` are the category's flags (1 = on): a non-taxed
/// situation other than "090" then clears the rate and value.
bool ValidaSituacaoICMS(const QString &situacao, bool mensagem, ui::DBEdit &aliquota,
                        double transferenciaICMS, ui::DBEdit &valor, ui::DBCheckBox *liberado,
                        const QString &categoria, double regimeEspecial);
/// The IPI situation exists for entry operations; with messages on a taxed, not zero-rated
/// situation needs a rate and a value.
bool ValidaSituacaoIPI(const QString &situacao, bool mensagem, ui::DBEdit &aliquota,
                       ui::DBEdit &valor, ui::DBCheckBox *liberado);
/// The PIS/COFINS situation exists for entry operations; with messages on a taxed, not
/// zero-rated situation needs both rates and both values; a type other than 1, 2 or 3 that is not
/// zero-rated is refused (with its message when messages are on).
bool ValidaSituacaoPisCofins(const QString &situacao, bool mensagem, ui::DBEdit &aliquotaPis,
                             ui::DBEdit &valorPis, ui::DBEdit &aliquotaCofins,
                             ui::DBEdit &valorCofins, ui::DBCheckBox *liberadoPis,
                             ui::DBCheckBox *liberadoCofins);
/// What a PIS/COFINS situation's row gives the check: its operation, its taxation type and its
/// zero-rate flag (null columns as 0).
struct SituacaoPisCofinsLida
{
    QString operacao;
    double tipo = 0;
    double aliquotaZero = 0;
};
/// ValidaSituacaoPisCofins on the situation's row already read (nothing: the code has none), for
/// a caller that reads it once for several checks.
bool ValidaSituacaoPisCofins(const SituacaoPisCofinsLida *lida, bool mensagem,
                             ui::DBEdit &aliquotaPis, ui::DBEdit &valorPis,
                             ui::DBEdit &aliquotaCofins, ui::DBEdit &valorCofins,
                             ui::DBCheckBox *liberadoPis, ui::DBCheckBox *liberadoCofins);
/// The CFOP exists and is an entry CFOP.
bool ValidaCFOPEntrada(double CFOP);
/// The credit base is one the CFOP allows: its description goes into the display text's field
/// (cleared when refused). An empty code is 0.
bool ValidaBaseCreditoCFOP(ui::DBText &descricao, double CFOP, double baseCredito);
/// As ValidaBaseCreditoCFOP, for the credit type.
bool ValidaTipoCreditoCFOP(ui::DBText &descricao, double CFOP, double tipoCredito);
/// A natural-person supplier only with a PIS/COFINS situation that permits one.
bool ValidaPisCofinsPessoaFisica(const QString &situacao, double fornecedor);
/// The released-value edit released while its box is checked, locked otherwise. Always true.
bool HabilitaCampoLiberado(ui::DBEdit &valor, ui::DBCheckBox *liberado);
/// The ISS box enabled only with a base and a rate above zero (else disabled and cleared); the
/// value edit released while the box is checked and both are above zero. Always true.
bool HabilitaCampoLiberadoISS(ui::DBEdit &base, ui::DBEdit &aliquota, ui::DBEdit &valor,
                              ui::DBCheckBox *liberado);

// ---- ICMS relief and the supplier's injunction (U_NotaEntradaRotinas_desoneracao.cpp) ----

/// The ICMS of base B at rate r with a relief rate d: the ICMS still due, R((B - B d/100) r/100),
/// and the relieved ICMS, R(B r/100 - due), both from the unrounded due (R: two decimals,
/// halves to even).
void CalculaValorIcmsDesonerado(double base, double aliquota, double aliquotaDesoneracao,
                                double &valorIcms, double &valorDesonerado);
/// The supplier's LIMINAR_EXCLUIR_ICMS_BASE_PIS: 1 when a court order takes the ICMS out of its
/// PIS/COFINS bases; 0 when null or when the supplier has no row.
int LiminarExcluirIcmsBasePis(double fornecedor);

// ---- DIFAL (U_NotaEntradaRotinas_difal.cpp) ----
// Each runs its statement on "Data_Base"; database errors reach the caller.

/// The DIFAL form of calculation, "U" (single base) or "D" (double base), of the most specific
/// source: the entry-tax rules (only while the configuration has the unified entry and a start
/// date, which is not compared with the entry date here), the material's classification
/// exception, the supplier. "U" when no source has a row; empty when the winning source has none.
QString BuscaFormaCalculoDifal(const QString &situacaoTributaria, const QString &ufOrigem,
                               const QString &ufDestino, double fornecedor, double material,
                               double categoria, double naturezaEstabelecimento,
                               double enquadramento, double classificacaoFiscal, double cfop,
                               const QDate &dataEntrada);
/// ABS(NVL(aliquota, 0) - NVL(aliquotaOrigem, 0)), computed by the database (a null is 0).
double CalculaDiferencaAliquota(const QVariant &aliquota, const QVariant &aliquotaOrigem);
/// The item-entry package's DIFAL base (0 when its statement gives no row).
double CalculaBaseDifAliquota(const QString &formaCalculo, double valorMercadoria,
                              double diferencialAliquota, double aliquotaOrigem,
                              double aliquotaInterna, int liberaBase, double baseDigitada);
/// The item-entry package's DIFAL value of base (0 when its statement gives no row).
double CalculaValorDifAliquota(const QString &formaCalculo, double valorMercadoria, double base,
                               double diferencialAliquota, double aliquotaInterna,
                               double aliquotaOrigem);
/// Both outputs zeroed, then the base and the value of that base.
void CalculaDifAliquota(const QString &formaCalculo, double valorMercadoria,
                        double diferencialAliquota, double aliquotaOrigem, double aliquotaInterna,
                        int liberaBase, double baseDigitada, double &valorDifal, double &baseDifal);
