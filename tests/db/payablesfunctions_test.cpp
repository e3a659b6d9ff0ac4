// The database functions the payable-title screens call: a title's open, updated, settled and paid
// amounts over partial, discounted and reversed payments; the value of an index on a day; the
// distribution of a title rebuilt from its invoice's cost lines or from a distribution table (in
// proportion, the cent rest on the last row, nothing committed); and the small lookups.
#include "chamadas.h"

#include <tests/support/db_environment.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/transaction.h>

#include <QString>
#include <QVariant>

#include <memory>
#include <string>

namespace {

// Index 2 (dollar) has rates from 01/03 and from 10/03 (afternoon). Title 1 (100.00 in reais, due
// 10/03, fine 2.00, daily charge 0.50) is paid 30.00 on 05/03 at 10:00, 20.00 with a 5.00
// discount on 08/03 and 10.00 with 1.00 of interest on 09/03; that last payment is reversed on
// 11/03. Title 2 (50.00) was paid 60.00. Title 3 (1,000.00 dollars) was paid 550.00 reais at 5.50
// and 200.00 dollars (by compensation).
const char *const kFixture = R"SQL(
DELETE FROM norva.config_norva; DELETE FROM norva_fin.cotacao; DELETE FROM norva_fin.indice WHERE codigo_indice <> 1;
DELETE FROM norva_fin.titulo_pagar; DELETE FROM norva_fin.pagamento_titulo; DELETE FROM norva_fin.pagamento_fatura;
DELETE FROM norva_fin.estorno_pagamento; DELETE FROM norva_fin.estorno_pagamento_titulo;
DELETE FROM norva_fin.custo_titulo_pagar; DELETE FROM norva_mat.nota_entrada_custo;
DELETE FROM norva_ger.tabela_rateio_item; DELETE FROM norva.chamada_pacote; DELETE FROM norva.falha_pacote;
INSERT INTO norva.config_norva (moeda_nacional, plano_contas_unificado) VALUES (1, 0);
INSERT INTO norva_fin.indice (codigo_indice, descricao, cifra) VALUES (2, 'DÓLAR', 'US$');
INSERT INTO norva_fin.cotacao (codigo_indice, data, valor)
VALUES (2, '2026-03-01', 5.0), (2, '2026-03-10 15:00', 5.5);
INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, valor, codigo_indice, data_vencimento, multa, mora_diaria)
VALUES (1, 100.00, 1, '2026-03-10', 2.00, 0.50), (2, 50.00, 1, '2026-03-10', 2.00, 0.50),
       (3, 1000.00, 2, '2026-03-10', 0, 0), (4, 0.05, 1, '2026-03-10', 0, 0);
INSERT INTO norva_fin.pagamento_titulo (sequencial_pagamento_titulo, sequencial_titulo_pagar, data, valor_bruto,
       juros, desconto, valor_liquido, moeda_pagamento, valor_cotacao)
VALUES (1, 1, '2026-03-05 10:00', 30.00, NULL, NULL, 30.00, NULL, NULL),
       (2, 1, '2026-03-08', 25.00, NULL, 5.00, 20.00, NULL, NULL),
       (3, 1, '2026-03-09', 9.00, 1.00, NULL, 10.00, NULL, NULL),
       (4, 2, '2026-03-06', 60.00, NULL, NULL, 60.00, NULL, NULL),
       (5, 3, '2026-03-11', 550.00, NULL, NULL, 550.00, 1, 5.5);
INSERT INTO norva_fin.pagamento_fatura (id_pagamento_fatura, sequencial_titulo_pagar, data, valor_bruto, valor_liquido)
VALUES (1, 3, '2026-03-12', 200.00, 200.00);
INSERT INTO norva_fin.estorno_pagamento (id_estorno_pagamento, data) VALUES (1, '2026-03-11 09:00');
INSERT INTO norva_fin.estorno_pagamento_titulo (id_estorno_pagamento, sequencial_pagamento_titulo) VALUES (1, 3);
)SQL";

class PayablesFunctionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tests::adminExec(QString::fromUtf8(kFixture));
        database = tests::openDatabase();
    }
    void TearDown() override { database.reset(); }

    // A value as text with the given decimals ("NULL" for none), so cases compare exactly.
    QString amount(const QString &expression, const QVariant &data = {}, int decimals = 2)
    {
        return database
            ->value(QStringLiteral("SELECT coalesce(CAST(round(%1, %2) AS varchar), 'NULL')")
                        .arg(expression)
                        .arg(decimals),
                    db::Binds{{QStringLiteral("DATA"), data}})
            .toString();
    }
    QString text(const QString &sql, const db::Binds &binds = {})
    {
        return database->value(sql, binds).toString();
    }
    QString failure(const QString &sql)
    {
        try {
            (void)database->exec(sql);
        } catch (const db::Error &e) {
            return e.message();
        }
        return {};
    }

    std::unique_ptr<db::Database> database;
};

const QString kDia = QStringLiteral("CAST(:DATA AS TIMESTAMP(0))");

// ---------------------------------------------------------------------------------------------
// Amounts
// ---------------------------------------------------------------------------------------------

// A payment counts from its day on (whatever its time), settles what it paid less its increases
// plus its discounts, and stops counting from the day of its reversal.
TEST_F(PayablesFunctionsTest, openAmountIsTheValueLessWhatThePaymentsSettledByThatDay)
{
    struct Caso
    {
        const char *data;
        const char *aberto;
    };
    const Caso casos[] = {
        {"2026-03-04", "100.00"},         // before any payment
        {"2026-03-05", "70.00"},          // the payment at 10:00 counts for its day
        {"2026-03-08", "45.00"},          // 20.00 paid with 5.00 off settles 25.00
        {"2026-03-09", "36.00"},          // 10.00 paid with 1.00 of interest settles 9.00
        {"2026-03-11", "45.00"},          // reversed that day (at 09:00)
        {"2026-03-10 23:59:59", "36.00"}, // not yet reversed
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(amount(QStringLiteral("pkg_titulo_pagar.valor_aberto(1, %1)").arg(kDia),
                         QString::fromUtf8(c.data)),
                  QString::fromUtf8(c.aberto));
    }
    // no date: every payment and every reversal
    EXPECT_EQ(amount(QStringLiteral("pkg_titulo_pagar.valor_aberto(1, NULL)")),
              QStringLiteral("45.00"));
    // paid beyond its value, never below 0; an unknown title has no amount
    EXPECT_EQ(amount(QStringLiteral("pkg_titulo_pagar.valor_aberto(2, %1)").arg(kDia),
                     QStringLiteral("2026-03-20")),
              QStringLiteral("0.00"));
    EXPECT_EQ(amount(QStringLiteral("pkg_titulo_pagar.valor_aberto(99, %1)").arg(kDia),
                     QStringLiteral("2026-03-20")),
              QStringLiteral("NULL"));
}

