// The item's remittance note: the outgoing storage remittance the item returns, chosen from the
// supplier's qualifying notes or typed by its number; the item keeps the note's key.
#include "itemeditor.h"
#include "itemremessasql.h"

#include <framework/lookups/C_PesquisaGlobal2.h>
#include <invoice/header/context/controls/headerexit.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbedit.h>

namespace items {

// Only the button is looked up here, so edtNotaRemessa must already be set when this runs.
void ItemEditor::wireRemessa()
{
    btnNotaRemessa = findChild<ui::SpeedButton *>(QStringLiteral("btnNotaRemessa"));
    btnNotaRemessa->onClick = [this] { btnNotaRemessaClick(btnNotaRemessa); };
    header::aoSair(edtNotaRemessa, [this] { edtNotaRemessaExit(edtNotaRemessa); });
    header::teclaF3(edtNotaRemessa, btnNotaRemessa, [this] { btnNotaRemessa->click(); });
}

void ItemEditor::btnNotaRemessaClick(QObject *)
{
    if (!ui::ownEnabled(btnNotaRemessa))
        return;
    setActiveControl(edtNotaRemessa);
    // The search is narrowed to the document's supplier and the item's material, the same pair the
    // exit checks.
    const QVariant escolhido = F_PesquisaGlobal2->Open(
        QString::fromUtf8(remessasql::PesquisaNotaRemessa), 1, 1, 1, pgWordSearch,
        {{QStringLiteral("codigo_fornecedor"), documento("CODIGO_FORNECEDOR").value()},
         {QStringLiteral("codigo_material"), item("CODIGO_MATERIAL").value()}});
    // Closing the search without a choice keeps the note and key as they were.
    if (escolhido.isNull())
        return;
    item("NOTA_REMESSA").setValue(escolhido);
    // Runs the exit directly so that a chosen number gets its key by the same path as a typed one.
    edtNotaRemessaExit(edtNotaRemessa);
}

void ItemEditor::edtNotaRemessaExit(QObject *)
{
    // A locked field leaves the stored key untouched, even when its number is blank.
    if (!MainTable || edtNotaRemessa->isReadOnly() || !ui::ownEnabled(edtNotaRemessa))
        return;
    db::Field &chave = item("SEQUENCIAL_NOTA_SAIDA");
    const db::Field &numero = item("NOTA_REMESSA");
    // A number of spaces counts as empty; clearing the key keeps it from pointing at the note
    // entered before.
    if (numero.isNull() || numero.asString().trimmed().isEmpty()) {
        chave.clear();
        return;
    }
    const QVariant encontrada = MainTable->database().firstValue(
        QString::fromUtf8(remessasql::ChaveNotaRemessa),
        {{QStringLiteral("codigo_fornecedor"), documento("CODIGO_FORNECEDOR").value()},
         {QStringLiteral("codigo_material"), item("CODIGO_MATERIAL").value()},
         {QStringLiteral("nota_saida"), numero.value()}});
    // The key is cleared before the refusal, so an unknown number never stays paired with the
    // previous note's key.
    if (encontrada.isNull()) {
        chave.clear();
        ui::refuse(ui::MessageKind::Information,
                   QStringLiteral("Atenção! Nota Remessa não localizada. Por favor verifique."),
                   [this] { setActiveControl(edtNotaRemessa); });
    }
    chave.setValue(encontrada);
}

} // namespace items
