#pragma once

// The stand-ins' call log as the tests of tests/db read it.
#include <platform/db/database.h>

#include <QString>
#include <QVariant>

#include <gtest/gtest.h>

namespace tests {

/// The log holds exactly the call of rotina with argumentos (NULL read as "") in the transaction
/// txid of the calling session.
inline void expectLoggedCall(db::Database &database, const char *rotina, const char *argumentos,
                             const QVariant &txid)
{
    EXPECT_EQ(database.value(QStringLiteral("SELECT count(*) FROM norva.chamada_pacote")).toInt(),
              1);
    const auto log = database.optionalRow(
        QStringLiteral("SELECT rotina, coalesce(argumentos, '') argumentos, transacao FROM "
                       "norva.chamada_pacote"));
    ASSERT_TRUE(log.has_value());
    EXPECT_EQ(log->value(QStringLiteral("rotina")).toString(), QString::fromUtf8(rotina));
    EXPECT_EQ(log->value(QStringLiteral("argumentos")).toString(), QString::fromUtf8(argumentos));
    EXPECT_EQ(log->value(QStringLiteral("transacao")).toLongLong(), txid.toLongLong());
}

} // namespace tests
