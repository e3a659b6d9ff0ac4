// The stand-ins the save, close and reopen of a document rely on: own-issued numbering (per call,
// per company and kind, never the same number to two sessions), the validation that replaces a
// document's divergence rows, the tax authority's reply and the manifest, the items' notes in the
// payables, the session's replication mode and the small helpers of the fiscal checks.
#include "chamadas.h"

#include <tests/support/db_environment.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/transaction.h>

#include <QString>
#include <QVariant>

#include <memory>

namespace {

// Tests run against rows that SetUp rewrites through adminExec, then call the database routines
// from the fixture's session and compare what they return or leave in the tables. The helpers
// gera, valida and divergencias take the database as a parameter, so a test can issue the same
// call from a second session. Where two sessions compete, the second one gets a 300 ms lock
// time-out, which turns waiting into an error the test can catch. A refusal arrives as db::Error;
// ADD_FAILURE right after the call reports a routine that let it through.
class ClosePackagesTest : public ::testing::Test
{
protected:
    // The four documents differ in what the date rule sees: 501 is issued on its entry day, 502 a
    // day after its entry, 503 has no issue date, and 504 belongs to company 2 and is issued three
    // days before its entry. Tests rely on these numbers and dates, so a change here moves their
    // expected texts.
    void SetUp() override
    {
        tests::adminExec(QStringLiteral(
            "DELETE FROM norva.chamada_pacote; DELETE FROM norva.falha_pacote;"
            "DELETE FROM norva.validacao_nota_pacote; DELETE FROM norva.situacao_chave_pacote;"
            "DELETE FROM norva_mat.numeracao_nfe; DELETE FROM norva_mat.nota_entrada_divergencia;"
            "DELETE FROM norva_nfe.historico_manifesto; DELETE FROM norva_fin.titulo_pagar;"
            "DELETE FROM norva_mat.vencimentos_nota; DELETE FROM norva_mat.item_entrada;"
            "DELETE FROM norva_mat.nota_entrada; DELETE FROM norva_fis.conta_contabil;"
            "INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa,"
            "  data_emissao, data_entrada) VALUES"
            " (501, 1, '2026-03-02', '2026-03-02 10:00:00'), (502, 1, '2026-03-05', '2026-03-04'),"
            " (503, 1, NULL, '2026-03-04'), (504, 2, '2026-03-01', '2026-03-04')"));
        database = tests::openDatabase();
    }
    void TearDown() override { database.reset(); }

    // NULL reads as an empty string here, so a query that must tell the two apart has to mark NULL
    // itself, as the title query does with coalesce and '-'.
    QString text(const QString &sql, const db::Binds &binds = {})
    {
        return database->value(sql, binds).toString();
    }
    int count(const QString &sql) { return database->value(sql).toInt(); }
    // Takes the connection as a parameter because the caller checks a session other than the
    // fixture's own.
    QString failure(db::Database &on, const QString &sql)
    {
        try {
            (void)on.value(sql);
        } catch (const db::Error &e) {
            // The SQLSTATE comes first so that a caller can match it with startsWith and ignore
            // the wording of the message.
            return e.sqlState() + QLatin1Char(' ') + e.message();
        }
        // Empty means the statement succeeded; a caller expecting a certain state then fails its
        // startsWith check as well.
        return {};
    }

