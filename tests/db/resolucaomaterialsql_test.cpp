// The SQL texts of a mapping row's material completion and of the import's unit and warehouse
// checks, as the database layer sends them, are accepted by the server against the template.
#include "preparedtexts.h"

#include <xmlimport/leiturasmotor.h>
#include <xmlimport/resolucaomaterialsql.h>

#include <tests/support/db_environment.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(ResolucaoMaterialSql, everyTextPreparesAgainstTheTemplate)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    dbtest::expectTextsPrepare(database->connection(std::source_location::current()),
                               xmlimport::resolucaomaterialsql::allTexts());
}

// The material's name, its own unit and the unit an item takes: the document's unit when the
// material converts from it and the unit is registered, else the material's own; nothing for a
// material unknown or blocked. Read for one row, and for every row at once as the engine sends it.
TEST(ResolucaoMaterialSql, theMaterialReadGivesTheDocumentsUnitOnlyWhenItConvertsAndIsRegistered)
{
    tests::adminExec(QStringLiteral(
        "DELETE FROM norva_mat.conversao_unidade WHERE codigo_material IN (81, 82, 83);"
        "DELETE FROM norva_mat.material WHERE codigo_material IN (81, 82, 83);"
        "DELETE FROM norva_mat.unidade_medida WHERE codigo_unidade_medida IN ('UN', 'CX', 'cx');"
        "INSERT INTO norva_mat.unidade_medida VALUES ('UN', 'Unidade'), ('CX', 'Caixa');"
        "INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, situacao)"
        "  VALUES (81, 'Parafuso', 'UN', 'D'), (82, 'Porca', 'UN', 'D'),"
        "         (83, 'Arruela', 'UN', 'B');"
        // PC converts but is not registered; 82 converts from nothing
        "INSERT INTO norva_mat.conversao_unidade VALUES (81, 'CX', 12), (81, 'PC', 10),"
        "  (83, 'CX', 5);"));
    std::unique_ptr<db::Database> database = tests::openDatabase();

    struct Caso
    {
        int material;
        const char *unidade;
        const char *linha; // NOME/UNIDADE_MEDIDA_PRINCIPAL/CODIGO_UNIDADE_MEDIDA, or no row
    };
    const Caso casos[] = {
        {81, "CX", "Parafuso/UN/CX"}, // converts, registered
        {81, "PC", "Parafuso/UN/UN"}, // converts, not registered
        {81, "cx", "Parafuso/UN/UN"}, // the unit in another case is another unit
        {81, "KG", "Parafuso/UN/UN"}, // no conversion
        {81, "", "Parafuso/UN/UN"},   // no unit
        {82, "CX", "Porca/UN/UN"},    // another material's conversion does not serve
        {83, "CX", nullptr},          // blocked
        {99, "CX", nullptr},          // unknown
    };
    const auto linha = [](const QString &nome, const QString &principal, const QString &unidade) {
        return (nome + u'/' + principal + u'/' + unidade).toStdString();
    };
    const QString sql = QString::fromUtf8(xmlimport::resolucaomaterialsql::Material);
    QList<db::Binds> valores;
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.material << " " << c.unidade);
        const db::Binds binds{{QStringLiteral("codigo_material"), c.material},
                              {QStringLiteral("unidade"), QString::fromUtf8(c.unidade)}};
        valores << binds;
        const std::optional<QVariantMap> r = database->optionalRow(sql, binds);
        ASSERT_EQ(r.has_value(), c.linha != nullptr);
        if (r) {
            EXPECT_EQ(linha(r->value(QStringLiteral("nome")).toString(),
                            r->value(QStringLiteral("unidade_medida_principal")).toString(),
                            r->value(QStringLiteral("codigo_unidade_medida")).toString()),
                      std::string(c.linha));
        }
    }

    const std::optional<xmlimport::LeiturasMotor::Lote> lote =
        xmlimport::LeiturasMotor::lote(sql, valores);
    ASSERT_TRUE(lote);
    db::Query q(*database);
    q.sql().setText(lote->sql);
    q.setParamValues(lote->valores);
    q.open();
    std::vector<std::string> lidas(std::size(casos));
    for (; !q.eof(); q.next())
        lidas[q.fieldByName(QStringLiteral("POSICAO")).value().toInt() - 1] =
            linha(q.fieldByName(QStringLiteral("NOME")).value().toString(),
                  q.fieldByName(QStringLiteral("UNIDADE_MEDIDA_PRINCIPAL")).value().toString(),
                  q.fieldByName(QStringLiteral("CODIGO_UNIDADE_MEDIDA")).value().toString());
    for (std::size_t i = 0; i < lidas.size(); ++i)
        EXPECT_EQ(lidas[i], std::string(casos[i].linha ? casos[i].linha : ""))
            << casos[i].material << " " << casos[i].unidade;
}

} // namespace