// Past the due date the fine comes once and the daily charge once per whole day late.
TEST_F(PayablesFunctionsTest, updatedAmountAddsTheFineAndOneDailyChargePerDayLate)
{
    struct Caso
    {
        int titulo;
        const char *data;
        const char *atualizado;
    };
    const Caso casos[] = {
        {1, "2026-03-09", "36.00"},       // before the due date: the open amount
        {1, "2026-03-10 18:00", "36.00"}, // on the due date, whatever the hour
        {1, "2026-03-11", "47.50"},       // one day late: 45.00 + 2.00 + 0.50
        {1, "2026-03-20", "52.00"},       // ten days late: 45.00 + 2.00 + 5.00
        {2, "2026-03-20", "0.00"},        // nothing open owes no charges
        {99, "2026-03-20", "NULL"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(
            amount(
                QStringLiteral("pkg_titulo_pagar.valor_atualizado(%1, %2)").arg(c.titulo).arg(kDia),
                QString::fromUtf8(c.data)),
            QString::fromUtf8(c.atualizado));
    }
}

// A payment in another currency is converted at its own rate (its quote, else the index on its
// day); compensations count in the title's index.
TEST_F(PayablesFunctionsTest, settledAndPaidAmountsInTheIndexAskedFor)
{
    struct Caso
    {
        const char *expressao;
        const char *valor;
    };
    const Caso casos[] = {
        // 550.00 reais at 5.50 is 100.00 dollars; the compensation of 200.00 comes a day later
        {"pkg_titulo_pagar.valor_liquidado(3, CAST('2026-03-11' AS TIMESTAMP(0)), 2)", "100.00"},
        {"pkg_titulo_pagar.valor_liquidado(3, CAST('2026-03-12' AS TIMESTAMP(0)), 2)", "300.00"},
        // in reais: 550.00 plus 200.00 dollars at the rate of 12/03 (5.50)
        {"pkg_titulo_pagar.valor_liquidado(3, CAST('2026-03-12' AS TIMESTAMP(0)), 1)", "1650.00"},
        {"pkg_titulo_pagar.valor_aberto(3, CAST('2026-03-12' AS TIMESTAMP(0)))", "700.00"},
        {"pkg_titulo_pagar.valor_liquidado(1, CAST('2026-03-10' AS TIMESTAMP(0)), 1)", "64.00"},
        // paid: what went out, interest in and discounts out, reversals left out
        {"pkg_titulo_pagar.valor_pago(1)", "50.00"},
        {"pkg_titulo_pagar.valor_pago(3)", "300.00"},
        {"pkg_titulo_pagar.valor_pago(4)", "0.00"},
        {"pkg_titulo_pagar.valor_pago(99)", "NULL"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.expressao);
        EXPECT_EQ(amount(QString::fromUtf8(c.expressao)), QString::fromUtf8(c.valor));
    }
}

// The latest rate dated on or before the day asked for, the time of day not looked at; the
// national currency is 1.
TEST_F(PayablesFunctionsTest, indexValueIsTheLatestRateOnOrBeforeTheDay)
{
    struct Caso
    {
        const char *indice;
        const char *data;
        const char *valor;
    };
    const Caso casos[] = {
        {"2", "2026-02-28", "NULL"},   // no rate that early
        {"2", "2026-03-01", "5.0000"}, // the rate's own day
        {"2", "2026-03-09 23:00", "5.0000"},
        {"2", "2026-03-10", "5.5000"}, // a rate of that day counts from its start
        {"2", "2027-01-01", "5.5000"},
        {"1", "2026-02-28", "1.0000"}, // the configuration's national currency
        {"NULL", "2026-02-28", "1.0000"},
        {"7", "2026-03-10", "NULL"}, // an index without rates
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.indice) + " " + c.data);
        EXPECT_EQ(amount(QStringLiteral("norva_fin.valor_indice(%1, %2)")
                             .arg(QString::fromUtf8(c.indice), kDia),
                         QString::fromUtf8(c.data), 4),
                  QString::fromUtf8(c.valor));
    }
}

TEST_F(PayablesFunctionsTest, receivableOpenAmountCountsReceiptsUpToTheMomentUntilReversed)
{
    tests::adminExec(QStringLiteral(
        "DELETE FROM norva_fin.recebimento_titulo; DELETE FROM norva_fin.titulo_receber;"
        "INSERT INTO norva_fin.titulo_receber (sequencial_titulo_receber, valor) VALUES (1, 80);"
        "INSERT INTO norva_fin.recebimento_titulo (sequencial_recebimento_titulo,"
        "  sequencial_titulo_receber, data, valor_liquido, desconto, data_estorno) VALUES"
        "  (1, 1, '2026-03-05 10:00', 30, 0, NULL), (2, 1, '2026-03-06 10:00', 18, 2,"
        "   '2026-03-07 08:00')"));
    struct Caso
    {
        const char *data;
        const char *aberto;
    };
    const Caso casos[] = {
        {"2026-03-05 09:59", "80.00"},
        {"2026-03-05 10:00", "50.00"},
        {"2026-03-06 12:00", "30.00"},
        {"2026-03-07 08:00", "50.00"}, // reversed at that moment
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(amount(QStringLiteral("pkg_titulo_receber.valor_aberto(1, %1)").arg(kDia),
                         QString::fromUtf8(c.data)),
                  QString::fromUtf8(c.aberto));
    }
}

