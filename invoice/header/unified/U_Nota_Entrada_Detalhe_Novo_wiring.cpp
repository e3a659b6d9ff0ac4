// The unified header's wiring: each room's controls to the routines the form inherits from it.
#include "U_Nota_Entrada_Detalhe_Novo.h"
#include <invoice/header/context/controls/headerexit.h>

#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbedit.h>

void TF_Nota_Entrada_Detalhe_Novo::wirePartes()
{
    wireIdentificacao();
    header::aoSair(DBEdit13, [this] { DBEdit13Exit(); });
    header::aoSair(DBEdit17, [this] { DBEdit17Exit(); });
    header::aoSair(DBEdit16, [this] { DBEdit16Exit(); });
    b_transportadora->onClick = [this] { b_transportadoraClick(); };
    header::teclaF3(DBEdit13, b_transportadora, [this] { b_transportadoraClick(); });
    b_modalidade->onClick = [this] { b_modalidadeClick(); };
    header::teclaF3(DBEdit17, b_modalidade, [this] { b_modalidadeClick(); });
    b_moeda->onClick = [this] { b_moedaClick(); };
    header::teclaF3(DBEdit31, b_moeda, [this] { b_moedaClick(); });
    b_comissaoentidade->onClick = [this] { b_comissaoentidadeClick(); };
    header::aoSair(DBE_ComissaoEntidade, [this] { DBE_ComissaoEntidadeExit(); });
    DBE_ComissaoEntidade->onKeyDown = [this](QObject *, int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3)
            b_comissaoentidadeClick();
    };
}

void TF_Nota_Entrada_Detalhe_Novo::wireCategoria()
{
    wireCategoriaEdit();
    header::aoSair(DBEdtModeloDocumento, [this] { DBEdtModeloDocumentoExit(); });
    header::aoSair(DBEdit3, [this] { DBEdit3Exit(); });
    header::aoSair(DBEdit_ChaveAcessoNFe, [this] { DBEdit_ChaveAcessoNFeExit(); });
    header::aoSair(DBEdit31, [this] { DBEdit31Exit(); });
    header::aoSair(DBEdit32, [this] { DBEdit32Exit(); });
    header::aoSair(DBEdit19, [this] { DBEdit19Exit(); });
    header::aoSair(DBEdit22, [this] { DBEdit22Exit(); });
    b_propriedade->onClick = [this] { b_propriedadeClick(); };
    header::teclaF3(DBEdit32, b_propriedade, [this] { b_propriedadeClick(); });
    b_NF_Origem->onClick = [this] { b_NF_OrigemClick(); };
    header::teclaF3(dbNFOrigem, b_NF_Origem, [this] { b_NF_OrigemClick(); });
    btnCidadeOrigem->onClick = [this] { cidadeFreteClick(DBEdit19); };
    header::teclaF3(DBEdit19, btnCidadeOrigem, [this] { cidadeFreteClick(DBEdit19); });
    btnCidadeDestino->onClick = [this] { cidadeFreteClick(DBEdit22); };
    header::teclaF3(DBEdit22, btnCidadeDestino, [this] { cidadeFreteClick(DBEdit22); });
}
