// The shared database routines against a real database.
#include <shell/U_NORVA.h>
#include <shell/U_NORVA_Texto.h>
#include <shell/error.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/query.h>

#include <tests/support/db_environment.h>

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Fixture for the database routines that need no screen. It empties the configuration and the
// audit log, opens a connection for the test and switches on the global audit flag, which outlives
// the fixture and is therefore switched off again in TearDown.
class UNorva : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both tables decide the results of the audit tests: a setting left over would change
        // whether a row is written, and old log rows would spoil the counts.
        tests::adminExec(
            QStringLiteral("DELETE FROM norva.config_norva; DELETE FROM norva.log_norva;"));
        m_db = tests::openDatabase();
        LogAuditoriaAtivo = true;
    }
    void TearDown() override { LogAuditoriaAtivo = false; }
    std::unique_ptr<db::Database> m_db;
};

TEST_F(UNorva, ConfigurationColumnIsNullWithoutRowAndNamesMustBeIdentifiers)
{
    // Without a configuration row the result is a null value, not 0; the audit cases below rely on
    // that difference.
    EXPECT_TRUE(LeConfiguracao(QStringLiteral("ativa_log_auditoria")).isNull());
    tests::adminExec(
        QStringLiteral("INSERT INTO norva.config_norva (ativa_log_auditoria) VALUES (1)"));
    EXPECT_EQ(LeConfiguracao(QStringLiteral("ativa_log_auditoria")).toInt(), 1);
    // The argument must be a bare column name; a text that carries more SQL is refused with
    // db::UsageError.
    EXPECT_THROW(LeConfiguracao(QStringLiteral("1 FROM dual; DELETE FROM norva.log_norva --")),
                 db::UsageError);
}

TEST_F(UNorva, HandOverRowsBecomeOrderedParameterLinesAndAreDeleted)
{
    // n_value sets the order of the lines, so PASSWORD with 1 comes before USER NAME with 2
    // although it is inserted after it. The marker *BDE* is removed wherever it occurs, which
    // turns '*BDE*X*BDE*Y' into XY. OUTRO has no marker and must be left alone.
    const QString rows =
        QStringLiteral("INSERT INTO norva.norva_session (name, c_value, n_value) VALUES "
                       "('*BDE*USER NAME', 'U', 2), ('*BDE*PASSWORD', 'P', 1), ('*BDE*X*BDE*Y', "
                       "'v', 3), ('OUTRO', 'o', 0)");
    const QString handOver =
        QStringLiteral("SELECT count(*) FROM norva.norva_session WHERE name LIKE '*BDE*%'");
    const QString all = QStringLiteral("SELECT count(*) FROM norva.norva_session");

    // the host's session without a transaction: the delete commits by itself (the rows are
    // private to the session, so a rollback after it shows that nothing was left open)
    m_db->exec(rows);
    // The lines are joined by a carriage return and line feed, with none after the last.
    EXPECT_EQ(LeParametrosSessao(), QStringLiteral("PASSWORD=P\r\nUSER NAME=U\r\nXY=v"));
    EXPECT_FALSE(m_db->inTransaction());
    // A transaction opened and rolled back here would bring the rows back if the delete were still
    // pending.
    m_db->startTransaction();
    m_db->rollback();
    EXPECT_EQ(m_db->value(handOver).toInt(), 0);
    // Only OUTRO is left.
    EXPECT_EQ(m_db->value(all).toInt(), 1);

    // with the host's transaction open: the delete is part of it, and the host's work stays
    // pending (its rollback brings back the rows and undoes its own work)
    m_db->exec(QStringLiteral("DELETE FROM norva.norva_session"));
    m_db->exec(rows);
    m_db->startTransaction();
    // This row stands for the host's own unfinished work in the same transaction.
    m_db->exec(QStringLiteral(
        "INSERT INTO norva.norva_session (name, c_value, n_value) VALUES ('HOST', 'h', 9)"));
    EXPECT_EQ(LeParametrosSessao(), QStringLiteral("PASSWORD=P\r\nUSER NAME=U\r\nXY=v"));
    // The routine must neither commit nor roll back a transaction it did not start.
    EXPECT_TRUE(m_db->inTransaction());
    EXPECT_EQ(m_db->value(handOver).toInt(), 0);
    m_db->rollback();
    EXPECT_EQ(m_db->value(handOver).toInt(), 3);
    // The three marked rows and OUTRO are back, while HOST is gone with the rollback.
    EXPECT_EQ(m_db->value(all).toInt(), 4);
}