// A login without rows of its own sees every company; with rows, only those (the view and the
// function agree).
TEST_F(PayablesFunctionsTest, permittedCompaniesFollowTheUsersRows)
{
    const QString usuario = text(QStringLiteral("SELECT upper(session_user)"));
    tests::adminExec(QStringLiteral(
        "DELETE FROM norva.empresa_usuario; DELETE FROM norva_fis.empresa WHERE codigo_empresa"
        " IN (91, 92, 93); INSERT INTO norva_fis.empresa (codigo_empresa) VALUES (91), (92), (93);"
        "INSERT INTO norva.empresa_usuario (usuario, codigo_empresa) VALUES ('OUTRO', 91)"));
    const QString permitidas =
        QStringLiteral("SELECT string_agg(CAST(e.codigo_empresa AS varchar) || '=' ||"
                       " CAST(norva.permissao_empresa(e.codigo_empresa) AS varchar), ' ' ORDER BY "
                       "e.codigo_empresa)"
                       " FROM norva.empresas_permitidas e WHERE e.codigo_empresa > 90");
    EXPECT_EQ(text(permitidas), QStringLiteral("91=1 92=1 93=1"));
    tests::adminExec(QStringLiteral("INSERT INTO norva.empresa_usuario (usuario, codigo_empresa)"
                                    " VALUES ('%1', 92), ('%1', 93)")
                         .arg(usuario));
    EXPECT_EQ(text(permitidas), QStringLiteral("92=1 93=1"));
    EXPECT_EQ(text(QStringLiteral("SELECT norva.permissao_empresa(91)")), QStringLiteral("0"));
    tests::adminExec(QStringLiteral("DELETE FROM norva.empresa_usuario"));
}

// ---------------------------------------------------------------------------------------------
// Distribution
// ---------------------------------------------------------------------------------------------

const QString kLinhas = QStringLiteral(
    "SELECT coalesce(string_agg(concat_ws('/', codigo_empenho, codigo_objeto_custo, valor, origem),"
    " ' ' ORDER BY id_custo_titulo_pagar), '-') FROM norva_fin.custo_titulo_pagar"
    " WHERE sequencial_titulo_pagar = 1");

// The rows are rebuilt in the caller's transaction only: another session still sees the old
// ones, and a rollback of the caller gives them back.
TEST_F(PayablesFunctionsTest, invoiceDistributionIsRebuiltInProportionWithTheCentRestOnTheLastRow)
{
    struct Caso
    {
        const char *valor;
        const char *linhas; // (commitment, cost object, value) of the invoice's cost lines
        const char *esperado;
    };
    const Caso casos[] = {
        {"100.00", "(10, 5, 1.00), (11, NULL, 1.00), (12, 6, 1.00)",
         "10/5/33.33/A 11/33.33/A 12/6/33.34/A"},
        {"0.05", "(10, 5, 1.00), (11, NULL, 1.00), (12, 6, 1.00)",
         "10/5/0.02/A 11/0.02/A 12/6/0.01/A"},
        // lines of no value are left out; shares follow the lines' values
        {"1000.00", "(10, NULL, 250.00), (11, NULL, 0), (12, NULL, 750.00)",
         "10/250.00/A 12/750.00/A"},
        {"99.99", "(10, NULL, 2.00), (11, NULL, 1.00)", "10/66.66/A 11/33.33/A"},
        // an invoice without cost lines leaves the title without rows
        {"100.00", nullptr, "-"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.esperado);
        tests::adminExec(
            QStringLiteral(
                "UPDATE norva_fin.titulo_pagar SET valor = %1 WHERE sequencial_titulo_pagar = 1;"
                "DELETE FROM norva_mat.nota_entrada_custo; DELETE FROM norva.chamada_pacote;"
                "DELETE FROM norva_fin.custo_titulo_pagar;"
                "INSERT INTO norva_fin.custo_titulo_pagar (id_custo_titulo_pagar,"
                "  sequencial_titulo_pagar, codigo_empenho, valor) VALUES (1, 1, 90, %1)")
                .arg(QString::fromUtf8(c.valor)));
        if (c.linhas)
            tests::adminExec(
                QStringLiteral("INSERT INTO norva_mat.nota_entrada_custo (id_nota_entrada_custo,"
                               " sequencial_nota_entrada, codigo_empenho, codigo_objeto_custo,"
                               " valor) SELECT row_number() OVER (), 7, e, CAST(o AS numeric), v "
                               "FROM (VALUES %1)"
                               " l(e, o, v)")
                    .arg(QString::fromUtf8(c.linhas)));
        {
            db::Transaction t(*database);
            const QVariant txid = database->value(QStringLiteral("SELECT txid_current()"));
            (void)database->exec(QStringLiteral(
                "CALL pkg_nota_entrada_custo.gera_custo_titulo_pagar(7, 1, '2026-03-10')"));
            EXPECT_EQ(text(kLinhas), QString::fromUtf8(c.esperado));
            tests::expectLoggedCall(*database, "pkg_nota_entrada_custo.gera_custo_titulo_pagar",
                                    "7, 1, 10/03/2026", txid);
            EXPECT_EQ(tests::valueInOtherSession(kLinhas).toString(),
                      QStringLiteral("90/%1").arg(QString::fromUtf8(c.valor)));
            t.rollback();
        }
        EXPECT_EQ(text(kLinhas), QStringLiteral("90/%1").arg(QString::fromUtf8(c.valor)));
    }
}

