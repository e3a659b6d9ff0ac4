// The SQL texts of the unified import save, its item rows, payables, learned mappings and the
// mapping form's save routines, as the database layer sends them, are accepted by the server
// against the template.
#include "preparedtexts.h"

#include <xmlimport/aprendizadoimportacaosql.h>
#include <xmlimport/gravacaosql.h>
#include <xmlimport/itensimportacaosql.h>
#include <xmlimport/paineissql.h>
#include <xmlimport/rotinasv3novosql.h>
#include <xmlimport/titulosimportacaosql.h>

#include <tests/support/db_environment.h>

#include <platform/db/database.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

/// One set of texts: its name in the test's name and its list.
struct Textos
{
    const char *name;
    const std::vector<header::sql::Text> &(*allTexts)();
};

const Textos kTextos[] = {
    {"GravacaoSql", &xmlimport::gravacaosql::allTexts},
    {"TitulosImportacaoSql", &xmlimport::titulosimportacaosql::allTexts},
    {"AprendizadoImportacaoSql", &xmlimport::aprendizadoimportacaosql::allTexts},
    {"RotinasV3NovoSql", &xmlimport::rotinasv3novosql::allTexts},
    {"PaineisSql", &xmlimport::paineissql::allTexts},
    {"ItensImportacaoSql", &xmlimport::itensimportacaosql::allTexts},
};

class TextosSql : public testing::TestWithParam<Textos>
{
};

TEST_P(TextosSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               GetParam().allTexts());
}

INSTANTIATE_TEST_SUITE_P(Importacao, TextosSql, testing::ValuesIn(kTextos),
                         [](const testing::TestParamInfo<Textos> &info) {
                             return std::string(info.param.name);
                         });

} // namespace