    std::unique_ptr<db::Database> database;
};

// ---------------------------------------------------------------------------------------------
// Own-issued numbering
// ---------------------------------------------------------------------------------------------

const QString kGera = QStringLiteral(
    "SELECT /*PRG #1753*/ NORVA_MAT.GERAR_NUMERO_NFE(:CODIGO_EMPRESA,:TIPO_NOTA) NUMERO_NOTA FROM "
    "DUAL");

// Company and kind are QVariants so that a test can pass NULL for either. The number comes back as
// a double, and a NULL result would read as 0, which no expected number equals.
double gera(db::Database &on, const QVariant &empresa, const QVariant &tipo)
{
    return on
        .value(kGera, db::Binds{{QStringLiteral("CODIGO_EMPRESA"), empresa},
                                {QStringLiteral("TIPO_NOTA"), tipo}})
        .toDouble();
}

// The cases build on one another and must stay in this order. The stored 1200 gives 1201 and 1202
// for company 1 and kind NE, while NEP and DS have no row yet and start at 1.
TEST_F(ClosePackagesTest, eachDrawConsumesTheNextNumberOfItsCompanyAndKind)
{
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.numeracao_nfe (codigo_empresa, tipo_nota, ultimo_numero) "
        "VALUES (1, 'NE', 1200)"));
    struct Caso
    {
        double empresa; // keys travel as doubles
        const char *tipo;
        double numero;
    };
    // The lower-case "ne" continues the NE counter with 1203 instead of starting at 1, so the kind
    // is matched without regard to case.
    const Caso casos[] = {
        {1, "NE", 1201}, {1, "NE", 1202}, {1, "NEP", 1}, {1, "DS", 1},
        {2, "NE", 1},    {1, "ne", 1203}, {1, "NEP", 2}, {2, "NE", 2},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2").arg(c.empresa).arg(QLatin1String(c.tipo)).toStdString());
        EXPECT_EQ(gera(*database, c.empresa, QString::fromLatin1(c.tipo)), c.numero);
    }
    // Eight draws leave four counter rows, each holding the last number handed out. A fifth row
    // would mean that "ne" had opened a counter of its own.
    EXPECT_EQ(text(QStringLiteral(
                  "SELECT string_agg(codigo_empresa || tipo_nota || '=' || ultimo_numero, ' ' "
                  "ORDER BY codigo_empresa, tipo_nota) FROM norva_mat.numeracao_nfe")),
              QStringLiteral("1DS=1 1NE=1203 1NEP=2 2NE=2"));
}

TEST_F(ClosePackagesTest, aDrawRolledBackGivesTheNumberBackAndNoCompanyOrKindIsRefused)
{
    {
        // The table is empty here, so this draw also creates the counter row. The rollback takes
        // the row away again, and the next draw starts at 1 rather than 2.
        db::Transaction t(*database);
        EXPECT_EQ(gera(*database, 1, QStringLiteral("NE")), 1);
        t.rollback();
    }
    EXPECT_EQ(gera(*database, 1, QStringLiteral("NE")), 1);
    const QVariant nulo;
    // A missing company, a missing kind and a kind of blanks are refused with the same message;
    // blanks count as no kind.
    for (const auto &[empresa, tipo] :
         {std::pair{nulo, QVariant(QStringLiteral("NE"))}, std::pair{QVariant(1), nulo},
          std::pair{QVariant(1), QVariant(QStringLiteral("  "))}}) {
        try {
            (void)gera(*database, empresa, tipo);
            ADD_FAILURE() << "a number without company or kind";
        } catch (const db::Error &e) {
            EXPECT_TRUE(e.message().contains(
                QStringLiteral("Informe a empresa e o tipo da nota para gerar o número da nota.")))
                << e.what();
        }
    }
    // The one row comes from the successful draw after the rollback. The three refused calls added
    // no counter.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM norva_mat.numeracao_nfe")), 1);
}

// A second session drawing while the first one's save is open waits for it (seen as a lock
// time-out), and after the first commits gets the following number, whether the counter row
// existed or the first session created it.
TEST_F(ClosePackagesTest, twoSessionsNeverDrawTheSameNumber)
{
    // The two passes need separate proof: with a stored row there is something to lock, while for
    // a first number the second session can't yet see the row the first one has inserted.
    for (const bool linhaExiste : {false, true}) {
        SCOPED_TRACE(linhaExiste ? "counter row stored" : "first number of the company");
        // Emptied at the start of both passes, so company 2 also draws 1 in both.
        tests::adminExec(QStringLiteral("DELETE FROM norva_mat.numeracao_nfe"));
        if (linhaExiste)
            tests::adminExec(QStringLiteral(
                "INSERT INTO norva_mat.numeracao_nfe (codigo_empresa, tipo_nota, ultimo_numero) "
                "VALUES (1, 'NE', 40)"));
        // Stored 40 gives 41, then 42 and 43 after the commit; without a row the numbers are 1, 2
        // and 3.
        const double primeiro = linhaExiste ? 41 : 1;
        auto outra = tests::openDatabase({}, QStringLiteral("Outra"));
        (void)outra->exec(QStringLiteral("SET lock_timeout = '300ms'"));
        {
            db::Transaction t(*database);
            EXPECT_EQ(gera(*database, 1, QStringLiteral("NE")), primeiro);
            try {
                (void)gera(*outra, 1, QStringLiteral("NE"));
                ADD_FAILURE() << "the second session drew while the first one's draw was open";
            } catch (const db::Error &e) {
                // 55P03 is PostgreSQL's lock_not_available, raised when lock_timeout runs out.
                // Another state would mean the draw failed for a reason other than waiting.
                EXPECT_EQ(e.sqlState(), QStringLiteral("55P03")) << e.what();
            }
            // another company's numbers do not wait
            EXPECT_EQ(gera(*outra, 2, QStringLiteral("NE")), 1);
            t.commit();
        }
        // The timed-out attempt used up no number: the second session gets the one right after the
        // committed draw, and the first session then continues from there.
        EXPECT_EQ(gera(*outra, 1, QStringLiteral("NE")), primeiro + 1);
        EXPECT_EQ(gera(*database, 1, QStringLiteral("NE")), primeiro + 2);
    }
}

