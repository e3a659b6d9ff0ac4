/*
 * Shows the manifest events of one access key in a read-only grid, with the web service's reply in
 * a memo below. Grid and memo share DS_Historico, so the memo follows the row chosen in the grid.
 * The constructor prepares the query but does not open it: :chave has to be set and the query
 * opened from outside before anything shows. After that, B_GravaClick can run it again for the
 * same key.
 */
#include "U_HistoricoManifesto.h"

#include "notaentradasql.h"

#include <platform/db/datasource.h>
#include <platform/db/query.h>
#include <platform/ui/label.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbmemo.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/grideditproperties.h>
#include <platform/uidata/gridtableview.h>

#include <QFont>

TF_HistoricoManifesto *F_HistoricoManifesto = nullptr;

namespace {

// The event's description is an SQL expression that eventoDescricao builds around H.EVENTO, so it
// is computed by the server and arrives as the extra column DESCR_EVENTO, which the grid shows in
// place of the raw code.
QString historicoSql()
{
    return QStringLiteral("SELECT /*PRG #1753*/ H.*, CAST(") +
           browse::eventoDescricao(QStringLiteral("H.EVENTO")) +
           QStringLiteral(" AS VARCHAR(30)) DESCR_EVENTO\n"
                          "  FROM NORVA_NFE.HISTORICO_MANIFESTO H\n"
                          " WHERE H.CHAVE_ACESSO = :chave\n"
                          " ORDER BY H.DATA_EVENTO DESC");
}

} // namespace

TF_HistoricoManifesto::TF_HistoricoManifesto(QWidget *owner)
    : TF_DetailGrid5(owner, QStringLiteral("F_HistoricoManifesto"))
{
    setCaption(QStringLiteral("Histórico de Manifestação do Destinatário"));
    resize(900, 480);
    setSizeable();
    // Nothing here is inserted: no new row by button or menu.
    B_Novo->setVisible(false);
    B_Novo->setEnabled(false);
    // The menu item is separate from the button, so hiding the button alone would still leave this
    // way to a new row.
    Novo1->setEnabled(false);
    B_Grava->setCaption(QStringLiteral("&Sincronizar"));
    B_Grava->setHint(QStringLiteral("Envia Ciencia da Operação para verificar situação da nota"));
    B_Grava->onClick = [this] { B_GravaClick(); };

    Q_Historico = new db::Query(this);
    Q_Historico->setObjectName(QStringLiteral("Q_Historico"));
    Q_Historico->setSql(historicoSql());
    DS_Historico = new db::DataSource(this);
    DS_Historico->setObjectName(QStringLiteral("DS_Historico"));
    DS_Historico->setDataSet(Q_Historico);

    pnRetorno = new ui::Panel(this, QStringLiteral("pnRetorno"));
    pnRetorno->setAlign(ui::Align::Bottom);
    pnRetorno->setHeight(140);
    lbRetorno = new ui::Label(pnRetorno, QStringLiteral("lbRetorno"),
                              QStringLiteral("   Retorno Web Service"));
    lbRetorno->setAlign(ui::Align::Top);
    lbRetorno->setHeight(18);
    mmRetorno = new ui::DBMemo(pnRetorno, QStringLiteral("mmRetorno"));
    mmRetorno->setAlign(ui::Align::Client);
    mmRetorno->setFont(QFont(QStringLiteral("Courier New"), 9));
    // The history is what the package wrote: shown, never edited here.
    mmRetorno->setReadOnly(true);
    mmRetorno->setDataSource(DS_Historico);
    mmRetorno->setDataField(QStringLiteral("WEBSERVICE_RETORNO"));

    view_Historico = new ui::GridTableView(this, QStringLiteral("view_Historico"));
    view_Historico->setAlign(ui::Align::Client);
    view_Historico->setReadOnly(true);
    view_Historico->createColumn(QStringLiteral("view_HistoricoCHAVE_ACESSO"),
                                 QStringLiteral("CHAVE_ACESSO"), QStringLiteral("Chave"), 300);
    view_Historico->createColumn(QStringLiteral("view_HistoricoDESCR_EVENTO"),
                                 QStringLiteral("DESCR_EVENTO"), QStringLiteral("Evento"), 160);
    view_Historico->createColumn(QStringLiteral("view_HistoricoDATA_EVENTO"),
                                 QStringLiteral("DATA_EVENTO"), QStringLiteral("Data Evento"), 120);
    view_Historico->createColumn(QStringLiteral("view_HistoricoUSUARIO"), QStringLiteral("USUARIO"),
                                 QStringLiteral("Usuário"), 90);
    ui::GridColumn *justificativa = view_Historico->createColumn(
        QStringLiteral("view_HistoricoJUSTIFICATIVA"), QStringLiteral("JUSTIFICATIVA"),
        QStringLiteral("Justificativa"), 200);
    // A memo editor lets a long justification be read in full despite the fixed column width.
    justificativa->setProperties(
        new ui::GridEditProperties(this, QStringLiteral("view_HistoricoJUSTIFICATIVAProperties"),
                                   ui::GridEditProperties::Kind::Memo));
    view_Historico->setDataSource(DS_Historico);
}

TF_HistoricoManifesto::~TF_HistoricoManifesto()
{
    // Cleared only when the global points to this instance, so destroying another history window
    // leaves the current one reachable.
    if (F_HistoricoManifesto == this)
        F_HistoricoManifesto = nullptr;
}

void TF_HistoricoManifesto::B_GravaClick()
{
    // The key comes from the query's own parameter, not from a row, so the refresh also works when
    // the history is empty. It is saved in chave before closing and set again before opening.
    chave = Q_Historico->paramByName(QStringLiteral("chave")).value().toString();
    Q_Historico->close();
    Q_Historico->paramByName(QStringLiteral("chave")).setValue(chave);
    Q_Historico->open();
}
