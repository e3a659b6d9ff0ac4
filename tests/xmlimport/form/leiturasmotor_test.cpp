// The mapping engine's reads: inside a run each statement and values reaches the database once;
// values that differ only in type or in where they split are different reads; outside a run
// every read goes to the database.
#include <xmlimport/leiturasmotor.h>

#include <tests/support/db_environment.h>
#include <tests/support/db_statementtrace.h>

#include <platform/db/error.h>
#include <platform/db/query.h>

#include <QDate>
#include <QSet>

#include <gtest/gtest.h>

namespace formtest {
namespace {

db::Binds k(const char *chave)
{
    return db::Binds{{QStringLiteral("k"), QString::fromLatin1(chave)}};
}

db::Binds d(int divisor)
{
    return db::Binds{{QStringLiteral("d"), divisor}};
}

/// A table of keys (k) and values read by tabela, and a division (conta) that 0 divides by
/// zero, on a database of their own; the message the division by zero gives read alone.
struct Lidas
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    db::Query tabela{*database}, conta{*database};
    xmlimport::LeiturasMotor leituras;
    QString divisaoPorZero;

    Lidas()
    {
        database->exec(QStringLiteral("CREATE TEMP TABLE lidas_t (k varchar, v integer)"));
        database->exec(QStringLiteral("INSERT INTO lidas_t VALUES ('x', 1), ('y', 2)"));
        tabela.setSql(QStringLiteral("SELECT v FROM lidas_t WHERE k = :k"));
        conta.setSql(QStringLiteral("SELECT 10 / CAST(:d AS integer) AS r"));
        try {
            leituras.primeiraLinha(conta, d(0));
        } catch (const db::Error &e) {
            divisaoPorZero = e.message();
        }
    }
    /// The value of the key (-1: none).
    int valor(const db::Binds &chave)
    {
        const std::optional<QVariantMap> linha = leituras.primeiraLinha(tabela, chave);
        return linha ? linha->value(QStringLiteral("v")).toInt() : -1;
    }
    /// 10 divided by divisor, read by conta.
    int quociente(int divisor)
    {
        return leituras.primeiraLinha(conta, d(divisor))->value(QStringLiteral("r")).toInt();
    }
};

TEST(LeiturasMotor, ReadsEachStatementAndValuesOncePerRun)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    db::Query consulta(*database);
    consulta.setSql(QStringLiteral("SELECT CAST(:a AS varchar) || '|' || CAST(:b AS varchar) AS v "
                                   "WHERE CAST(:a AS varchar) <> 'nada'"));
    xmlimport::LeiturasMotor leituras;
    auto le = [&](const QVariant &a, const QVariant &b) {
        std::optional<QVariantMap> linha =
            leituras.primeiraLinha(consulta, {{QStringLiteral("a"), a}, {QStringLiteral("b"), b}});
        return linha ? linha->value(QStringLiteral("v")).toString() : QStringLiteral("<none>");
    };

    {
        tests::StatementTrace trace(*database);
        xmlimport::LeiturasMotor::Execucao execucao(leituras);
        EXPECT_EQ(le(QStringLiteral("x"), QStringLiteral("yz")), QStringLiteral("x|yz"));
        EXPECT_EQ(le(QStringLiteral("x"), QStringLiteral("yz")), QStringLiteral("x|yz"));
        EXPECT_EQ(le(QStringLiteral("xy"), QStringLiteral("z")), QStringLiteral("xy|z"));
        EXPECT_EQ(le(QStringLiteral("nada"), QStringLiteral("z")), QStringLiteral("<none>"));
        EXPECT_EQ(le(QStringLiteral("nada"), QStringLiteral("z")), QStringLiteral("<none>"));
        EXPECT_EQ(le(1, QStringLiteral("z")), QStringLiteral("1|z"));
        EXPECT_EQ(le(QStringLiteral("1"), QStringLiteral("z")), QStringLiteral("1|z"));
        {
            xmlimport::LeiturasMotor::Execucao aninhada(leituras);
            EXPECT_EQ(le(QStringLiteral("x"), QStringLiteral("yz")), QStringLiteral("x|yz"));
        }
        EXPECT_EQ(le(QStringLiteral("x"), QStringLiteral("yz")), QStringLiteral("x|yz"));
        EXPECT_EQ(leituras.leituras(), 5);
        EXPECT_EQ(trace.count("SELECT CAST"), 5);
        // another statement on the same query: the values asked last are read again
        const QString texto = consulta.sql().text();
        consulta.close();
        consulta.setSql(QStringLiteral("SELECT 'outra ' || CAST(:a AS varchar) AS v "
                                       "WHERE CAST(:b AS varchar) IS NOT NULL"));
        EXPECT_EQ(le(QStringLiteral("x"), QStringLiteral("yz")), QStringLiteral("outra x"));
        EXPECT_EQ(leituras.leituras(), 6);
        consulta.close();
        consulta.setSql(texto);
    }