// ---------------------------------------------------------------------------------------------
// Validation of a document
// ---------------------------------------------------------------------------------------------

QString divergencias(db::Database &on, int nota)
{
    // concat_ws skips NULL, so a row without a divergence type or values has fewer parts. The
    // dates contain the separator too: "05/03/2026/04/03/2026" is valor_a followed by valor_b.
    // Sorting by tipo descending puts O before A, and a document without rows gives an empty
    // string.
    return on
        .value(QStringLiteral(
                   "SELECT coalesce(string_agg(concat_ws('/', tipo, situacao, tipo_divergencia, "
                   "descricao, valor_a, valor_b), ' | ' ORDER BY tipo DESC, descricao), '') FROM "
                   "norva_mat.nota_entrada_divergencia WHERE sequencial_nota_entrada = :nota"),
               db::Binds{{QStringLiteral("nota"), nota}})
        .toString();
}

// Opens no transaction of its own, so a caller can hold one around it and keep the validation
// uncommitted while another session tries.
void valida(db::Database &on, int nota)
{
    on.runBlock(QStringLiteral("CALL pkg_nota_entrada.validar_nota(:SEQUENCIAL_NOTA);"),
                db::Binds{{QStringLiteral("SEQUENCIAL_NOTA"), nota}});
}

// Findings come from two sources: the date rules applied to the document itself, and rows listed
// for it in validacao_nota_pacote, which are copied with their type and situation.
TEST_F(ClosePackagesTest, validationRecordsWhatItsRulesAndTheListedRowsFind)
{
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva.validacao_nota_pacote (sequencial_nota_entrada, descricao, tipo,"
        "  tipo_divergencia, situacao) VALUES"
        " (504, 'Quantidade recebida menor', 'O', 'RF', 'P'),"
        " (504, 'Preço acima da ordem', 'A', NULL, 'P'),"
        " (504, 'Resolvida no console', 'O', NULL, 'R')"));
    struct Caso
    {
        int nota;
        const char *linhas;
    };
    // Dates are compared by day: 501 enters at 10:00 on its issue day and passes. 502 is issued on
    // 5 March and entered on 4 March, so both dates are recorded. 504 breaks no date rule and
    // shows just its three listed rows, with the one already resolved kept as R.
    const Caso casos[] = {
        // same day, entry later in the day: nothing
        {501, ""},
        {502, "O/P/Data de emissão maior que a data de entrada./05/03/2026/04/03/2026"},
        {503, "O/P/Data de emissão não informada."},
        {504, "O/P/RF/Quantidade recebida menor | O/R/Resolvida no console | A/P/Preço acima da "
              "ordem"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nota);
        valida(*database, c.nota);
        EXPECT_EQ(divergencias(*database, c.nota), QString::fromUtf8(c.linhas));
    }
}