TEST_F(PayablesFunctionsTest, tableDistributionSharesTheValueByPercentage)
{
    struct Caso
    {
        const char *itens; // (commitment, cost object, percentage)
        const char *esperado;
    };
    const Caso casos[] = {
        {"(20, NULL, 30), (21, 3, 70)", "20/30.00/T 21/3/70.00/T"},
        // percentages not adding up to 100 still share the whole value
        {"(20, NULL, 1), (21, NULL, 1), (22, NULL, 1)", "20/33.33/T 21/33.33/T 22/33.34/T"},
        {"(20, NULL, 12.5), (21, NULL, 0), (22, NULL, 37.5)", "20/25.00/T 22/75.00/T"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.esperado);
        tests::adminExec(
            QStringLiteral(
                "DELETE FROM norva_ger.tabela_rateio_item;"
                "DELETE FROM norva_fin.custo_titulo_pagar;"
                "INSERT INTO norva_fin.custo_titulo_pagar (id_custo_titulo_pagar,"
                "  sequencial_titulo_pagar, codigo_empenho, valor) VALUES (1, 1, 90, 100);"
                "INSERT INTO norva_ger.tabela_rateio_item (id_tabela_rateio_item,"
                " id_tabela_rateio, codigo_empenho, codigo_objeto_custo, percentual)"
                " SELECT row_number() OVER (), 4, e, CAST(o AS numeric), p FROM (VALUES %1) l(e, "
                "o, p)")
                .arg(QString::fromUtf8(c.itens)));
        {
            db::Transaction t(*database);
            (void)database->exec(
                QStringLiteral("CALL pkg_tabela_rateio_item.incluir_custo_titulo_pagar(4, 1)"));
            EXPECT_EQ(text(kLinhas), QString::fromUtf8(c.esperado));
            EXPECT_EQ(tests::valueInOtherSession(kLinhas).toString(), QStringLiteral("90/100.00"));
            t.rollback();
        }
        EXPECT_EQ(text(kLinhas), QStringLiteral("90/100.00"));
    }
}

// A refused call changes nothing: the title keeps its rows.
TEST_F(PayablesFunctionsTest, distributionRefusesAnUnknownTitleOrAnEmptyTable)
{
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_fin.custo_titulo_pagar (id_custo_titulo_pagar, sequencial_titulo_pagar,"
        "  codigo_empenho, valor) VALUES (1, 1, 90, 100);"
        "INSERT INTO norva_ger.tabela_rateio_item (id_tabela_rateio_item, id_tabela_rateio,"
        "  codigo_empenho, percentual) VALUES (1, 4, 20, 100), (2, 5, 20, 0)"));
    struct Caso
    {
        const char *chamada;
        const char *mensagem;
    };
    const Caso casos[] = {
        {"CALL pkg_nota_entrada_custo.gera_custo_titulo_pagar(7, 99)",
         "Título a pagar 99 não encontrado."},
        {"CALL pkg_tabela_rateio_item.incluir_custo_titulo_pagar(4, 99)",
         "Título a pagar 99 não encontrado."},
        {"CALL pkg_tabela_rateio_item.incluir_custo_titulo_pagar(5, 1)",
         "Tabela de rateio 5 não encontrada ou sem itens."},
        {"CALL pkg_tabela_rateio_item.incluir_custo_titulo_pagar(6, 1)",
         "Tabela de rateio 6 não encontrada ou sem itens."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.chamada);
        EXPECT_TRUE(failure(QString::fromUtf8(c.chamada)).contains(QString::fromUtf8(c.mensagem)));
        EXPECT_EQ(text(kLinhas), QStringLiteral("90/100.00"));
    }
}

