/*
 * Holds the SQL texts of the import-invoices tab, one listing invoices with their sales orders and
 * one finding a repeated invoice, and offers both by name as a list.
 */
#include "invoicessql.h"

namespace header::invoicessql {

const char *const PesquisaInvoice = R"sql( SELECT /*PRG #1754*/ i.id_invoice "Código",
        i.numero_invoice "Número Invoice", ov.id_ordem_venda "Ordem de Venda",
        ov.descricao "Descrição"
   FROM NORVA_VEN.invoice i
   JOIN NORVA_VEN.ordem_venda ov ON ov.id_ordem_venda = i.id_ordem_venda)sql";

const char *const InvoiceRepetida = R"sql( select 1 
   from NORVA_MAT.nota_entrada_invoice
  where sequencial_nota_entrada = :sequencial_nota_entrada
    and id_invoice = :id_invoice
    and id_nota_entrada_invoice <> :id_nota_entrada_invoice
  limit 1)sql";

const std::vector<Text> &allTexts()
{
    // Built on the first call and shared by later ones.
    static const std::vector<Text> texts{
        {"PesquisaInvoice", PesquisaInvoice},
        {"InvoiceRepetida", InvoiceRepetida},
    };
    return texts;
}

} // namespace header::invoicessql
