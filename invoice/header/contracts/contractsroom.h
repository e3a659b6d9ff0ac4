#pragma once

// The document's expense-contract instalment and its sales-commission closing: the lookups and
// exits of the contract, the instalment and its due date, and of the representative's closed
// commission account.

#include <invoice/header/context/headerbase.h>

namespace header {

class ContractsRoom : public virtual HeaderBase
{
public:
    /// The supplier's contracts with a pending value; a choice runs the contract's exit.
    void btnContratoClick();
    /// On an open document ("A", "D"): the contract's description, or cleared when nothing of it
    /// is pending; a contract of another supplier is refused and the link cleared.
    void edtContratoExit();
    /// The contract's open instalments; a choice runs the instalment's exit.
    void btnParcelaClick();
    /// On an open document: the instalment's number, value and due date, by the chosen title
    /// when there is one, else by the contract and the typed number.
    void edtParcelaExit() override;
    /// On an expense-contract category, a due date before the entry is refused.
    void edtDataVencimentoExit();
    /// The closed commission accounts of the supplier's representative; a choice runs the exit.
    void SbtContaCorrenteClick();
    /// A typed account must be closed, calculated, unused by another document and of the
    /// document's supplier; otherwise it is cleared.
    void DBContaCorrenteExit();
    /// The buttons, exits and F3 keys.
    void wireContratos();

private:
    /// The five fields of the link cleared.
    void limpaContrato();
};

} // namespace header
