/*
 * Builds the unified header editor window from the same shared header controls as the classic
 * editor, with its own species and issue date boxes and an image that starts hidden. Showing the
 * form runs the base step and then sets the controls for the row, while a return document can have
 * its party box bound to the customer instead.
 */
#include "U_Nota_Entrada_Detalhe_Novo.h"

#include "editorhooks.h"
#include "headercontrols.h"

#include <platform/ui/image.h>
#include <platform/ui/label.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>

#include <QVBoxLayout>

bool FechamentoViaImportacao = false;
TF_Nota_Entrada_Detalhe_Novo *F_Nota_Entrada_Detalhe_Novo = nullptr;

TF_Nota_Entrada_Detalhe_Novo::TF_Nota_Entrada_Detalhe_Novo(QWidget *owner,
                                                           db::DataSource *dsNotaEntrada)
    : TF_DetailGrid2(owner, QStringLiteral("F_Nota_Entrada_Detalhe_Novo"))
{
    setCaption(QStringLiteral("Nota de Entrada"));
    auto *body = new ui::Panel(this, QStringLiteral("pnTopoEsquerdo"));
    body->setAlign(ui::Align::Client);
    auto *layout = new QVBoxLayout(body);
    // Sets TabSheetDados and DBEdit5, which the rest of the constructor relies on.
    browse::assignHeaderControls(this, browse::buildHeaderControls(body, dsNotaEntrada));
    DBEdit2 =
        browse::addBoundEdit(TabSheetDados, QStringLiteral("DBEdit2"), QStringLiteral("Espécie"),
                             dsNotaEntrada, QStringLiteral("ESPECIE"));
    dbDataEmissao = browse::addBoundDate(TabSheetDados, QStringLiteral("dbDataEmissao"),
                                         QStringLiteral("Emissão"), dsNotaEntrada,
                                         QStringLiteral("DATA_EMISSAO"));
    imgChaveValidaSefaz = new ui::Image(body, QStringLiteral("imgChaveValidaSefaz"));
    imgChaveValidaSefaz->setVisible(false);
    layout->addWidget(imgChaveValidaSefaz);
    FirstTabField = DBEdit5;
    onShow = [this] { FormShow(); };
    resize(640, 420);
}

void TF_Nota_Entrada_Detalhe_Novo::FormShow()
{
    TF_DetailGrid2::FormShow();
    browse::showRowControls(this, DBEdit28, TabSheetItens);
}

void TF_Nota_Entrada_Detalhe_Novo::HabilitaFornecedorOuCliente(int Devolucao)
{
    // The controls are matched by position. Several share the type ui::DBEdit, so two swapped
    // entries would still compile and the wrong box would be bound.
    browse::bindParty({PageControl1, TabSheetDados, TabSheetItens, DBEdit5, b_empresa, DBDateEdit1,
                       DBEdit28, b_categoria, Label1, DBEdit1, DBEdit3, DBEdit4, DBEdit10},
                      Devolucao);
}
