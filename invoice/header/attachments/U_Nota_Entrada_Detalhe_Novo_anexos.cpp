// The attachments tab of the unified header: the list of the document's and its titles' files,
// the attachment editor's add, change and remove, the chosen file written inside the editor's
// save, and the opening of a stored file through the one rule of attachments (arquivoanexo.h).
#include "anexossql.h"
#include "arquivoanexo.h"
#include "attachmentsroom.h"
#include <invoice/header/context/services/subformservices.h>

#include <framework/forms/C_DetailGrid5.h>
#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/ui/control.h>
#include <platform/ui/form.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/popupmenu.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/grideditproperties.h>
#include <platform/uidata/gridtableview.h>
#include <shell/U_NORVA.h>

// Expects the grid view, the three buttons and the dataset to exist already. Buttons, menu items
// and double click all end in the same click methods, so a rule placed there holds for every way
// in.
void header::AttachmentsRoom::wireAnexos()
{
    cxGridAnexosDBTVORIGEM =
        cxGridAnexosDBTV->createColumn(QStringLiteral("cxGridAnexosDBTVORIGEM"),
                                       QStringLiteral("ORIGEM"), QStringLiteral("Origem"), 160);
    cxGridAnexosDBTVDESCRICAO = cxGridAnexosDBTV->createColumn(
        QStringLiteral("cxGridAnexosDBTVDESCRICAO"), QStringLiteral("DESCRICAO"),
        QStringLiteral("Descrição"), 360);
    cxGridAnexosDBTVDESCRICAO->setProperties(new ui::GridEditProperties(
        cxGridAnexosDBTV, QStringLiteral("cxGridAnexosDBTVDESCRICAOProperties"),
        ui::GridEditProperties::Kind::Memo));
    cxGridAnexosDBTVNOME_ARQUIVO = cxGridAnexosDBTV->createColumn(
        QStringLiteral("cxGridAnexosDBTVNOME_ARQUIVO"), QStringLiteral("NOME_ARQUIVO"),
        QStringLiteral("Arquivo"), 260);
    auto *link = new ui::GridEditProperties(
        cxGridAnexosDBTV, QStringLiteral("cxGridAnexosDBTVNOME_ARQUIVOProperties"),
        ui::GridEditProperties::Kind::HyperLink);
    // The link's arguments are ignored: the handler reads the dataset's current row instead.
    link->onHyperLinkClick = [this](ui::GridColumn *, int, const QString &) {
        cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick();
    };
    cxGridAnexosDBTVNOME_ARQUIVO->setProperties(link);
    // Nothing is typed into the list itself; changes go through the attachment editor opened by
    // the handlers below.
    cxGridAnexosDBTV->setReadOnly(true);
    B_AdicionaAnexos->onClick = [this] { B_AdicionaAnexosClick(); };
    B_ModificaAnexos->onClick = [this] { B_ModificaAnexosClick(); };
    B_ExcluiAnexos->onClick = [this] { B_ExcluiAnexosClick(); };
    cxGridAnexosDBTV->onDblClick = [this] { view_AnexosDblClick(); };
    PopupMenu14 = new ui::PopupMenu(headerForm(), QStringLiteral("PopupMenu14"));
    MenuItemAdicionaAnexo =
        PopupMenu14->addItem(QStringLiteral("MenuItemAdicionaAnexo"), QStringLiteral("Adiciona"),
                             QKeySequence(Qt::Key_Insert));
    MenuItemModificaAnexo =
        PopupMenu14->addItem(QStringLiteral("MenuItemModificaAnexo"), QStringLiteral("Modifica"),
                             QKeySequence(Qt::Key_Return));
    MenuItemExcluiAnexo =
        PopupMenu14->addItem(QStringLiteral("MenuItemExcluiAnexo"), QStringLiteral("Exclui"),
                             QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // Menu items call the methods directly, not through the buttons, which is why each method
    // tests its button's state itself.
    MenuItemAdicionaAnexo->onClick = [this] { B_AdicionaAnexosClick(); };
    MenuItemModificaAnexo->onClick = [this] { B_ModificaAnexosClick(); };
    MenuItemExcluiAnexo->onClick = [this] { B_ExcluiAnexosClick(); };
    ui::setPopupMenu(cxGridAnexosDBTV, PopupMenu14);
    Q_NotaEntradaAnexos->afterScroll = [this](db::Query &q) { Q_NotaEntradaAnexosAfterScroll(q); };
    Q_NotaEntradaAnexos->afterInsert = [this](db::Query &q) { Q_NotaEntradaAnexosAfterInsert(q); };
    Q_NotaEntradaAnexos->beforePost = [this](db::Query &q) { Q_NotaEntradaAnexosBeforePost(q); };
    Q_NotaEntradaAnexos->afterPost = [this](db::Query &q) { Q_NotaEntradaAnexosAfterPost(q); };
}

// Saves only when the document is being edited or inserted, so that an attachment never refers to
// a document row not yet written. A document merely being viewed is not saved.
void header::AttachmentsRoom::gravaNotaEmEdicao()
{
    if (emEdicaoOuInsercao())
        saveAndEdit();
}

void header::AttachmentsRoom::B_AdicionaAnexosClick()
{
    // Tested before the save, so a call made while the button is disabled leaves the document
    // untouched.
    if (!ui::ownEnabled(B_AdicionaAnexos))
        return;
    gravaNotaEmEdicao();
    // Without an attachment editor nothing opens, although the document has been saved by then.
    if (AnexosServices *anexos = subForms() ? subForms()->anexos() : nullptr)
        anexos->editor()->NovoRegistro(Q_NotaEntradaAnexos);
}

void header::AttachmentsRoom::B_ModificaAnexosClick()
{
    // An empty list has no row to change, so the call ends here, before the document is saved.
    if (!ui::ownEnabled(B_ModificaAnexos) || Q_NotaEntradaAnexos->isEmpty())
        return;
    gravaNotaEmEdicao();
    if (AnexosServices *anexos = subForms() ? subForms()->anexos() : nullptr)
        anexos->editor()->AlteraRegistro(Q_NotaEntradaAnexos);
}

void header::AttachmentsRoom::B_ExcluiAnexosClick()
{
    if (!ui::ownEnabled(B_ExcluiAnexos) || Q_NotaEntradaAnexos->isEmpty())
        return;
    // The pending document is saved before a removal too, as for adding and changing.
    gravaNotaEmEdicao();
    if (AnexosServices *anexos = subForms() ? subForms()->anexos() : nullptr)
        anexos->editor()->ExcluiRegistro(Q_NotaEntradaAnexos, true, 0);
}

void header::AttachmentsRoom::view_AnexosDblClick()
{
    // Passes through the button's test, so a double click on a title's row, for which the button
    // is disabled on scrolling, changes nothing.
    B_ModificaAnexosClick();
}

void header::AttachmentsRoom::Q_NotaEntradaAnexosAfterScroll(db::Query &q)
{
    // Returns without touching the buttons, so moving through the list cannot enable them on a
    // read-only document.
    if (policy().isReadOnlySituation(situacao()))
        return;
    // Emptiness is tested first, so TIPO is read only from an existing row. "N" is the mark that
    // the insert handler gives the document's own files.
    const bool daNota = !q.isEmpty() && db::column(q, "TIPO").asString() == QLatin1String("N");
    B_ModificaAnexos->setEnabled(daNota);
    B_ExcluiAnexos->setEnabled(daNota);
}

void header::AttachmentsRoom::Q_NotaEntradaAnexosAfterInsert(db::Query &q)
{
    // One number fills both the row's key and ID_ANEXO, the column the link uses to find the file.
    // It travels as a double, which is exact for whole numbers up to 2^53.
    const double chave = ProximoSequencial(QStringLiteral("NORVA_MAT.SQ_NOTA_ENTRADA_ANEXOS"));
    db::column(q, "ID_NOTA_ENTRADA_ANEXOS").setValue(chave);
    db::column(q, "SEQUENCIAL_NOTA_ENTRADA").setValue(documentKey());
    // This mark keeps change and remove enabled for the row and makes the link read the document's
    // table.
    db::column(q, "TIPO").setValue(QStringLiteral("N"));
    db::column(q, "ORIGEM").setValue(QStringLiteral("Nota Entrada"));
    db::column(q, "ID_ANEXO").setValue(chave);
}

void header::AttachmentsRoom::Q_NotaEntradaAnexosBeforePost(db::Query &q)
{
    // A name made only of spaces counts as missing. The refusal leaves the method, so a row
    // lacking both values reports only the file.
    if (db::column(q, "NOME_ARQUIVO").asString().trimmed().isEmpty())
        ui::refuse(ui::MessageKind::Error,
                   QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um arquivo. Por "
                                  "favor verifique."));
    if (db::column(q, "DESCRICAO").asString().trimmed().isEmpty())
        ui::refuse(ui::MessageKind::Error,
                   QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do "
                                  "Arquivo. Por favor verifique."));
}

