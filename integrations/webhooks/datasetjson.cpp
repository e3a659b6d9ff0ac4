/*
 * Builds JSON from the dataset in three steps: rowsToJson moves the cursor, rowToJson turns the
 * row under it into an object, and fieldToJson picks the value by the field's kind. The same
 * options pass down unchanged, so booleans look alike in each row.
 */
#include "datasetjson.h"

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <shell/error.h>

namespace webhooks {

net::JsonValue fieldToJson(const db::Field &field, const DataSetJsonOptions &options)
{
    switch (field.kind()) {
    case db::FieldKind::String:
    case db::FieldKind::Memo:
        return field.isNull() ? QString() : field.asString();
    case db::FieldKind::Integer:
        return field.isNull() ? qint64(0) : field.asLargeInt();
    case db::FieldKind::Float:
        return field.isNull() ? 0.0 : field.asFloat();
    case db::FieldKind::DateTime:
        if (field.isNull())
            return nullptr;
        return field.asDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    case db::FieldKind::Boolean:
        if (options.booleanAsNumber)
            return qint64(field.asBoolean() ? 1 : 0);
        return field.asBoolean();
    case db::FieldKind::Blob: {
        net::JsonArray bytes;
        // Plain char may be signed; without the cast a byte 0xFF would be written as -1 instead of
        // 255.
        for (char c : field.asBytes())
            bytes.append(qint64(static_cast<unsigned char>(c)));
        return bytes;
    }
    }
    throw shell::Error(QStringLiteral("Cannot find type for field \"%1\"").arg(field.fieldName()));
}

net::JsonObject rowToJson(const db::Query &query, const DataSetJsonOptions &options)
{
    net::JsonObject row;
    for (const db::Field *field : query.fields())
        row.add(field->fieldName().toLower(), fieldToJson(*field, options));
    return row;
}

net::JsonArray rowsToJson(db::Query &query, const DataSetJsonOptions &options)
{
    net::JsonArray rows;
    // Rewinding first makes the result independent of where the cursor stood; an empty dataset
    // gives an empty array.
    for (query.first(); !query.eof(); query.next())
        rows.append(rowToJson(query, options));
    return rows;
}

} // namespace webhooks
