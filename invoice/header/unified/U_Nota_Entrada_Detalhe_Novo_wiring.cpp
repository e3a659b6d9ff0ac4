// The unified header's wiring: each room's controls to the routines the form inherits from it.
#include "U_Nota_Entrada_Detalhe_Novo.h"
#include <invoice/header/context/controls/headerexit.h>

#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbedit.h>

// Binds the widgets to routines this form inherits, so the widgets must already exist when it
// runs. Each lambda captures this and touches the form when its event fires, so it must not
// outlive the form.
void TF_Nota_Entrada_Detalhe_Novo::wirePartes()
{
    wireIdentificacao();
    wireTransportadora();
    header::aoSair(DBEdit16, [this] { DBEdit16Exit(); });
    b_moeda->onClick = [this] { b_moedaClick(); };
    header::teclaF3(DBEdit31, b_moeda, [this] { b_moedaClick(); });
    b_comissaoentidade->onClick = [this] { b_comissaoentidadeClick(); };
    header::aoSair(DBE_ComissaoEntidade, [this] { DBE_ComissaoEntidadeExit(); });
    // Here F3 runs the lookup directly and ignores the button's state; the teclaF3 bindings are
    // also handed their button.
    DBE_ComissaoEntidade->onKeyDown = [this](QObject *, int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3)
            b_comissaoentidadeClick();
    };
}

// DBEdit32 gets both an exit and an F3 binding, so its typed value and its lookup are handled by
// separate routines.
void TF_Nota_Entrada_Detalhe_Novo::wireCategoria()
{
    wireCategoriaEdit();
    wireDocumentoTransporte();
    header::aoSair(DBEdit_ChaveAcessoNFe, [this] { DBEdit_ChaveAcessoNFeExit(); });
    header::aoSair(DBEdit31, [this] { DBEdit31Exit(); });
    header::aoSair(DBEdit32, [this] { DBEdit32Exit(); });
    b_propriedade->onClick = [this] { b_propriedadeClick(); };
    header::teclaF3(DBEdit32, b_propriedade, [this] { b_propriedadeClick(); });
    b_NF_Origem->onClick = [this] { b_NF_OrigemClick(); };
    header::teclaF3(dbNFOrigem, b_NF_Origem, [this] { b_NF_OrigemClick(); });
}