// Validating again replaces the pending rows: a finding that went away goes, one that stays is not
// doubled, a resolved row stays resolved; another document's rows are left alone.
TEST_F(ClosePackagesTest, validationReplacesThePendingRowsOfItsDocumentOnly)
{
    // Row 91 is pending and row 92 has no situation at all; both must go when 502 is validated, so
    // NULL counts as pending. Row 93 hangs on document 501 and must survive to the end of the
    // test.
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.nota_entrada_divergencia (id_nota_entrada_divergencia,"
        "  sequencial_nota_entrada, descricao, tipo, situacao) VALUES"
        " (91, 502, 'Antiga pendente', 'O', 'P'), (92, 502, 'Antiga sem situação', 'A', NULL),"
        " (93, 501, 'De outra nota', 'O', 'P')"));
    valida(*database, 502);
    const QString uma =
        QStringLiteral("O/P/Data de emissão maior que a data de entrada./05/03/2026/04/03/2026");
    EXPECT_EQ(divergencias(*database, 502), uma);
    // A second run with nothing changed must give the same single row, not a second copy of it.
    valida(*database, 502);
    EXPECT_EQ(divergencias(*database, 502), uma);

    (void)database->exec(
        QStringLiteral("UPDATE norva_mat.nota_entrada_divergencia SET situacao = 'R' WHERE "
                       "sequencial_nota_entrada = 502"));
    // The finding still holds, but its row is now resolved. Validation has to keep that row and
    // also refrain from adding a pending one with the same content.
    valida(*database, 502);
    EXPECT_EQ(
        divergencias(*database, 502),
        QStringLiteral("O/R/Data de emissão maior que a data de entrada./05/03/2026/04/03/2026"));

    (void)database->exec(
        QStringLiteral("UPDATE norva_mat.nota_entrada SET data_emissao = data_entrada WHERE "
                       "sequencial_nota_entrada = 502"));
    (void)database->exec(
        QStringLiteral("UPDATE norva_mat.nota_entrada_divergencia SET situacao = 'P' WHERE "
                       "sequencial_nota_entrada = 502"));
    // With the dates made equal the rule finds nothing, and the row, set back to pending, is
    // cleared. Had it stayed at R it would have been kept, as the previous step shows.
    valida(*database, 502);
    EXPECT_EQ(divergencias(*database, 502), QString());
    EXPECT_EQ(divergencias(*database, 501), QStringLiteral("O/P/De outra nota"));

    // An unknown document must raise an error naming its number; finding nothing would look the
    // same as a document without divergences.
    try {
        valida(*database, 999);
        ADD_FAILURE() << "an unknown document was validated";
    } catch (const db::Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Nota de entrada 999 não encontrada.")))
            << e.what();
    }
}

// Two sessions validating one document at once would both clear and both record its rows: the
// second one waits for the first one's transaction (seen as a lock time-out); another document
// does not wait.
TEST_F(ClosePackagesTest, twoSessionsDoNotValidateOneDocumentAtOnce)
{
    auto outra = tests::openDatabase({}, QStringLiteral("Outra"));
    (void)outra->exec(QStringLiteral("SET lock_timeout = '300ms'"));
    {
        db::Transaction t(*database);
        // Leaves the transaction on 502 open, so whatever the routine locked stays locked while
        // the second session tries.
        valida(*database, 502);
        try {
            valida(*outra, 502);
            ADD_FAILURE() << "the second session validated while the first one's was open";
        } catch (const db::Error &e) {
            EXPECT_EQ(e.sqlState(), QStringLiteral("55P03")) << e.what();
        }
        // 503 goes through within the same 300 ms limit, so the lock belongs to one document and
        // not to the whole table.
        valida(*outra, 503);
        t.commit();
    }
    valida(*outra, 502);
    // Both sessions have now validated 502, yet one row remains: the later run saw the committed
    // row of the earlier one and replaced it.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM norva_mat.nota_entrada_divergencia "
                                   "WHERE sequencial_nota_entrada = 502")),
              1);
}

// ---------------------------------------------------------------------------------------------
// Physical reception per material
// ---------------------------------------------------------------------------------------------

TEST_F(ClosePackagesTest, receptionDifferencePerMaterial)
{
    // Material 10 is split over two items, to be summed to 6 + 4 = 10 noted and 5 + 2 = 7 checked.
    // Item 5 has the same material but belongs to 502 and must not enter the sum.
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada,"
        "  codigo_material, quantidade, quantidade_conferida) VALUES"
        " (1, 501, 10, 6, 5), (2, 501, 10, 4, 2), (3, 501, 11, 3, NULL), (4, 501, 12, 2, 2.5),"
        " (5, 502, 10, 9, 0)"));
    // Material 11 was not checked, and its NULL counts as received in full: 3 against 3,
    // difference 0. Material 12 received more than noted, 2.5 against 2, and still shows 0.5
    // without a sign.
    EXPECT_EQ(
        text(QStringLiteral("SELECT string_agg(codigo_material || ':' || quantidade_nota || '/' || "
                            "quantidade_recepcao || '/' || diferenca_ajuste_manual, ' ' ORDER BY "
                            "codigo_material) FROM pkg_nota_entrada.ppl_divergencia_nota(501)")),
        QStringLiteral("10:10.0000/7.0000/3.0000 11:3.0000/3.0000/0.0000 "
                       "12:2.0000/2.5000/0.5000"));
    // With a threshold of 1, the difference of 3 for material 10 stays and the 0.5 of material 12
    // drops out.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM "
                                   "pkg_nota_entrada.ppl_divergencia_nota(501) WHERE "
                                   "diferenca_ajuste_manual >= 1")),
              1);
}