    tests::StatementTrace trace(*database);
    EXPECT_EQ(le(QStringLiteral("x"), QStringLiteral("yz")), QStringLiteral("x|yz"));
    EXPECT_EQ(le(QStringLiteral("x"), QStringLiteral("yz")), QStringLiteral("x|yz"));
    EXPECT_EQ(trace.count("SELECT CAST"), 2);
}

// Values read ahead in one statement give each what its own read gives: texts with quotes,
// backslashes, commas and braces, an empty text (bound as no value), numbers, no row; values
// already read are not asked again.
TEST(LeiturasMotor, ReadsAheadWhatEachValuesWouldRead)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    db::Query consulta(*database);
    consulta.setSql(QStringLiteral(
        "SELECT coalesce(CAST(:a AS varchar), '<nulo>') || '|' || CAST(:n AS numeric) AS v "
        "WHERE coalesce(CAST(:a AS varchar), '') <> 'nada'"));
    const QList<db::Binds> valores = {
        {{QStringLiteral("a"), QStringLiteral("x\"y\\z, {w}")}, {QStringLiteral("n"), 1.5}},
        {{QStringLiteral("a"), QString()}, {QStringLiteral("n"), 2}},
        {{QStringLiteral("a"), QStringLiteral("nada")}, {QStringLiteral("n"), 3.0}},
        {{QStringLiteral("a"), QStringLiteral("x")}, {QStringLiteral("n"), -0.25}},
        {{QStringLiteral("a"), QStringLiteral("ja lida")}, {QStringLiteral("n"), 7.0}},
        {{QStringLiteral("a"), QStringLiteral("x")}, {QStringLiteral("n"), 100000.0}},
        {{QStringLiteral("a"), QStringLiteral("x")}, {QStringLiteral("n"), -1200000.0}},
        {{QStringLiteral("a"), QStringLiteral("x")}, {QStringLiteral("n"), 999999999999999.0}},
        {{QStringLiteral("a"), QStringLiteral("x")}, {QStringLiteral("n"), 1e15}},
        {{QStringLiteral("a"), QStringLiteral("")}, {QStringLiteral("n"), -0.0}},
    };
    xmlimport::LeiturasMotor leituras;
    auto texto = [](const std::optional<QVariantMap> &linha) {
        return linha ? linha->value(QStringLiteral("v")).toString() : QStringLiteral("<none>");
    };
    QStringList esperado;
    for (const db::Binds &v : valores)
        esperado << texto(leituras.primeiraLinha(consulta, v));
    EXPECT_EQ(esperado.join(u'/'),
              QStringLiteral("x\"y\\z, {w}|1.5/<nulo>|2/<none>/x|-0.25/ja lida|7/x|100000/"
                             "x|-1200000/x|999999999999999/x|1000000000000000/<nulo>|0"));

    xmlimport::LeiturasMotor::Execucao execucao(leituras);
    leituras.primeiraLinha(consulta, valores.at(4)); // "ja lida"
    tests::StatementTrace trace(*database);
    leituras.antecipa(consulta, valores);
    QStringList lidas;
    for (const db::Binds &v : valores)
        lidas << texto(leituras.primeiraLinha(consulta, v));
    EXPECT_EQ(lidas, esperado);
    EXPECT_EQ(leituras.leituras(), 2);
    const QList<tests::TracedStatement> &enviados = trace.run();
    ASSERT_EQ(enviados.size(), 1);
    for (const QByteArray &valor : enviados.first().values)
        EXPECT_FALSE(valor.contains("ja lida")) << valor.constData();
}

