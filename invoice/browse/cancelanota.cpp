/*
 * Cancels the current row of the list through a database procedure. The emitter check comes first,
 * then the test for a row, then the user's confirmation; only after all three does the block run
 * and the list reopen.
 */
#include "cancelanota.h"

#include <platform/db/database.h>
#include <platform/db/query.h>
#include <platform/ui/dialogs.h>
#include <shell/U_NORVA.h>

namespace browse {

void cancelaNota(db::Query &notaEntrada, const NfeParameters &parametros)
{
    const bool hasRow = notaEntrada.isActive() && !notaEntrada.isEmpty();
    const qint64 chave =
        hasRow
            ? qint64(notaEntrada.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).asFloat())
            : 0;
    // Without a current row the lookup runs with key 0, since the emitter check precedes the test
    // for a row.
    db::Database &database = notaEntrada.database();
    const auto nfe = database.optionalRow(
        QStringLiteral("SELECT /*PRG#1753*/ EMITENTE\n  FROM NORVA_NFE.NOTA_FISCAL\n WHERE "
                       "SEQUENCIAL_NOTA = :SEQUENCIAL_NOTA"),
        {{QStringLiteral("SEQUENCIAL_NOTA"), chave}});
    const QVariant emitente = nfe ? nfe->value(QStringLiteral("emitente")) : QVariant();
    // A missing NF-e row and a null EMITENTE both count as 1, which lets the cancellation go on;
    // only a stored 0 can lead to the refusal below.
    const int emitenteValor = emitente.isNull() ? 1 : emitente.toInt();
    if (parametros.utilizaNfe == 1 && parametros.tipoAmbiente == 1 && parametros.tipoEmissor == 1 &&
        emitenteValor == 0) {
        ui::dialogs().message(
            ui::MessageKind::Information,
            QStringLiteral("Para cancelar a(s) nota(s) selecionada(s) utilize o Emissor Norva."),
            ui::Buttons::Ok);
        return;
    }
    if (!hasRow)
        return;
    if (ui::dialogs().message(ui::MessageKind::Information,
                              QStringLiteral("Confirma o cancelamento da Nota de Entrada? "),
                              ui::Buttons::YesNo) != ui::ModalResult::Yes)
        return;
    // Cancellation and COMMIT go in one block, so a failing call never reaches the COMMIT.
    database.runBlock(
        QStringLiteral(
            "CALL PKG_NOTA_ENTRADA.CANCELA_NOTA_SUPRIMENTOS(:SEQUENCIAL_NOTA);\nCOMMIT;"),
        {{QStringLiteral("SEQUENCIAL_NOTA"), chave}});
    // Reached only when the block succeeded.
    ReabreMantendoPosicao(notaEntrada, QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"));
}

} // namespace browse
