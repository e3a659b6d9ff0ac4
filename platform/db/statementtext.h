#pragma once

// Internal to platform/db: a statement's text as it is sent.

#include "sqlparser.h"

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <memory>

namespace db::detail {

/// The code of the first character of text that cannot reach the server as it is: a NUL (libpq
/// would cut the text there) or half of a UTF-16 pair without the other (UTF-8 has no form for
/// it: it would arrive as "?"); -1 when there is none.
int unsendableCharacter(QStringView text);
/// Such a character as the refusals name it: "nulo (código 0)", "inválido (código 55357)".
QString unsendableCharacterName(int code);

/// A statement's text in UTF-8 as libpq sends it, made once per text (a query keeps it with its
/// parsed SQL until the text changes): whether it holds a character that cannot be sent
/// (unsendableCharacter), whether the session's statement cache keeps it, and the hash its cache
/// entry is found by.
class StatementText
{
public:
    StatementText() = default;
    explicit StatementText(const QString &sql);

    const QByteArray &utf8() const { return m_utf8; }
    /// unsendableCharacter of the text.
    int unsendable() const { return m_unsendable; }
    bool kept() const { return m_kept; }
    std::size_t hash() const { return m_hash; }

private:
    QByteArray m_utf8;
    std::size_t m_hash = 0;
    int m_unsendable = -1;
    bool m_kept = false;
};

/// A statement's parse (parseSql) with its text as sent.
struct ParsedStatement : ParsedSql
{
    StatementText sent;
};

/// The parse of a statement written again and again (an update object's statements, their
/// narrowed forms, a block's), remembered process-wide by its text (sqlparser.cpp): a 200-column
/// modify is read once, not at every row written.
std::shared_ptr<const ParsedStatement> parsedStatement(const QString &text);

/// The same for a query's text, its echoed bind variables named (parsedSql(text, true)): a
/// search that rebuilds its long text, or a list whose blocks are switched at every open, makes
/// its text to send once per distinct text (sqlparser.cpp).
std::shared_ptr<const ParsedStatement> parsedQuery(const QString &text);

} // namespace db::detail