// Read-aheads gathered go out together and answer as each query's own reads; the next run reads
// what the table holds then. A read failing among them fails the send with the message it gives
// alone, wherever it stands, and nothing of the others is kept: they read the table again.
TEST(LeiturasMotor, GatheredReadAheadsAnswerAsTheirOwnAndAFailureKeepsNothing)
{
    Lidas lidas;
    std::unique_ptr<db::Database> &database = lidas.database;
    db::Query &tabela = lidas.tabela, &conta = lidas.conta;
    xmlimport::LeiturasMotor &leituras = lidas.leituras;
    const QString &divisaoPorZero = lidas.divisaoPorZero;
    const auto v = [&](const db::Binds &chave) { return lidas.valor(chave); };
    ASSERT_FALSE(divisaoPorZero.isEmpty());

    for (int valor : {1, 5}) {
        SCOPED_TRACE(valor);
        database->exec(QStringLiteral("UPDATE lidas_t SET v = :v WHERE k = 'x'"),
                       {{QStringLiteral("v"), valor}});
        xmlimport::LeiturasMotor::Execucao execucao(leituras);
        tests::StatementTrace trace(*database);
        {
            xmlimport::LeiturasMotor::Juntas juntas(leituras);
            leituras.antecipaCada(tabela, {k("x"), k("y"), k("z")});
            leituras.antecipa(conta, {d(2), d(5)});
            leituras.envia();
        }
        QList<int> lidos{v(k("x")), v(k("y")), v(k("z"))};
        for (int divisor : {2, 5})
            lidos << leituras.primeiraLinha(conta, d(divisor))->value(QStringLiteral("r")).toInt();
        EXPECT_EQ(lidos, (QList<int>{valor, 2, -1, 5, 2}));
        QSet<int> viagens;
        for (const tests::TracedStatement &s : trace.run())
            viagens.insert(s.roundTrip);
        EXPECT_EQ(viagens.size(), 1) << "the reads ahead and the rows' reads after";
    }

    {
        // a query given another statement before the send keeps nothing of the old one
        xmlimport::LeiturasMotor::Execucao execucao(leituras);
        xmlimport::LeiturasMotor::Juntas juntas(leituras);
        leituras.antecipaCada(tabela, {k("x")});
        const QString texto = tabela.sql().text();
        tabela.setSql(QStringLiteral("SELECT v + 100 AS v FROM lidas_t WHERE k = :k"));
        leituras.envia();
        EXPECT_EQ(v(k("x")), 105);
        tabela.setSql(texto);
    }

    struct Case
    {
        const char *nome;
        bool cadaAntes, cadaDepois; // where the failing read stands: after, before the others
        bool lateral;               // the failing one read ahead in one statement or alone
    } cases[] = {
        {"alone, last", true, false, false},
        {"alone, first", false, true, false},
        {"in one statement, between", true, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nome);
        database->exec(QStringLiteral("UPDATE lidas_t SET v = 1 WHERE k = 'x'"));
        xmlimport::LeiturasMotor::Execucao execucao(leituras);
        {
            xmlimport::LeiturasMotor::Juntas juntas(leituras);
            if (c.cadaAntes)
                leituras.antecipaCada(tabela, {k("x")});
            if (c.lateral)
                leituras.antecipa(conta, {d(2), d(0)});
            else
                leituras.antecipaCada(conta, {d(0)});
            if (c.cadaDepois)
                leituras.antecipaCada(tabela, {k("y")});
            try {
                leituras.envia();
                ADD_FAILURE() << "the send did not fail";
            } catch (const db::Error &e) {
                EXPECT_EQ(e.message(), divisaoPorZero);
            }
        }
        database->exec(QStringLiteral("UPDATE lidas_t SET v = 7 WHERE k = 'x'"));
        database->exec(QStringLiteral("UPDATE lidas_t SET v = 8 WHERE k = 'y'"));
        EXPECT_EQ(v(k("x")), 7);
        EXPECT_EQ(v(k("y")), 8);
        EXPECT_EQ(leituras.primeiraLinha(conta, d(2))->value(QStringLiteral("r")).toInt(), 5);
        database->exec(QStringLiteral("UPDATE lidas_t SET v = 2 WHERE k = 'y'"));
    }
}