// ---------------------------------------------------------------------------------------------
// Tax authority and manifest
// ---------------------------------------------------------------------------------------------

TEST_F(ClosePackagesTest, keySituationIsTheListedReplyOrAuthorised)
{
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva.situacao_chave_pacote (chave, resposta) VALUES ('K1', '101|CANCELADA'),"
        " ('K2', 'NÃO LOCALIZADA')"));
    const QString sql =
        QStringLiteral("SELECT pkg_mde.fn_situacao_chave(:pn_cod_empresa, :pv_tipo_consulta, "
                       ":pv_chave) vv_retorno FROM DUAL");
    // K1 and K2 return their stored text unchanged, whatever its form. K3 has no row and gets the
    // default reply.
    for (const auto &[chave, resposta] :
         {std::pair{"K1", "101|CANCELADA"}, std::pair{"K2", "NÃO LOCALIZADA"},
          std::pair{"K3", "100|AUTORIZADA"}}) {
        SCOPED_TRACE(chave);
        EXPECT_EQ(text(sql, db::Binds{{QStringLiteral("pn_cod_empresa"), QStringLiteral("1")},
                                      {QStringLiteral("pv_tipo_consulta"), QStringLiteral("NFE")},
                                      {QStringLiteral("pv_chave"), QString::fromLatin1(chave)}}),
                  QString::fromUtf8(resposta));
    }
}

TEST_F(ClosePackagesTest, manifestWritesOneHistoryRowPerCall)
{
    const QString bloco = QStringLiteral(
        "CALL pkg_mde.manifesto_mde_individual(:pv_manifesto_tipo, :pv_tipo_consulta, :pv_chave, "
        ":pv_codigo_empresa, :pv_justificativa);");
    // Type and key are the two values the cases vary. The justification is sent as an empty
    // string.
    auto manifesta = [&](const QVariant &tipo, const QVariant &chave) {
        database->runBlock(bloco,
                           db::Binds{{QStringLiteral("pv_manifesto_tipo"), tipo},
                                     {QStringLiteral("pv_tipo_consulta"), QStringLiteral("NFE")},
                                     {QStringLiteral("pv_chave"), chave},
                                     {QStringLiteral("pv_codigo_empresa"), 1},
                                     {QStringLiteral("pv_justificativa"), QString()}});
    };
    manifesta(QStringLiteral("1"), QStringLiteral("35260312345678000190550010000012341000012345"));
    // concat_ws would leave a trailing slash for an empty string but skips NULL, so the expected
    // text, ending at the user, shows that the empty justification was stored as NULL. The user is
    // session_user in upper case, which is the login and does not change with SET ROLE.
    EXPECT_EQ(text(QStringLiteral(
                  "SELECT concat_ws('/', chave_acesso, evento, usuario, justificativa) FROM "
                  "norva_nfe.historico_manifesto")),
              QStringLiteral("35260312345678000190550010000012341000012345/1/") +
                  text(QStringLiteral("SELECT upper(session_user)")));
    struct Caso
    {
        QVariant tipo, chave;
        const char *mensagem;
    };
    // A NULL key is refused although the type is valid, and type 7 is refused although a key is
    // given, so each case isolates one check.
    const Caso recusas[] = {
        {QStringLiteral("1"), QVariant(), "Informe a chave de acesso para manifestar a nota."},
        {QStringLiteral("7"), QStringLiteral("K"), "Tipo de manifesto inválido: 7."},
    };
    for (const Caso &c : recusas) {
        SCOPED_TRACE(c.mensagem);
        try {
            manifesta(c.tipo, c.chave);
            ADD_FAILURE() << "manifest accepted";
        } catch (const db::Error &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.mensagem))) << e.what();
        }
    }
    // Still the single row of the accepted call; the refusals wrote no history.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM norva_nfe.historico_manifesto")), 1);
}

// ---------------------------------------------------------------------------------------------
// Items' notes in the payables
// ---------------------------------------------------------------------------------------------