// The failure switch of the tests reaches the regeneration, as the save that calls it relies on.
TEST_F(PayablesFunctionsTest, failureSwitchStopsTheRegeneration)
{
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva.falha_pacote (rotina, mensagem) VALUES "
        "('pkg_nota_entrada_custo.gera_custo_titulo_pagar', 'Rateio indisponível');"
        "INSERT INTO norva_mat.nota_entrada_custo (id_nota_entrada_custo, sequencial_nota_entrada,"
        "  codigo_empenho, valor) VALUES (1, 7, 10, 1)"));
    EXPECT_TRUE(failure(QStringLiteral("CALL pkg_nota_entrada_custo.gera_custo_titulo_pagar(7, 1)"))
                    .contains(QStringLiteral("Rateio indisponível")));
    EXPECT_EQ(text(kLinhas), QStringLiteral("-"));
}

// ---------------------------------------------------------------------------------------------
// Lookups
// ---------------------------------------------------------------------------------------------

TEST_F(PayablesFunctionsTest, lookupsOfTheTitleScreens)
{
    tests::adminExec(QStringLiteral(
        "DELETE FROM norva_mat.ordem_compra_entregue; DELETE FROM norva_ger.empenho_conta;"
        "DELETE FROM norva_fis.conta_contabil; DELETE FROM norva_fis.filial;"
        "DELETE FROM norva_fin.ocorrencia_pagar_usuario; DELETE FROM norva_fin.ocorrencia_pagar;"
        "DELETE FROM norva_mat.fornecedor WHERE codigo_fornecedor IN (801, 802);"
        "DELETE FROM norva_fin.cliente WHERE codigo_cliente = 801;"
        "INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, situacao) VALUES"
        "  (801, 'PECUÁRIA BOA VISTA LTDA', 'A'), (802, 'FORNECEDOR INATIVO', 'I');"
        "INSERT INTO norva_fin.cliente (codigo_cliente, razao_social) VALUES (801, 'MERCADO');"
        "UPDATE norva_fin.titulo_pagar SET codigo_fornecedor = 801 WHERE sequencial_titulo_pagar = "
        "1;"
        "UPDATE norva_fin.titulo_pagar SET codigo_cliente = 801 WHERE sequencial_titulo_pagar = 2;"
        "UPDATE norva_fin.titulo_pagar SET numero_titulo = '12/1' WHERE sequencial_titulo_pagar = "
        "3;"
        "INSERT INTO norva_mat.ordem_compra_entregue (sequencial_nota_entrada, ano_ordem_compra,"
        "  numero_ordem_compra) VALUES (7, 2026, 15), (7, 2025, 90), (7, 2026, 15), (7, 2026, 3);"
        "INSERT INTO norva_ger.empenho_conta (codigo_empenho, codigo_empresa, codigo_objeto_custo,"
        "  codigo_conta_contabil) VALUES (40, 1, NULL, 400), (40, 1, 5, 405), (40, 2, NULL, 420);"
        "INSERT INTO norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta) VALUES"
        "  (3101, 1, 31), (3102, 2, 31), (3201, 1, 32);"
        "INSERT INTO norva_fis.filial (codigo_empresa, codigo_empresa_filial) VALUES (1, 3);"
        "INSERT INTO norva_fin.ocorrencia_pagar (id_ocorrencia_pagar, descricao) VALUES"
        "  (1, 'LIVRE'), (2, 'DO USUÁRIO'), (3, 'DE OUTRO')"));
    // type 1 lists no users, 2 lists this one, 3 only another; 4 does not exist
    const QString usuario = text(QStringLiteral("SELECT upper(session_user)"));
    tests::adminExec(QStringLiteral("INSERT INTO norva_fin.ocorrencia_pagar_usuario "
                                    "(id_ocorrencia_pagar, usuario) VALUES (2, '%1'), (3, 'OUTRO')")
                         .arg(usuario));
    struct Caso
    {
        const char *expressao;
        const char *valor;
    };
    const Caso casos[] = {
        {"norva_fin.descricao_titulo(1)", "PECUÁRIA BOA VISTA LTDA"},
        {"norva_fin.descricao_titulo(2)", "MERCADO"},
        {"norva_fin.descricao_titulo(3)", "TÍTULO 12/1"},
        {"norva_fin.descricao_titulo(99)", "NULL"},
        {"norva_mat.situacao_fornecedor(801)", "A"},
        {"norva_mat.situacao_fornecedor(802)", "I"},
        {"norva_mat.situacao_fornecedor(899)", "NULL"},
        {"pkg_ordem_compra_entregue.concatena_ordem_compra(7)", "90/2025, 3/2026, 15/2026"},
        {"pkg_ordem_compra_entregue.concatena_ordem_compra(8)", "NULL"},
        // classic mode: the cost object's row, else the company's row without one
        {"norva_fin.procura_conta_empenho(40, 1, 5)", "405"},
        {"norva_fin.procura_conta_empenho(40, 1, 6)", "400"},
        {"norva_fin.procura_conta_empenho(40, 2, 5)", "420"},
        {"norva_fin.procura_conta_empenho(41, 1, 5)", "NULL"},
        {"pkg_ocorrencia_pagar.permissao_usuario(1)", "1"},
        {"pkg_ocorrencia_pagar.permissao_usuario(2)", "1"},
        {"pkg_ocorrencia_pagar.permissao_usuario(3)", "0"},
        {"pkg_ocorrencia_pagar.permissao_usuario(4)", "0"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.expressao);
        EXPECT_EQ(text(QStringLiteral("SELECT coalesce(CAST(%1 AS varchar), 'NULL')")
                           .arg(QString::fromUtf8(c.expressao))),
                  QString::fromUtf8(c.valor));
    }
    // unified chart of accounts: the commitment is the account number, of the company or of the
    // company it is a branch of
    tests::adminExec(QStringLiteral("UPDATE norva.config_norva SET plano_contas_unificado = 1"));
    const Caso unificado[] = {
        {"norva_fin.procura_conta_empenho(31, 2, NULL)", "3102"},
        {"norva_fin.procura_conta_empenho(31, 3, NULL)", "3101"},
        {"norva_fin.procura_conta_empenho(32, 2, NULL)", "NULL"},
        {"norva_fin.procura_conta_empenho(40, 1, 5)", "NULL"},
    };
    for (const auto &c : unificado) {
        SCOPED_TRACE(c.expressao);
        EXPECT_EQ(text(QStringLiteral("SELECT coalesce(CAST(%1 AS varchar), 'NULL')")
                           .arg(QString::fromUtf8(c.expressao))),
                  QString::fromUtf8(c.valor));
    }
}

