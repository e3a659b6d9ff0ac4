#include "U_Nota_Entrada_Detalhe.h"

#include "headercontrols.h"

#include <platform/ui/dbdateedit.h>
#include <platform/ui/dbedit.h>
#include <platform/ui/label.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/speedbutton.h>

#include <QVBoxLayout>

TF_Nota_Entrada_Detalhe *F_Nota_Entrada_Detalhe = nullptr;

TF_Nota_Entrada_Detalhe::TF_Nota_Entrada_Detalhe(QWidget *owner, db::DataSource *dsNotaEntrada)
    : framework::TF_DetailGrid2(owner, QStringLiteral("F_Nota_Entrada_Detalhe"))
{
    setCaption(QStringLiteral("Nota de Entrada"));
    auto *body = new ui::Panel(this, QStringLiteral("pnDados"));
    body->setAlign(ui::Align::Client);
    auto *layout = new QVBoxLayout(body);
    browse::assignHeaderControls(this, browse::buildHeaderControls(body, dsNotaEntrada));
    DBDateEdit2 = browse::addBoundDate(TabSheetDados, QStringLiteral("DBDateEdit2"), QStringLiteral("Emissão"),
                                       dsNotaEntrada, QStringLiteral("DATA_EMISSAO"));
    DBEdtModeloDocumento = browse::addBoundEdit(TabSheetDados, QStringLiteral("DBEdtModeloDocumento"), QStringLiteral("Modelo"),
                                                dsNotaEntrada, QStringLiteral("CODIGO_MODELO_DOCUMENTO"));
    DBEdit_ChaveAcessoNFe = browse::addBoundEdit(TabSheetDados, QStringLiteral("DBEdit_ChaveAcessoNFe"),
                                                 QStringLiteral("Chave de Acesso"), dsNotaEntrada, QStringLiteral("CHAVE_ACESSO_NFE"));
    b_conferir_nota = new ui::SpeedButton(body, QStringLiteral("b_conferir_nota"), QStringLiteral("&Fechar Nota"));
    layout->addWidget(b_conferir_nota);
    FirstTabField = DBEdit5;
    resize(640, 420);
}