TEST_F(ClosePackagesTest, itemNotesGoIntoTheDocumentsTitlesOnceAndComeOutAgain)
{
    // title 10 names the document, 11 is allotted to it, 12 belongs to another document
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, sequencial_nota_entrada,"
        "  observacao) VALUES (10, 501, 'Pagar no caixa'), (11, NULL, NULL), (12, 502, 'Outra');"
        "INSERT INTO norva_mat.vencimentos_nota (sequencial_nota_entrada, sequencial_titulo_pagar)"
        "  VALUES (501, 11);"
        "INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada,"
        "  codigo_material, detalhes) VALUES (2, 501, 20, 'lote 7'), (1, 501, 21, ' frágil '),"
        "  (3, 501, 22, '  '), (4, 502, 23, 'não')"));
    // A NULL note prints as '-', which keeps it distinct from an empty one and lets the test see
    // title 11 return to NULL.
    const QString obs = QStringLiteral(
        "SELECT string_agg(sequencial_titulo_pagar || '=' || coalesce(observacao, '-'), ' # ' "
        "ORDER BY sequencial_titulo_pagar) FROM norva_fin.titulo_pagar");
    // Runs the routine between switching replication mode on and off, all in one block with
    // document 501 bound once. The routine name is put in with arg because a bind can't stand for
    // an identifier.
    auto bloco = [&](const char *rotina) {
        database->runBlock(QStringLiteral("CALL pkg_rpl.enable_replication_mode();\n"
                                          "CALL pkg_titulo_pagar.%1(:SEQUENCIAL_NOTA);\n"
                                          "CALL pkg_rpl.disable_replication_mode();")
                               .arg(QLatin1String(rotina)),
                           db::Binds{{QStringLiteral("SEQUENCIAL_NOTA"), 501}});
    };
    // Notes follow the item number, not the insert order: item 1 comes first, with its blanks
    // trimmed, then item 2. Item 3 is blank and left out. Title 10 keeps its own text and gets the
    // notes on a new line, title 11 had none and holds just the notes, and title 12 is not
    // touched.
    const QString fechada =
        QStringLiteral("10=Pagar no caixa\n[Itens da nota] 21 - frágil; 20 - lote 7 # "
                       "11=[Itens da nota] 21 - frágil; 20 - lote 7 # 12=Outra");
    bloco("concatena_itens_obs_titulo");
    EXPECT_EQ(text(obs), fechada);
    // Running it again must leave the text as it is, without appending the notes a second time.
    bloco("concatena_itens_obs_titulo");
    EXPECT_EQ(text(obs), fechada);
    // Takes out the appended line together with its line break, so title 10 is back to its own
    // text and title 11 to NULL.
    bloco("apagar_itens_obs_titulo");
    EXPECT_EQ(text(obs), QStringLiteral("10=Pagar no caixa # 11=- # 12=Outra"));
    // With no item notes left to remove, the titles' own texts must come through unharmed.
    bloco("apagar_itens_obs_titulo");
    EXPECT_EQ(text(obs), QStringLiteral("10=Pagar no caixa # 11=- # 12=Outra"));
}

// ---------------------------------------------------------------------------------------------
// Replication mode, digits, accounts
// ---------------------------------------------------------------------------------------------

TEST_F(ClosePackagesTest, replicationModeBelongsToTheSession)
{
    // Both sessions stay open throughout, and the mode is switched in each of them in turn.
    auto outra = tests::openDatabase({}, QStringLiteral("Outra"));
    const QString modo = QStringLiteral("SELECT pkg_rpl.get_replication_mode()");
    EXPECT_EQ(database->value(modo).toInt(), 0);
    database->runBlock(QStringLiteral("CALL pkg_rpl.enable_replication_mode();"));
    EXPECT_EQ(database->value(modo).toInt(), 1);
    EXPECT_EQ(outra->value(modo).toInt(), 0);
    outra->runBlock(QStringLiteral("CALL pkg_rpl.enable_replication_mode();"));
    // Switching off here while the other session is on checks the opposite direction: the other
    // one must still read 1.
    database->runBlock(QStringLiteral("CALL pkg_rpl.disable_replication_mode();"));
    EXPECT_EQ(database->value(modo).toInt(), 0);
    EXPECT_EQ(outra->value(modo).toInt(), 1);
}