// Read-aheads sent without waiting answer when first asked, by recebe or by a read of the run,
// in the one round trip they went in; a failure among them is thrown there with the message the
// read gives alone and nothing of the others is kept (they read the table again); answers never
// asked for go with the run, and the session takes the next statement.
TEST(LeiturasMotor, ReadAheadsSentAheadAnswerWhenFirstAskedAndAFailureKeepsNothing)
{
    Lidas t;
    ASSERT_FALSE(t.divisaoPorZero.isEmpty());
    xmlimport::LeiturasMotor &leituras = t.leituras;
    const auto v = [&](const db::Binds &chave) { return t.valor(chave); };
    const auto r = [&](int divisor) {
        return leituras.primeiraLinha(t.conta, d(divisor))->value(QStringLiteral("r")).toInt();
    };

    enum class Toma { Recebe, Leitura, Ninguem };
    const struct
    {
        const char *nome;
        Toma toma;
        bool falha; // the divisor 0 among the read-aheads
    } cases[] = {
        {"taken by recebe", Toma::Recebe, false},
        {"taken by the first read", Toma::Leitura, false},
        {"a failure taken by recebe", Toma::Recebe, true},
        {"a failure taken by the first read", Toma::Leitura, true},
        {"never taken", Toma::Ninguem, false},
        {"a failure never taken", Toma::Ninguem, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nome);
        t.database->exec(QStringLiteral("UPDATE lidas_t SET v = 1 WHERE k = 'x'"));
        {
            xmlimport::LeiturasMotor::Execucao execucao(leituras);
            tests::StatementTrace trace(*t.database);
            {
                xmlimport::LeiturasMotor::Juntas juntas(leituras);
                leituras.antecipaCada(t.tabela, {k("x"), k("y")});
                leituras.antecipa(t.conta, {d(2), c.falha ? d(0) : d(5)});
                leituras.despacha();
            }
            if (c.toma != Toma::Ninguem)
                try {
                    if (c.toma == Toma::Recebe)
                        leituras.recebe();
                    const QList<int> lidos{v(k("x")), v(k("y")), r(2)};
                    EXPECT_FALSE(c.falha) << "no error";
                    EXPECT_EQ(lidos, (QList<int>{1, 2, 5}));
                    EXPECT_EQ(r(5), 2);
                    QSet<int> viagens;
                    for (const tests::TracedStatement &s : trace.run())
                        viagens.insert(s.roundTrip);
                    EXPECT_EQ(viagens.size(), 1) << "the reads ahead and the reads after";
                } catch (const db::Error &e) {
                    EXPECT_TRUE(c.falha) << e.message().toStdString();
                    EXPECT_EQ(e.message(), t.divisaoPorZero);
                    // nothing kept: read from the table as it is now
                    t.database->exec(QStringLiteral("UPDATE lidas_t SET v = 7 WHERE k = 'x'"));
                    EXPECT_EQ(v(k("x")), 7);
                    EXPECT_EQ(r(2), 5);
                }
        }
        // the next run reads what the table holds
        t.database->exec(QStringLiteral("UPDATE lidas_t SET v = 9 WHERE k = 'x'"));
        xmlimport::LeiturasMotor::Execucao execucao(leituras);
        EXPECT_EQ(v(k("x")), 9);
        EXPECT_EQ(v(k("y")), 2);
    }
}

