// The configuration columns the header editor reads through LeConfiguracao, under the names it
// uses, keep their kind: dates come back as dates, switches as numbers.
#include <shell/U_NORVA.h>

#include <tests/support/db_environment.h>

#include <platform/db/database.h>

#include <QDateTime>
#include <QVariant>

#include <memory>

namespace {

// Stores one configuration row with known switches and dates, then reads its columns one at a time
// through LeConfiguracao and compares type and value.
TEST(ConfiguracaoTest, headerColumnsReadWithTheirKind)
{
    tests::adminExec(QStringLiteral(
        "DELETE FROM norva.config_norva;"
        "INSERT INTO norva.config_norva (gerar_item_entrada, visualiza_numero_complemento,"
        "  documento_nota_entrada, utiliza_objeto_custo_entrada, data_sistema_custo_ne,"
        "  plano_contas_unificado, inicio_imposto_entrada_auto, aprovacao_pagamento,"
        "  utiliza_fechamento_fin_frete, valida_situacao_ne_fechamento)"
        " VALUES (1, 1, 0, 1, '2026-03-01 00:00:00', 1, '2026-01-15 00:00:00', 0, 1, 1)"));
    // LeConfiguracao takes no connection argument; this variable keeps the session open until the
    // test ends.
    const auto database = tests::openDatabase();
    struct Caso
    {
        const char *coluna;
        QVariant esperado;
    };
    // The names mix upper and lower case, so the lookup must not depend on it. Switches are
    // expected as 1.0 and 0.0 because numbers arrive as doubles.
    const Caso casos[] = {
        {"GERAR_ITEM_ENTRADA", 1.0},
        {"VISUALIZA_NUMERO_COMPLEMENTO", 1.0},
        {"Documento_Nota_Entrada", 0.0},
        {"Utiliza_Objeto_Custo_Entrada", 1.0},
        {"Data_Sistema_Custo_NE", QDateTime(QDate(2026, 3, 1), QTime(0, 0))},
        {"plano_contas_unificado", 1.0},
        {"INICIO_IMPOSTO_ENTRADA_AUTO", QDateTime(QDate(2026, 1, 15), QTime(0, 0))},
        {"aprovacao_pagamento", 0.0},
        {"utiliza_fechamento_fin_frete", 1.0},
        {"valida_situacao_ne_fechamento", 1.0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.coluna);
        const QVariant v = LeConfiguracao(QString::fromUtf8(c.coluna));
        // Checked apart from the value, since QVariant can call an integer 1 and a double 1.0
        // equal.
        EXPECT_EQ(v.metaType(), c.esperado.metaType());
        EXPECT_EQ(v, c.esperado);
    }
}

} // namespace