TEST_F(ClosePackagesTest, soNumeroKeepsTheDigits)
{
    // "0044" keeps its leading zeros, so the result has to be text and not a number. A text
    // without digits gives NULL, the same as NULL input.
    const std::pair<QVariant, QVariant> casos[] = {
        {QStringLiteral("12.345.678/0001-90"), QStringLiteral("12345678000190")},
        {QStringLiteral("123.456.789-09"), QStringLiteral("12345678909")},
        {QStringLiteral("0044"), QStringLiteral("0044")},
        {QStringLiteral("sem número"), QVariant()},
        {QVariant(), QVariant()},
    };
    for (const auto &[entrada, saida] : casos) {
        SCOPED_TRACE(entrada.toString().toStdString());
        const QVariant v =
            database->value(QStringLiteral("SELECT NORVA.SO_NUMERO(:texto) FROM DUAL"),
                            db::Binds{{QStringLiteral("texto"), entrada}});
        // Compared separately because a NULL and an empty string both turn into an empty QString,
        // which the next check could not tell apart.
        EXPECT_EQ(v.isNull(), saida.isNull());
        EXPECT_EQ(v.toString(), saida.toString());
    }
}

TEST_F(ClosePackagesTest, possuiFilhosTellsSummingAccountsFromPostingOnes)
{
    // 1 sums 2 and 3; 3 sums 4; 5 stands alone
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, conta,"
        "  codigo_conta_contabil_pai) VALUES (1, 1, 1, NULL), (2, 1, 11, 1), (3, 1, 12, 1),"
        "  (4, 1, 121, 3), (5, 1, 2, NULL)"));
    // Account 3 has a parent and a child and counts as summing, since having children decides it.
    // Account 99 does not exist and gives 0 instead of an error.
    for (const auto &[conta, filhos] : {std::pair{1, 1}, std::pair{2, 0}, std::pair{3, 1},
                                        std::pair{4, 0}, std::pair{5, 0}, std::pair{99, 0}}) {
        SCOPED_TRACE(conta);
        EXPECT_EQ(
            database
                ->value(QStringLiteral("SELECT pkg_conta_contabil.possui_filhos(:c) FROM DUAL"),
                        db::Binds{{QStringLiteral("c"), conta}})
                .toInt(),
            filhos);
    }
}

// ---------------------------------------------------------------------------------------------
// What all of them share
// ---------------------------------------------------------------------------------------------

