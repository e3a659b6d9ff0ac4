#pragma once

// Internal to platform/db: a statement's text as it is sent.

#include <QByteArray>
#include <QString>

#include <cstddef>

namespace db::detail {

/// A statement's text in UTF-8 as libpq sends it, made once per text (a query keeps it with its
/// parsed SQL until the text changes): whether it holds a NUL (which libpq would cut at), whether
/// the session's statement cache keeps it, and the hash its cache entry is found by.
class StatementText
{
public:
    StatementText() = default;
    explicit StatementText(const QString &sql);

    const QByteArray &utf8() const { return m_utf8; }
    bool hasNul() const { return m_hasNul; }
    bool kept() const { return m_kept; }
    std::size_t hash() const { return m_hash; }

private:
    QByteArray m_utf8;
    std::size_t m_hash = 0;
    bool m_hasNul = false;
    bool m_kept = false;
};

} // namespace db::detail
