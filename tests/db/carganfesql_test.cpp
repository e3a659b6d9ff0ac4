// The SQL texts of the mapping forms' document loader and the advance list both advance pickers
// show, as the database layer sends them, are accepted by the server against the template.
#include "preparedtexts.h"

#include <invoice/header/context/services/tituloadiantamentosql.h>
#include <shell/U_NORVA.h>
#include <xmlimport/carganfesql.h>

#include <tests/support/db_environment.h>

#include <platform/db/database.h>
#include <platform/db/query.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

TEST(CargaNFeSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               xmlimport::carganfesql::allTexts());
}

// The mapping form's list as written, and the header picker's with the mapping form's blocks off.
TEST(CargaNFeSql, theAdvanceListPreparesWithAndWithoutTheMappingFormsBlocks)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    db::Query semBlocos;
    semBlocos.sql().setText(
        QString::fromUtf8(header::tituloadiantamentosql::Q_Titulo_Adiantamento));
    AlternaBlocosSQL(semBlocos, header::tituloadiantamentosql::blocosMapeamento(), false);
    const std::string texto = semBlocos.sql().text().toStdString();
    std::vector<header::sql::Text> textos = header::tituloadiantamentosql::allTexts();
    textos.push_back({"Q_Titulo_Adiantamento sem blocos", texto.c_str()});
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()), textos);
}

} // namespace