void header::AttachmentsRoom::Q_NotaEntradaAnexosAfterPost(db::Query &q)
{
    db::Database &database = q.database();
    // Joined to the editor's save: a refused or failed file fails the whole save.
    db::SaveScope unidade(database);
    // The row must reach the database first: the file is stored by an UPDATE on its key, which
    // would match nothing for a row not yet inserted.
    q.applyUpdates();
    AnexosServices *anexos = subForms() ? subForms()->anexos() : nullptr;
    // Empty when no file was chosen, for instance when only the description changed; the stored
    // bytes then stay as they are.
    if (anexos && !anexos->arquivoAnexado.isEmpty()) {
        const QByteArray conteudo =
            anexos::leArquivo(anexos->arquivoAnexado, anexos::tamanhoMaximo(database));
        database.exec(QString::fromUtf8(anexossql::GravaArquivo),
                      {{QStringLiteral("ARQUIVO"), conteudo},
                       {QStringLiteral("ID_NOTA_ENTRADA_ANEXOS"),
                        db::column(q, "ID_NOTA_ENTRADA_ANEXOS").value()}});
        // Forgotten once written, so that a later post does not store the same file in another
        // row.
        anexos->arquivoAnexado.clear();
    }
    // Only a scope joined to an outer save hands the dataset's updates to the unit; the outermost
    // one goes straight to its commit.
    if (!unidade.isOutermost())
        q.commitUpdatesInUnit(unidade);
    // Reached only if nothing above threw, so row and file are kept together.
    unidade.commit();
}

void header::AttachmentsRoom::cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick()
{
    if (!Q_NotaEntradaAnexos->isActive() || Q_NotaEntradaAnexos->isEmpty())
        return;
    // The list mixes two tables whose numbers may coincide. ID_ANEXO 10 with "N" means row 10 of
    // the document's attachments, and with another type row 10 of the title's.
    const bool daNota = db::column(*Q_NotaEntradaAnexos, "TIPO").asString() == QLatin1String("N");
    const std::optional<QVariantMap> arquivo = Q_NotaEntradaAnexos->database().optionalRow(
        QString::fromUtf8(daNota ? anexossql::ArquivoNota : anexossql::ArquivoTitulo),
        {{QStringLiteral("ID_ANEXO"), db::column(*Q_NotaEntradaAnexos, "ID_ANEXO").value()}});
    // The row may have been removed since the list was read; the click then does nothing.
    if (!arquivo)
        return;
    // The keys are in lower case because PostgreSQL folds unquoted column names that way.
    anexos::abreAnexo(arquivo->value(QStringLiteral("nome_arquivo")).toString(),
                      arquivo->value(QStringLiteral("arquivo")).toByteArray());
}
