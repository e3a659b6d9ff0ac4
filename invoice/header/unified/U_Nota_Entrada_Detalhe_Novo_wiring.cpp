// The unified header's wiring: each room's controls to the routines the form inherits from it.
#include "U_Nota_Entrada_Detalhe_Novo.h"
#include <invoice/header/context/controls/headerexit.h>

#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbedit.h>

void TF_Nota_Entrada_Detalhe_Novo::wirePartes()
{
    wireIdentificacao();
    wireTransportadora();
    header::aoSair(DBEdit16, [this] { DBEdit16Exit(); });
    b_moeda->onClick = [this] { b_moedaClick(); };
    header::teclaF3(DBEdit31, b_moeda, [this] { b_moedaClick(); });
    wireFechamentoEntidade();
}

void TF_Nota_Entrada_Detalhe_Novo::wireCategoria()
{
    wireCategoriaEdit();
    wireDocumentoTransporte();
    header::aoSair(DBEdit_ChaveAcessoNFe, [this] { DBEdit_ChaveAcessoNFeExit(); });
    header::aoSair(DBEdit31, [this] { DBEdit31Exit(); });
    wireOrigemPropriedade();
}
