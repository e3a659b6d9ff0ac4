// The classic header's document data and totals wired to the rooms' routines: the value fields,
// the data panel's exit, the dates, the currency, the items' search and the tax grid's Enter.
#include "U_Nota_Entrada_Detalhe.h"

#include <invoice/header/context/controls/headerexit.h>

#include <platform/ui/combobox.h>
#include <platform/ui/edit.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/gridtableview.h>

void TF_Nota_Entrada_Detalhe::wireDadosTotais()
{
    wireValores();
    header::aoSairDoPainel(Panel24, [this] { Panel24Exit(); });
    DBDateEdit1->onEnter = [this] { DBDateEdit1Enter(); };
    header::aoSair(DBDateEdit1, [this] { DBDateEdit1Exit(); });
    DBDateEdit1->onCloseUp = [this] { DBDateEdit1Exit(); };
    DBDateEdit2->onEnter = [this] { dbDataEmissaoEnter(); };
    header::aoSair(DBEdit31, [this] { DBEdit31Exit(); });
    b_moeda->onClick = [this] { b_moedaClick(); };
    header::teclaF3(DBEdit31, b_moeda, [this] { b_moedaClick(); });
    wirePesquisaItens();
    grd_Tributacao->onKeyPress = [this](QObject *, QChar &key) { DBGrid4KeyPress(key); };
}