// Reads a row may not come to ask (the grid's checks) go with the others; should one of them
// fail, the needed ones are kept as if sent alone and the failure is met by the read that asks
// for it, with its own message. A needed read failing still fails the send, nothing kept.
TEST(LeiturasMotor, ADispensableReadFailingIsMetByTheReadThatAsksForIt)
{
    Lidas t;
    xmlimport::LeiturasMotor &leituras = t.leituras;
    const auto v = [&](const db::Binds &chave) { return t.valor(chave); };
    const auto r = [&](int divisor) { return t.quociente(divisor); };
    const struct
    {
        const char *nome;
        int divisorDispensavel, divisorNecessario;
        bool despacha; // sent without waiting, taken by recebe
    } cases[] = {
        {"answered", 5, 2, false},
        {"answered, sent ahead", 5, 2, true},
        {"the dispensable fails", 0, 2, false},
        {"the dispensable fails, sent ahead", 0, 2, true},
        {"a needed one fails", 5, 0, false},
        {"a needed one fails, sent ahead", 5, 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nome);
        t.database->exec(QStringLiteral("UPDATE lidas_t SET v = 1 WHERE k = 'x'"));
        xmlimport::LeiturasMotor::Execucao execucao(leituras);
        tests::StatementTrace trace(*t.database);
        bool falhou = false;
        {
            xmlimport::LeiturasMotor::Juntas juntas(leituras);
            leituras.antecipaCada(t.tabela, {k("x")});
            leituras.antecipaDispensavel(t.conta, {d(c.divisorDispensavel)});
            leituras.antecipaCada(t.conta, {d(c.divisorNecessario)});
            leituras.antecipaDispensavel(t.tabela, {k("y")});
            try {
                if (c.despacha) {
                    leituras.despacha();
                    leituras.recebe();
                } else {
                    leituras.envia();
                }
            } catch (const db::Error &e) {
                falhou = true;
                EXPECT_EQ(c.divisorNecessario, 0) << e.message().toStdString();
                EXPECT_EQ(e.message(), t.divisaoPorZero);
            }
        }
        EXPECT_EQ(falhou, c.divisorNecessario == 0);
        if (c.divisorDispensavel != 0 && !falhou) {
            QSet<int> viagens;
            for (const tests::TracedStatement &s : trace.run())
                viagens.insert(s.roundTrip);
            EXPECT_EQ(viagens.size(), 1) << "the dispensable reads with the others";
        }
        // what was kept answers as read; what was not reads the table as it is now
        t.database->exec(QStringLiteral("UPDATE lidas_t SET v = 7 WHERE k = 'x'"));
        t.database->exec(QStringLiteral("UPDATE lidas_t SET v = 8 WHERE k = 'y'"));
        const bool dispensaveisGuardados = !falhou && c.divisorDispensavel != 0;
        EXPECT_EQ(v(k("x")), falhou ? 7 : 1);
        EXPECT_EQ(v(k("y")), dispensaveisGuardados ? 2 : 8);
        if (!falhou) {
            EXPECT_EQ(r(c.divisorNecessario), 10 / c.divisorNecessario);
        }
        if (c.divisorDispensavel != 0) {
            EXPECT_EQ(r(c.divisorDispensavel), 2);
        } else {
            try {
                r(0);
                ADD_FAILURE() << "the dispensable read did not fail where it was asked";
            } catch (const db::Error &e) {
                EXPECT_EQ(e.message(), t.divisaoPorZero);
            }
        }
        t.database->exec(QStringLiteral("UPDATE lidas_t SET v = 2 WHERE k = 'y'"));
    }
}

// A read ahead's statement is made once per query text, names and types and kept: a query given
// another text, values of another type, another connection with the same text: each reads ahead
// what its read alone gives, in one statement, in any order and again.
TEST(LeiturasMotor, AReadAheadFollowsItsQuerysTextTypesAndConnection)
{
    std::unique_ptr<db::Database> uma = tests::openDatabase(), outra = tests::openDatabase();
    for (db::Database *database : {uma.get(), outra.get()}) {
        database->exec(QStringLiteral("CREATE TEMP TABLE lote_t (v varchar, s varchar)"));
        database->exec(QStringLiteral("INSERT INTO lote_t VALUES ('7', :s)"),
                       {{QStringLiteral("s"), database == uma.get() ? "uma" : "outra"}});
    }
    // the text as given and as a number: a text read as a number would lose its zeros
    const QString porValor =
        QStringLiteral("SELECT CAST(:v AS varchar) || '|' || (CAST(:v AS numeric) + 0) || '|' || "
                       "coalesce((SELECT s FROM lote_t WHERE v = CAST(CAST(:v AS numeric) AS "
                       "varchar)), '-') AS r");
    const QString outroTexto = QStringLiteral("SELECT 'b' || CAST(:v AS varchar) AS r");
    const auto n = [](double v) { return db::Binds{{QStringLiteral("v"), v}}; };
    const auto t = [](const char *v) {
        return db::Binds{{QStringLiteral("v"), QString::fromLatin1(v)}};
    };
    const struct
    {
        const char *nome;
        bool outraConexao;
        const QString &sql;
        QList<db::Binds> valores;
    } cases[] = {
        {"numbers", false, porValor, {n(7), n(8)}},
        {"texts, the same text", false, porValor, {t("007"), t("8")}},
        {"another text", false, outroTexto, {n(7)}},
        {"numbers again", false, porValor, {n(7), n(8)}},
        {"a number, then a text", false, porValor, {n(8), t("007")}},
        {"another connection", true, porValor, {t("007"), t("8")}},
        {"another connection, numbers", true, porValor, {n(7)}},
        {"texts again", false, porValor, {t("007")}},
    };
    xmlimport::LeiturasMotor leituras;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nome);
        db::Database &database = c.outraConexao ? *outra : *uma;
        db::Query consulta(database);
        consulta.setSql(c.sql);
        QStringList esperado;
        for (const db::Binds &v : c.valores)
            esperado << leituras.primeiraLinha(consulta, v)->value(QStringLiteral("r")).toString();
        xmlimport::LeiturasMotor::Execucao execucao(leituras);
        tests::StatementTrace trace(database);
        leituras.antecipa(consulta, c.valores);
        QStringList lidas;
        for (const db::Binds &v : c.valores)
            lidas << leituras.primeiraLinha(consulta, v)->value(QStringLiteral("r")).toString();
        EXPECT_EQ(lidas, esperado);
        EXPECT_EQ(trace.run().size(), 1);
    }
}

