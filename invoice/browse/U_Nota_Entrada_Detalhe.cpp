/*
 * Builds the classic header editor window and completes a row's document model from the code the
 * user typed. The constructor puts the shared header controls on a client panel, adds its own
 * bound boxes and hooks the methods here to showing the form and to leaving the model box. The
 * model check works on MainTable's current row, so it needs that query to be set and in edit or
 * insert state before it changes anything.
 */
#include "U_Nota_Entrada_Detalhe.h"

#include "editorhooks.h"
#include "headercontrols.h"

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/label.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/panel.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>

#include <QVBoxLayout>

TF_Nota_Entrada_Detalhe *F_Nota_Entrada_Detalhe = nullptr;

TF_Nota_Entrada_Detalhe::TF_Nota_Entrada_Detalhe(QWidget *owner, db::DataSource *dsNotaEntrada)
    : TF_DetailGrid2(owner, QStringLiteral("F_Nota_Entrada_Detalhe"))
{
    setCaption(QStringLiteral("Nota de Entrada"));
    auto *body = new ui::Panel(this, QStringLiteral("pnDados"));
    body->setAlign(ui::Align::Client);
    auto *layout = new QVBoxLayout(body);
    // Fills the control pointers, among them TabSheetDados and DBEdit5. The lines below use these
    // as a parent and as the first tab field, so this step has to come first.
    browse::assignHeaderControls(this, browse::buildHeaderControls(body, dsNotaEntrada));
    DBDateEdit2 = browse::addBoundDate(TabSheetDados, QStringLiteral("DBDateEdit2"),
                                       QStringLiteral("Emissão"), dsNotaEntrada,
                                       QStringLiteral("DATA_EMISSAO"));
    DBEdtModeloDocumento = browse::addBoundEdit(
        TabSheetDados, QStringLiteral("DBEdtModeloDocumento"), QStringLiteral("Modelo"),
        dsNotaEntrada, QStringLiteral("CODIGO_MODELO_DOCUMENTO"));
    DBEdit_ChaveAcessoNFe = browse::addBoundEdit(
        TabSheetDados, QStringLiteral("DBEdit_ChaveAcessoNFe"), QStringLiteral("Chave de Acesso"),
        dsNotaEntrada, QStringLiteral("CHAVE_ACESSO_NFE"));
    DBEdtModeloDocumento->onExit = [this] { DBEdtModeloDocumentoExit(); };
    b_conferir_nota = new ui::SpeedButton(body, QStringLiteral("b_conferir_nota"),
                                          QStringLiteral("&Fechar Nota"));
    // No close of a document behind it yet.
    b_conferir_nota->setEnabled(false);
    layout->addWidget(b_conferir_nota);
    FirstTabField = DBEdit5;
    onShow = [this] { FormShow(); };
    resize(640, 420);
}

void TF_Nota_Entrada_Detalhe::FormShow()
{
    TF_DetailGrid2::FormShow();
    browse::showRowControls(this, DBEdit5, TabSheetDados);
}

void TF_Nota_Entrada_Detalhe::DBEdtModeloDocumentoExit()
{
    db::Query *q = MainTable;
    // Leaving the box on a row that is merely being browsed must not write to it.
    if (!q || (q->state() != db::DataSetState::Edit && q->state() != db::DataSetState::Insert))
        return;
    db::Field &descricao = q->fieldByName(QStringLiteral("DESCRICAO_MODELO_DOCUMENTO"));
    db::Field &id = q->fieldByName(QStringLiteral("ID_MODELO_DOCUMENTO_EFD"));
    const QString modelo =
        q->fieldByName(QStringLiteral("CODIGO_MODELO_DOCUMENTO")).asString().trimmed();
    // The code was trimmed above, so spaces alone count as empty; description and id are cleared
    // together, or they would still name the former model.
    if (modelo.isEmpty()) {
        descricao.clear();
        id.clear();
        return;
    }
    const std::optional<QVariantMap> row = q->database().optionalRow(
        QStringLiteral("SELECT descricao, id_modelo_documento_efd FROM "
                       "NORVA_FIS.MODELO_DOCUMENTO_EFD WHERE codigo_modelo = :codigo"),
        {{QStringLiteral("codigo"), modelo}});
    // The page is activated before the focus moves because the box sits on it. The throw comes
    // last, so the old model is already gone when the leaving is broken off.
    if (!row) {
        descricao.clear();
        id.clear();
        ui::showWarning(QStringLiteral("Modelo do Documento inválido ou não cadastrado!"));
        PageControl1->setActivePage(TabSheetDados);
        setActiveControl(DBEdtModeloDocumento);
        throw db::Abort();
    }
    descricao.setValue(row->value(QStringLiteral("descricao")));
    id.setValue(row->value(QStringLiteral("id_modelo_documento_efd")));
}
