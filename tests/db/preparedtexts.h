#pragma once

// SQL texts of the module prepared against the template, as the database layer sends them.

#include <invoice/header/context/headersql.h>

#include <vector>

typedef struct pg_conn PGconn;

namespace dbtest {

/// Every statement of every text of a set prepares and names no column twice; the set names each
/// text once.
void expectTextsPrepare(PGconn *conn, const std::vector<header::sql::Text> &texts);

} // namespace dbtest