// The type of the QVariant picks the column: whole and fractional numbers go to numero, dates to
// data, texts to caracter.
TEST_F(UNorva, InListValuesGoToTheColumnOfTheirType)
{
    struct Case
    {
        const char *name;
        QVariant value;
        const char *column;
    } cases[] = {
        {"integer", QVariant(42), "numero"},
        {"double", QVariant(1.5), "numero"},
        {"date", QVariant(QDate(2026, 12, 16)), "data"},
        {"text", QVariant(QStringLiteral("abc")), "caracter"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Key 7 is emptied for each case, so the counts below concern only the value just
        // inserted.
        LimpaClausulaIn(7);
        InsereClausulaIn(7, c.value);
        const QString sql =
            QStringLiteral(
                "SELECT count(*) FROM norva.clausula_in WHERE chave = 7 AND %1 IS NOT NULL")
                .arg(QLatin1String(c.column));
        // The first count shows that the expected column was filled, the second that the value
        // made one row and not several.
        EXPECT_EQ(m_db->value(sql).toInt(), 1);
        EXPECT_EQ(
            m_db->value(QStringLiteral("SELECT count(*) FROM norva.clausula_in WHERE chave = 7"))
                .toInt(),
            1);
    }
    LimpaClausulaIn(7);
    try {
        // No column is meant for a Boolean, so it must be refused and not stored as a number.
        InsereClausulaIn(7, QVariant(true));
        FAIL() << "a Boolean was accepted";
    } catch (const shell::Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Tipo de dado inválido!"));
    }
    // The refusal happens without leaving a row behind for the key.
    EXPECT_EQ(m_db->value(QStringLiteral("SELECT count(*) FROM norva.clausula_in WHERE chave = 7"))
                  .toInt(),
              0);
}

// The setting works the other way round from what its name suggests: 0 turns writing on, while 1,
// null or a missing row turn it off. The global flag must be set as well.
TEST_F(UNorva, AuditRowOnlyWhileTheSettingIsZeroAndABrowseExists)
{
    struct Case
    {
        const char *name;
        const char *setting; // nullptr = no configuration row
        bool browseCreated;
        int rows;
    } cases[] = {
        {"setting 0 writes", "0", true, 1},
        {"setting 1 writes nothing", "1", true, 0},
        {"null setting writes nothing", "NULL", true, 0},
        {"no configuration row writes nothing", nullptr, true, 0},
        {"no browse yet writes nothing", "0", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tests::adminExec(
            QStringLiteral("DELETE FROM norva.config_norva; DELETE FROM norva.log_norva;"));
        // A null pointer leaves the table empty, whereas the text "NULL" inserts a row whose
        // setting is null; the two are separate cases.
        if (c.setting)
            tests::adminExec(
                QStringLiteral("INSERT INTO norva.config_norva (ativa_log_auditoria) VALUES (%1)")
                    .arg(QLatin1String(c.setting)));
        LogAuditoriaAtivo = c.browseCreated;
        // A named variable, so that the check after the call can show that the text was not
        // changed.
        QString log = QStringLiteral("texto");
        GravaLogAuditoria(log, QStringLiteral("Inclusão"), QStringLiteral("F_Teste"));
        EXPECT_EQ(log, QStringLiteral("texto"));
        // Counted from a second session, which sees only committed rows, so an audit row still
        // pending in the first one would not count.
        EXPECT_EQ(tests::valueInOtherSession(QStringLiteral("SELECT count(*) FROM norva.log_norva"))
                      .toInt(),
                  c.rows);
    }
}

TEST_F(UNorva, TheSchemaOwnerIsNeverAudited)
{
    // With the setting at 0 and the flag set by SetUp a row would normally be written, so the user
    // is the only reason left for its absence.
    tests::adminExec(
        QStringLiteral("INSERT INTO norva.config_norva (ativa_log_auditoria) VALUES (0)"));
    // Closes the fixture's connection before the owner's is opened, so the two do not exist side
    // by side.
    m_db.reset();
    db::Database owner;
    owner.setDatabaseName(QStringLiteral("Data_Base"));
    owner.setParams({QStringLiteral("SERVER NAME=") + tests::DbEnvironment::databaseName(),
                     QStringLiteral("USER NAME=") + qEnvironmentVariable("NORVA_PG_ADMIN")});
    owner.open();
    // In PostgreSQL this changes session_user for the connection and needs a superuser login,
    // hence the administrator's name in the parameters above.
    owner.exec(QStringLiteral("SET SESSION AUTHORIZATION norva"));
    // Confirms the change of user first; under another name an empty log would not show what this
    // test claims.
    ASSERT_EQ(UsuarioAtual(), QStringLiteral("NORVA"));
    QString log = QStringLiteral("x");
    GravaLogAuditoria(log, QStringLiteral("a"), QStringLiteral("F_Teste"));
    EXPECT_EQ(
        tests::valueInOtherSession(QStringLiteral("SELECT count(*) FROM norva.log_norva")).toInt(),
        0);
}

TEST_F(UNorva, NextSequenceValueTrimsTheNameAndNamesAMissingSequence)
{
    // The sequence keeps its position between runs, so the first value is only remembered and the
    // second compared with it. A difference of 1 also shows that the padded and the plain name
    // reach the same sequence.
    const double first = ProximoSequencial(QStringLiteral("  NORVA_MAT.SQ_NOTA_ENTRADA  "));
    EXPECT_EQ(ProximoSequencial(QStringLiteral("NORVA_MAT.SQ_NOTA_ENTRADA")), first + 1);
    // A text with further SQL in it is treated like an unknown sequence: the call fails with the
    // same message, which quotes the name without its outer blanks.
    for (const char *name : {" NORVA_MAT.SQ_NAO_EXISTE ", "x; DROP TABLE norva.log_norva"}) {
        SCOPED_TRACE(name);
        try {
            ProximoSequencial(QString::fromUtf8(name));
            FAIL() << "no error";
        } catch (const shell::Error &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Sequence ") + QString::fromUtf8(name).trimmed() +
                                       QStringLiteral(" não existe!"));
        }
    }
}

TEST_F(UNorva, LookupsBindTheKeyAndCompanyNames)
{
    tests::adminExec(QStringLiteral("INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, "
                                    "ramo_atividade) VALUES (7, 'Frigo Sul', 'Frigorífico')"));
    // Code 0 stands for all companies and gives a fixed label, though no such row was inserted.
    EXPECT_EQ(NomeEmpresa(0), QStringLiteral("<Todas>"));
    EXPECT_EQ(NomeEmpresa(7), QStringLiteral("FRIGO SUL"));
    // An unknown code gives an empty text and no error.
    EXPECT_EQ(NomeEmpresa(99), QString());
    // The line of business keeps its stored spelling, while NomeEmpresa puts the name in upper
    // case.
    EXPECT_EQ(RamoAtividadeEmpresa(7), QStringLiteral("Frigorífico"));
    EXPECT_EQ(BuscaValor(QStringLiteral("NORVA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                         QStringLiteral("CODIGO_EMPRESA"), 7.0)
                  .toString(),
              QStringLiteral("Frigo Sul"));
    // Company 7 exists, but the extra condition must hold too, so the result is null.
    EXPECT_TRUE(BuscaValor(QStringLiteral("NORVA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL"),
                           QStringLiteral("CODIGO_EMPRESA"), 7.0,
                           QStringLiteral("RAMO_ATIVIDADE = 'Outro'"))
                    .isNull());
    // The table argument must be a single name; an alias followed by a second table is refused.
    EXPECT_THROW(BuscaValor(QStringLiteral("NORVA_FIS.EMPRESA e, pg_roles"),
                            QStringLiteral("RAZAO_SOCIAL"), QStringLiteral("CODIGO_EMPRESA"), 7.0),
                 db::UsageError);
    auto row =
        BuscaRegistro(QStringLiteral("NORVA_FIS.EMPRESA"), QStringLiteral("RAZAO_SOCIAL, CNPJ"),
                      QStringLiteral("CODIGO_EMPRESA"), 7.0);
    ASSERT_TRUE(row);
    // The field names come back in lower case and in the order of the requested list.
    EXPECT_EQ(row->names(), QStringList({QStringLiteral("razao_social"), QStringLiteral("cnpj")}));
    // The search by name ignores case, and a column that was never filled reads as an empty text.
    EXPECT_EQ(row->byName(QStringLiteral("CNPJ")).value().toString(), QString());
    // Without a matching row the result is empty, so callers have to test it before use, as the
    // assertion above does.
    EXPECT_FALSE(BuscaRegistro(QStringLiteral("NORVA_FIS.EMPRESA"), QStringLiteral("CNPJ"),
                               QStringLiteral("CODIGO_EMPRESA"), 8.0));
}

TEST_F(UNorva, LookupColumnIsAnIdentifierANumberOrACallOfTheListedFunctions)
{
    // SetUp does not clear the company table, so a row 17 from an earlier run is removed before
    // the insert.
    tests::adminExec(QStringLiteral("DELETE FROM norva_fis.empresa WHERE codigo_empresa = 17;"
                                    "INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, "
                                    "ramo_atividade) VALUES (17, 'Frigo Sul', 'Frigorífico')"));
    struct Case
    {
        const char *campo;
        const char *valor; // nullptr: refused
    };
    // Accepted are a column, also with its table in front, a number, and calls of the listed
    // functions nested in each other. SUBSTR takes the first five letters of "Frigo Sul", TRIM
    // changes nothing and UPPER gives FRIGO. Operators, subqueries, quoted texts, lists, the star,
    // empty arguments and an unclosed bracket are refused.
    const Case cases[] = {
        {"RAZAO_SOCIAL", "Frigo Sul"},
        {"empresa.razao_social", "Frigo Sul"},
        {"42", "42"},
        {"1.5", "1.5"},
        {"COUNT(1)", "1"},
        {" count ( codigo_empresa ) ", "1"},
        {"NVL(MAX(CODIGO_EMPRESA), 0)", "17"},
        {"SUM(CODIGO_EMPRESA)", "17"},
        {"TO_CHAR(MIN(CODIGO_EMPRESA))", "17"},
        {"UPPER(TRIM(SUBSTR(RAZAO_SOCIAL, 1, 5)))", "FRIGO"},
        {"LOWER(RAZAO_SOCIAL)", "frigo sul"},
        {"SUM(CODIGO_EMPRESA) + 1", nullptr},
        {"PG_TERMINATE_BACKEND(1)", nullptr},
        {"(SELECT 1)", nullptr},
        {"RAZAO_SOCIAL FROM dual; DELETE FROM norva.log_norva --", nullptr},
        {"RAZAO_SOCIAL, CNPJ", nullptr},
        {"UPPER('x')", nullptr},
        {"NVL(MAX(CODIGO_EMPRESA)", nullptr},
        {"COUNT()", nullptr},
        {"COUNT(*)", nullptr},
        {"1x", nullptr},
        {"  ", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.campo);
        // Wrapping the call delays it until one of the two checks runs it, so an exception is
        // raised inside EXPECT_THROW.
        auto busca = [&] {
            return BuscaValor(QStringLiteral("NORVA_FIS.EMPRESA"), QString::fromUtf8(c.campo),
                              QStringLiteral("CODIGO_EMPRESA"), 17.0);
        };
        if (c.valor)
            EXPECT_EQ(busca().toString(), QString::fromUtf8(c.valor));
        else
            EXPECT_THROW(busca(), db::UsageError);
    }
}

// A column text of the code goes as it stands; the table and the key column are still checked.
TEST_F(UNorva, LookupColumnWrittenInTheCodeMayBeAnExpression)
{
    tests::adminExec(QStringLiteral("DELETE FROM norva_fis.empresa WHERE codigo_empresa = 18;"
                                    "INSERT INTO norva_fis.empresa (codigo_empresa, razao_social) "
                                    "VALUES (18, ' Frigo Norte ')"));
    // ColunaDoCodigo marks a column text written in the program, which lifts the limits shown in
    // the previous test. Here 18 becomes "(18) " and the trimmed name follows, giving "(18) Frigo
    // Norte".
    EXPECT_EQ(
        BuscaValor(QStringLiteral("NORVA_FIS.EMPRESA"),
                   shell::ColunaDoCodigo(
                       "'('||trim(CAST(Codigo_Empresa AS VARCHAR))||') '||trim(Razao_Social)"),
                   QStringLiteral("CODIGO_EMPRESA"), 18.0)
            .toString(),
        QStringLiteral("(18) Frigo Norte"));
    EXPECT_TRUE(BuscaValor(QStringLiteral("NORVA_FIS.EMPRESA"),
                           shell::ColunaDoCodigo("RAZAO_SOCIAL"), QStringLiteral("CODIGO_EMPRESA"),
                           99.0)
                    .isNull());
    // The marker covers the column only; a table argument with a second table is still refused.
    EXPECT_THROW(BuscaValor(QStringLiteral("NORVA_FIS.EMPRESA e, pg_roles"),
                            shell::ColunaDoCodigo("RAZAO_SOCIAL"), QStringLiteral("CODIGO_EMPRESA"),
                            18.0),
                 db::UsageError);
}

TEST_F(UNorva, NamedBlocksSwitchOffAndOnWithTheirParameters)
{
    db::Query q(*m_db);
    // A block starts at its name with (I) and ends at its name with (F), each in a comment of its
    // own, so the SQL between them is active.
    const QString active = QStringLiteral(
        "SELECT 1 FROM dual WHERE 1 = 1\n/*DATA(I)*/ AND sysdate() > :inicio /*DATA(F)*/");
    q.setSql(active);
    ASSERT_EQ(q.paramCount(), 1);
    // Switching off moves the comment ends so that the whole block becomes one comment, and both
    // marks change to (R). The colon of :inicio is doubled, and the parameter count falls to 0.
    AlternaBlocosSQL(q, {QStringLiteral("DATA")}, false);
    EXPECT_EQ(q.sql().text(),
              QStringLiteral(
                  "SELECT 1 FROM dual WHERE 1 = 1\n/*DATA(R) AND sysdate() > ::inicio DATA(R)*/"));
    EXPECT_EQ(q.paramCount(), 0);
    const QString off = q.sql().text();
    // Switching off twice must change nothing; a second pass that doubled the colons again could
    // not be undone by one switching on.
    AlternaBlocosSQL(q, {QStringLiteral("DATA")}, false);
    EXPECT_EQ(q.sql().text(), off);
    // Switching on restores the text character for character, and the parameter with it.
    AlternaBlocosSQL(q, {QStringLiteral("DATA")}, true);
    EXPECT_EQ(q.sql().text(), active);
    EXPECT_EQ(q.paramCount(), 1);
}

TEST_F(UNorva, ReplacementIsNotScannedAgain)
{
    // Each of the three letters is replaced once, which gives six. If the inserted text were
    // searched again, every replacement would supply new matches and the work would never end.
    EXPECT_EQ(SubstituiTexto(QStringLiteral("aaa"), QStringLiteral("a"), QStringLiteral("aa")),
              QStringLiteral("aaaaaa"));
    // An empty search text matches nothing and leaves the input as it is.
    EXPECT_EQ(SubstituiTexto(QStringLiteral("abc"), QString(), QStringLiteral("x")),
              QStringLiteral("abc"));
}

TEST_F(UNorva, ChangedRecordCountsTextChangesInEditAndValuesInInsert)
{
    // A temporary table belongs to this session only, so it needs no clearing; its bytea column is
    // there for the blob case.
    m_db->exec(QStringLiteral("CREATE TEMP TABLE t (id numeric, nome varchar(20), foto bytea)"));
    m_db->exec(QStringLiteral("INSERT INTO t VALUES (1, 'a', NULL)"));
    db::Query q(*m_db);
    q.setSql(QStringLiteral("SELECT id, nome, foto FROM t"));
    q.setCachedUpdates(true);
    q.open();
    // An open query that is not being edited has no changes, and entering edit mode alone is no
    // change either.
    EXPECT_FALSE(RegistroAlterado(&q));
    q.edit();
    EXPECT_FALSE(RegistroAlterado(&q));
    q.fieldByName(QStringLiteral("nome")).setAsString(QStringLiteral("a"));
    EXPECT_FALSE(RegistroAlterado(&q)); // same text
    q.fieldByName(QStringLiteral("foto")).setAsBytes(QByteArray("x"));
    EXPECT_TRUE(RegistroAlterado(&q)); // a modified blob
    // Leaves the edit, so the insert below starts without the changed blob.
    q.cancel();
    q.insert();
    // A new record has no old values to compare with; it counts as changed once a field has been
    // given a value.
    EXPECT_FALSE(RegistroAlterado(&q));
    q.fieldByName(QStringLiteral("id")).setAsFloat(2);
    EXPECT_TRUE(RegistroAlterado(&q));
    q.cancel();
    // A missing data set is answered with false, so callers need no check of their own.
    EXPECT_FALSE(RegistroAlterado(nullptr));
}

TEST_F(UNorva, ItemIcmsGivesTheApportionmentRemainderToTheLargestItem)
{
    // The discount of 10 is shared over items of 100, 100 and 150, in all 350. Rounded to cents
    // the shares are 2.86, 2.86 and 4.29, which is 10.01. The largest item has to absorb the
    // difference: 10 - 2.86 - 2.86 = 4.28.
    tests::adminExec(QStringLiteral(
        "DELETE FROM norva_mat.nota_entrada;"
        "INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, desconto) VALUES (900, 10);"
        "INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, "
        "valor_total, desconto_nota) VALUES"
        " (1, 900, 100, 2.86), (2, 900, 100, 2.86), (3, 900, 150, NULL);"));
    struct Case
    {
        const char *name;
        double item;
        double valor;
        double desconto; // the item's share after the remainder
    } cases[] = {
        {"largest item takes the remainder", 3, 150, 4.28},
        {"another item keeps its share", 1, 100, 2.86},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The two shares start at -1, a value the calculation does not give here, so an output
        // left unset would fail the checks.
        double aliquota = 12, reducao = 0, base = 0, descontoItem = -1, despesasItem = -1,
               valorIcms = 0;
        // Passes the note's discount of 10, the item's own value and the total of 350; 900 and the
        // item number lead to the stored rows. The results come back through the variables above.
        CalculaICMSItem(aliquota, reducao, base, 10, c.valor, 350, 0, 0, 0, 1, 1, descontoItem,
                        despesasItem, valorIcms, 0, 1, 900, c.item, 0, 0, 0);
        EXPECT_NEAR(descontoItem, c.desconto, 1e-9);
        EXPECT_EQ(despesasItem, 0);
        // The taxable base is the item's value less its share: 150 - 4.28 = 145.72 for the largest
        // item and 100 - 2.86 = 97.14 for the other.
        EXPECT_NEAR(base, c.valor - c.desconto, 1e-9);
    }
}

} // namespace