// The commitment of a delivered order for the title made of it: the order's, none for an order
// without one or unknown; each call logged in the caller's transaction.
TEST_F(PayablesFunctionsTest, orderCommitmentIsTheOrdersOwnAndEachCallIsLogged)
{
    tests::adminExec(QStringLiteral(
        "DELETE FROM norva_mat.ordem_compra WHERE numero_ordem_compra IN (6340, 6341);"
        "INSERT INTO norva_mat.ordem_compra (ano_ordem_compra, numero_ordem_compra,"
        "  codigo_empenho) VALUES (2026, 6340, 63), (2026, 6341, NULL), (2025, 6340, 64)"));
    const struct
    {
        const char *numero, *ano, *empenho, *argumentos;
    } casos[] = {
        {"6340", "2026", "63", "6340, 2026"},
        {"6340", "2025", "64", "6340, 2025"},
        {"6341", "2026", "NULL", "6341, 2026"},
        {"6399", "2026", "NULL", "6399, 2026"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.argumentos);
        tests::adminExec(QStringLiteral("DELETE FROM norva.chamada_pacote"));
        db::Transaction t(*database);
        const QVariant txid = database->value(QStringLiteral("SELECT txid_current()"));
        EXPECT_EQ(text(QStringLiteral("SELECT coalesce(CAST(norva_mat.f_empenho_solicitacao(%1, "
                                      "%2) AS varchar), 'NULL')")
                           .arg(QString::fromLatin1(c.numero), QString::fromLatin1(c.ano))),
                  QString::fromLatin1(c.empenho));
        tests::expectLoggedCall(*database, "norva_mat.f_empenho_solicitacao", c.argumentos, txid);
        t.rollback();
    }
}

} // namespace
