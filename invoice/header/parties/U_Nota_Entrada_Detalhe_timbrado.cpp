// The classic header's stamped paper: the number typed against the supplier's register.

#include "partessql.h"
#include "partiesroom.h"

#include <invoice/header/close/mastersavesql.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>

// Fills the control id and validity date that belong to a typed stamp number, or clears both when
// the number is null or blank. It acts only in edit or insert mode, and first asks whether the
// party is foreign; for a foreign party it returns before the register is read and touches neither
// field. Otherwise both values come from the first row of the register query, and an empty result
// goes to refuse.
void header::PartiesRoom::DBETimbradoExit()
{
    if (!emEdicaoOuInsercao())
        return;
    const QString numero = campo("NUMERO_TIMBRADO").asString().trimmed();
    if (campo("NUMERO_TIMBRADO").isNull() || numero.isEmpty()) {
        campo("ID_CONTROLE_TIMBRADO").clear();
        campo("DATA_VALIDADE").clear();
        return;
    }
    const db::Field &fornecedor = campo("CODIGO_FORNECEDOR");
    // A supplier code that is null or only blanks gives way to the customer code. The choice feeds
    // the foreign test alone, since the register query binds both codes.
    const QVariant parte = fornecedor.isNull() || fornecedor.asString().trimmed().isEmpty()
                               ? campo("CODIGO_CLIENTE").value()
                               : fornecedor.value();
    db::Database &database = documento()->database();
    // A foreign party's numbers are not registered here.
    if (database.optionalRow(QString::fromUtf8(partessql::EntidadeEstrangeiraParte),
                             {{QStringLiteral("codigo"), parte}}))
        return;
    // The save's own statement: the rows ordered by validity, the earliest first.
    db::Query timbrados(database);
    timbrados.setSql(QString::fromUtf8(mastersavesql::ControleTimbrado));
    timbrados.paramByName(QStringLiteral("NUMERO_TIMBRADO")).setValue(numero);
    timbrados.paramByName(QStringLiteral("CODIGO_FORNECEDOR")).setValue(fornecedor.value());
    timbrados.paramByName(QStringLiteral("CODIGO_CLIENTE"))
        .setValue(campo("CODIGO_CLIENTE").value());
    timbrados.open();
    if (timbrados.isEmpty())
        refuse(QStringLiteral("Número Timbrado inválido ou não cadastrado! Por favor, verifique!"));
    campo("ID_CONTROLE_TIMBRADO")
        .setValue(timbrados.fieldByName(QStringLiteral("ID_CONTROLE_TIMBRADO")).value());
    campo("DATA_VALIDADE").setValue(timbrados.fieldByName(QStringLiteral("DATA_VALIDADE")).value());
}
