#pragma once

// The document's totals: the total's formula, the items' sums the document takes over, the
// weight, the totals panel's events and the import-invoice expenses against the total.

#include <invoice/header/context/headerbase.h>

namespace header {

class TotalsRoom : public virtual HeaderBase
{
public:
    /// The items' ICMS ST, freight and import-tax sums into the document, then `Grava` and back
    /// into edit.
    void AtualizaValorNota() override;
    /// The same sums into the document, without its save.
    void copiaSomasParaNota() override;
    /// VALOR_TOTAL from the other totals (nothing while v_nf_importacao_cat108); raises, leaving
    /// the total as it was, when the row cannot take it.
    void Valor_Total() override;
    /// PESO_BRUTO and PESO_LIQUIDO of the document from its items.
    void PesoNota() override;
    /// "Valor Produtos" entered: refused while a return report is linked, cleared when the
    /// category asks for one.
    void DBEdit7Enter();
    void DBEdit7Exit() override;
    void DBEdit8Exit() override;
    void DBEdit9Exit() override;
    /// The footer sum of the invoice expenses into valor_total_invoice; above the total, the
    /// error and the focus on the grid.
    void somaInvoices() override;
    /// 1 or 2 while "Valor Produtos" refuses typing after its warning (the read-only it had, plus
    /// one).
    int m_produtosRecusados = 0;
    /// The footer check of the invoice expenses is queued.
    bool m_somaInvoicesPendente = false;

    // The value fields' events of both headers.
    /// Leaving the document's data panel (the classic `Panel24`) recomputes the total.
    void Panel24Exit();
    /// The enter and exit steps of the value fields and the total's enter.
    void wireValores();
    /// The invoice grid's "Valor Despesa" with its footer sum, checked after each change.
    void wireSomaInvoices();
};

} // namespace header