// Each routine logs its call in the caller's transaction and commits nothing: the caller's rollback
// takes its rows and its log away. The failure switch makes it raise before it writes.
TEST_F(ClosePackagesTest, callsAreLoggedCommitNothingAndObeyTheFailureSwitch)
{
    struct Caso
    {
        const char *chamada;
        // Serves twice: as the name expected in the call log and as the key of the failure row
        // that makes the same routine raise.
        const char *rotina;
        const char *argumentos;
        // Must read 0 before the call and again after it is undone. "SELECT 0" stands where the
        // case has no written rows to count.
        const char *escrita; // count of what the call writes
    };
    // Document 502 is used for the validation because its dates produce a finding; 501 would write
    // nothing and its count would be 0 even without a rollback. The manifest's logged arguments
    // end at the company, as its NULL justification is left out.
    const Caso casos[] = {
        {"SELECT norva_mat.gerar_numero_nfe(1, 'NE')", "norva_mat.gerar_numero_nfe", "1, NE",
         "SELECT count(*) FROM norva_mat.numeracao_nfe"},
        {"CALL pkg_nota_entrada.validar_nota(502)", "pkg_nota_entrada.validar_nota", "502",
         "SELECT count(*) FROM norva_mat.nota_entrada_divergencia"},
        {"SELECT pkg_mde.fn_situacao_chave('1', 'NFE', 'K')", "pkg_mde.fn_situacao_chave",
         "1, NFE, K", "SELECT 0"},
        {"CALL pkg_mde.manifesto_mde_individual('1', 'NFE', 'K', 1, NULL)",
         "pkg_mde.manifesto_mde_individual", "1, NFE, K, 1",
         "SELECT count(*) FROM norva_nfe.historico_manifesto"},
        {"CALL pkg_titulo_pagar.concatena_itens_obs_titulo(501)",
         "pkg_titulo_pagar.concatena_itens_obs_titulo", "501",
         "SELECT count(observacao) FROM norva_fin.titulo_pagar"},
        {"CALL pkg_titulo_pagar.apagar_itens_obs_titulo(501)",
         "pkg_titulo_pagar.apagar_itens_obs_titulo", "501", "SELECT 0"},
        {"CALL pkg_rpl.enable_replication_mode()", "pkg_rpl.enable_replication_mode", "",
         "SELECT pkg_rpl.get_replication_mode()"},
        {"CALL pkg_rpl.disable_replication_mode()", "pkg_rpl.disable_replication_mode", "",
         "SELECT 0"},
    };
    // Gives the note routine an item note and a title without text, so that a call which did
    // persist would raise count(observacao) from 0 to 1.
    tests::adminExec(QStringLiteral(
        "INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, sequencial_nota_entrada)"
        "  VALUES (10, 501);"
        "INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada,"
        "  detalhes) VALUES (1, 501, 'nota do item')"));
    // Functions are read through value and procedures run through exec, chosen by how the
    // statement begins.
    auto run = [&](const QString &sql) {
        if (sql.startsWith(QStringLiteral("SELECT")))
            (void)database->value(sql);
        else
            (void)database->exec(sql);
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.chamada);
        const QString chamada = QString::fromUtf8(c.chamada);
        const QString escrita = QString::fromUtf8(c.escrita);
        // expectLoggedCall demands exactly one row in the log, so the log is emptied before each
        // case.
        tests::adminExec(QStringLiteral("DELETE FROM norva.chamada_pacote"));
        {
            db::Transaction t(*database);
            // Read inside the transaction, where txid_current keeps returning the same id; the log
            // row must carry it, which proves that the routine did not log from a transaction of
            // its own.
            const QVariant txid = database->value(QStringLiteral("SELECT txid_current()"));
            run(chamada);
            // Has to come before the rollback, which removes the log row it looks for.
            tests::expectLoggedCall(*database, c.rotina, c.argumentos, txid);
            t.rollback();
        }
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM norva.chamada_pacote")), 0);
        // For enable_replication_mode this reads the mode itself, so the rollback must also reset
        // the session's switch to 0.
        EXPECT_EQ(count(escrita), 0);

        tests::adminExec(QStringLiteral("INSERT INTO norva.falha_pacote (rotina, mensagem) "
                                        "VALUES ('%1', 'Falha simulada.')")
                             .arg(QLatin1String(c.rotina)));
        // This call runs outside the explicit transaction, so what it wrote before failing would
        // not be hidden by a rollback of the test's.
        try {
            run(chamada);
            ADD_FAILURE() << "the switch did not stop the call";
        } catch (const db::Error &e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("Falha simulada."))) << e.what();
        }
        EXPECT_EQ(count(escrita), 0);
        // Removes the switch so that it does not outlast its case.
        tests::adminExec(QStringLiteral("DELETE FROM norva.falha_pacote"));
    }
}

// The rows the stand-ins answer from are the tests' to write; a session only reads them.
TEST_F(ClosePackagesTest, sessionsOnlyReadTheRowsTheStandInsAnswerFrom)
{
    // Inserts are tried on both tables and a delete on one, from the fixture's session, while
    // SetUp changes the same tables through adminExec.
    const char *escritas[] = {
        "INSERT INTO norva.validacao_nota_pacote (sequencial_nota_entrada, descricao, tipo) "
        "VALUES (501, 'x', 'O')",
        "INSERT INTO norva.situacao_chave_pacote (chave, resposta) VALUES ('K', '100|AUTORIZADA')",
        "DELETE FROM norva.situacao_chave_pacote",
    };
    for (const char *sql : escritas) {
        SCOPED_TRACE(sql);
        EXPECT_THROW((void)database->exec(QString::fromUtf8(sql)), db::Error);
    }
}

// Before the role is set a login reaches no helper of the suite in schema norva.
TEST_F(ClosePackagesTest, helpersNeedTheRole)
{
    // Built by hand from the connection parameters, because this session has to stay without the
    // role.
    db::Database plain;
    plain.setDatabaseName(QStringLiteral("Sessao"));
    plain.setParams(tests::connectionParams());
    plain.open();
    for (const char *sql :
         {"SELECT norva.so_numero('1-2')", "SELECT norva.registra_chamada('x', 'y')"}) {
        SCOPED_TRACE(sql);
        // 42501 is PostgreSQL's insufficient_privilege. A missing function would give another
        // state, so the check also shows that the refusal is about rights.
        EXPECT_TRUE(failure(plain, QString::fromUtf8(sql)).startsWith(QStringLiteral("42501")));
    }
}

} // namespace
