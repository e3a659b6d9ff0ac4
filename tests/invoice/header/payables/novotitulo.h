#pragma once

// A title added as the user adds it: the add button of the document's titles, then "&Grava" in
// the title editor it opens.

#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>
#include <payables/U_Titulo_Pagar_Detalhe.h>
#include <platform/ui/speedbutton.h>

#include <tests/support/ui_driver.h>

#include <gtest/gtest.h>

namespace headertest {

/// True when "&Grava" stored the title and closed its editor; otherwise the editor is closed here.
inline bool gravaNovoTitulo(header::HeaderControls &header)
{
    bool aberto = true;
    ui::test::duringModal([&] { ui::test::click(header.b_add_vencimento); }, {[&] {
                              ASSERT_TRUE(F_Titulo_Pagar_Detalhe);
                              ui::test::click(F_Titulo_Pagar_Detalhe->B_Grava);
                              aberto = F_Titulo_Pagar_Detalhe->isVisible();
                              if (aberto)
                                  F_Titulo_Pagar_Detalhe->close();
                          }});
    return !aberto;
}

} // namespace headertest