// Values given again among those read ahead are read once (no text and an empty one alike, as
// the rows read them); values that hash alike but differ (one date and another) and no value
// among them are read apart, each answering its own.
TEST(LeiturasMotor, ValuesGivenAgainAreReadAheadOnceAndValuesAlikeApart)
{
    std::unique_ptr<db::Database> database = tests::openDatabase();
    const auto a = [](const QVariant &v) { return db::Binds{{QStringLiteral("a"), v}}; };
    const QDate dia(2026, 3, 10);
    const struct
    {
        const char *nome, *sql;
        bool cada; // each values its own statement, or all in one
        QList<db::Binds> valores;
        QList<QByteArray> enviados; // the values of the statements sent
    } cases[] = {
        {"texts, in one statement",
         "SELECT coalesce(CAST(:a AS varchar), '<nulo>') || '.' AS r",
         false,
         {a(QStringLiteral("x")), a(QString()), a(QStringLiteral("x")), a(QStringLiteral("")),
          a(QStringLiteral("y")), a(QString())},
         {"{\"x\",NULL,\"y\"}"}},
        {"dates, each alone",
         "SELECT CAST(CAST(:a AS date) AS varchar) AS r",
         true,
         {a(dia), a(dia.addDays(1)), a(QVariant()), a(dia), a(dia.addDays(2)), a(QVariant()),
          a(dia.addDays(1))},
         {"2026-03-10 00:00:00.000", "2026-03-11 00:00:00.000", QByteArray(),
          "2026-03-12 00:00:00.000"}},
    };
    xmlimport::LeiturasMotor leituras;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nome);
        db::Query consulta(*database);
        consulta.setSql(QString::fromLatin1(c.sql));
        QStringList esperado;
        for (const db::Binds &v : c.valores)
            esperado << leituras.primeiraLinha(consulta, v)->value(QStringLiteral("r")).toString();
        xmlimport::LeiturasMotor::Execucao execucao(leituras);
        tests::StatementTrace trace(*database);
        {
            xmlimport::LeiturasMotor::Juntas juntas(leituras);
            if (c.cada)
                leituras.antecipaCada(consulta, c.valores);
            else
                leituras.antecipa(consulta, c.valores);
            leituras.envia();
        }
        QList<QByteArray> enviados;
        for (const tests::TracedStatement &s : trace.run())
            enviados << s.values;
        EXPECT_EQ(enviados, c.enviados);
        const qsizetype antes = trace.run().size();
        QStringList lidas;
        for (const db::Binds &v : c.valores)
            lidas << leituras.primeiraLinha(consulta, v)->value(QStringLiteral("r")).toString();
        EXPECT_EQ(lidas, esperado);
        EXPECT_EQ(trace.run().size(), antes) << "every values answered ahead";
    }
}
} // namespace
} // namespace formtest
