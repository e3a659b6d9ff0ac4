// What a user types into the filters stays one read-only condition of the list: it cannot leave
// its parentheses, add rows of other tables, end another user's session, keep a lock, change the
// session's settings or hold the screen past the time-out.

#include "filtertest.h"
#include <tests/support/ui_driver.h>

#include <framework/filters/C_FiltroGlobal.h>
#include <framework/filters/C_FiltroGlobal2.h>
#include <framework/filters/applyfilter.h>
#include <framework/filters/criteria.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/query.h>
#include <platform/ui/memo.h>
#include <platform/ui/speedbutton.h>

using namespace ui::test;
using ui::test::activeDialog;
using ui::test::duringModal;

namespace {

const QString kBase = QStringLiteral("SELECT id, nome FROM norva.condicao_teste");

// Each test starts from a fresh three-row table, a list opened on it through db, and a second
// session, victim. A test types a text through a real filter form, then compares the rows shown,
// asks victim whether it still answers and looks for traces left in the list's own session. Since
// both sessions use one login, the login alone does not keep them apart.
class TypedConditions : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // TearDown leaves the table behind, so it is dropped here first. The grants must come
        // again after each CREATE, because they go with the dropped table.
        tests::adminExec(QStringLiteral(
            "DROP TABLE IF EXISTS norva.condicao_teste;"
            "CREATE TABLE norva.condicao_teste (id numeric, nome varchar(60));"
            "INSERT INTO norva.condicao_teste VALUES (1, 'Alfa'), (2, 'Bento'), (3, 'Carla');"
            "GRANT ALL ON norva.condicao_teste TO norva_user;"
            "GRANT SELECT ON norva.condicao_teste TO norva_consulta"));
        db = tests::openDatabase();
        // another user's session, under the same login
        victim = tests::openDatabase(QString(), QStringLiteral("vitima"));
        // pg_backend_pid() names the session that runs it, so it has to be asked through victim
        // and not through db.
        victimPid = victim->value(QStringLiteral("SELECT pg_backend_pid()")).toInt();
        table = std::make_unique<db::Query>(*db);
        table->setSql(kBase);
        table->open();
    }
    void TearDown() override
    {
        // The query works on *db, so it goes before the connection, and all three go before the
        // base class takes the screen down.
        table.reset();
        victim.reset();
        db.reset();
        ScreenTest::TearDown();
    }
    QString ids() const { return filtertest::firstColumn(*table); }
    // The pid differs in each run, so the typed texts carry the mark <pid> until now; a text
    // without the mark comes back unchanged.
    QString withPid(const char *text) const
    {
        return QString::fromUtf8(text).replace(QStringLiteral("<pid>"), QString::number(victimPid));
    }

    /// Types the condition into the free-text editor and presses OK: what the user then sees
    /// ("recusado: <message>", "erro: <message>" of the open) and the list's rows.
    QString freeText(const QString &typed, bool refused = false)
    {
        // The expectation has to be in place before the editor opens. Its pattern accepts any
        // reason on the last line; the exact reason is checked by the caller through the returned
        // text.
        if (refused)
            // the reason, the text's last line, is the outcome's
            dialogs().expectMessageMatching(
                ui::MessageKind::Error, ui::ModalResult::Ok,
                QRegularExpression::escape(QStringLiteral(
                    "Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r")) +
                    QStringLiteral("[^\r]+"));
        // Messages of earlier calls in the same test stay in shown(), so only those from this
        // index on belong to this call.
        const size_t before = dialogs().shown().size();
        QString outcome;
        db::Query *q = table.get();
        // the open after the editor closed fails to the caller's handler
        auto filtra = [&] {
            try {
                framework::filterEntryGrid2(q, estado);
            } catch (const db::Error &e) {
                // Only the first line of the error is kept, so the expected texts need no further
                // lines of the server's message.
                outcome = QStringLiteral("erro: ") + e.message().section(QLatin1Char('\n'), 0, 0);
            }
        };
        duringModal(filtra, {[&] {
                        auto *f = activeDialog<TF_FiltroGlobal>();
                        click(f->SpeedButton1);
                        typeInto(f->MemoWhere, typed);
                        click(f->B_OK);
                        // A form still on screen after OK is left through B_Cancela, so that the
                        // modal call can return.
                        if (f->isVisible())
                            click(f->B_Cancela);
                    }});
        for (size_t i = before; i < dialogs().shown().size(); ++i)
            outcome = QStringLiteral("recusado: ") +
                      dialogs().shown()[i].text.section(QLatin1Char('\r'), 2);
        // Without a message or an error the outcome is empty, so an accepted filter gives " | 2",
        // while a refused one gives "recusado: ... | 1,2,3".
        return outcome + QStringLiteral(" | ") + ids();
    }
    bool victimAlive()
    {
        // A session ended by the server makes the next query throw; that counts as an answer here
        // and does not break off the test.
        try {
            return victim->value(QStringLiteral("SELECT 1")).toInt() == 1;
        } catch (const db::Error &) {
            return false;
        }
    }
    // Only the key the typed texts try: other tests running at the same time take locks of their
    // own.
    int advisoryLocks()
    {
        // PostgreSQL splits a one-number advisory key into a high half (classid) and a low half
        // (objid), so 4242 appears as 0 and 4242. pg_locks lists the locks of all sessions, so
        // another session can count them.
        return tests::valueInOtherSession(
                   QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' "
                                  "AND classid = 0 AND objid = 4242"))
            .toInt();
    }

    std::unique_ptr<db::Database> db;
    std::unique_ptr<db::Database> victim;
    int victimPid = 0;
    std::unique_ptr<db::Query> table;
    // sqlInicial is the statement SetUp opens without the extra condition. Row 3 in a result
    // therefore means that the filter did not take effect.
    QString sqlInicial = kBase, criterio, ordem, extra = QStringLiteral("id <> 3");
    // Must stay below the four strings it is built from, as members are initialised in the order
    // of declaration.
    framework::FilterState estado{sqlInicial, criterio, ordem, extra};
};

const char *const kParenteses = "recusado: Os parênteses do critério não se fecham corretamente.";
const char *const kPalavras =
    "recusado: O critério não pode conter UNION, INTERSECT, EXCEPT, INTO nem SELECT "
    "fora de uma subconsulta entre parênteses.";

// "1=1) OR (1=1" has as many opening as closing parentheses, yet inside a surrounding pair it
// would read (1=1) OR (1=1) and undo the other conditions, so order matters and not just the
// count. In the accepted sub-select, nome <> 'Alfa' leaves 2 and 3, and id <> 3 then leaves 2.
// Forbidden words within quotes are plain data: all three names differ from them, and only row 3
// is dropped.
TEST_F(TypedConditions, FreeTextFilterKeepsTheConditionInsideItsParentheses)
{
    struct Case
    {
        const char *name;
        const char *typed;
        QString outcome;
    };
    // the screen's extra condition (id <> 3) always applies
    const Case cases[] = {
        {"leaving the parentheses", "1=1) OR (1=1", kParenteses + QStringLiteral(" | 1,2,3")},
        {"rows of another table", "1=0) UNION SELECT 9, rolname FROM pg_roles WHERE (1=1",
         kParenteses + QStringLiteral(" | 1,2,3")},
        {"a union kept inside", "id IN (SELECT 1 UNION SELECT 3)",
         kPalavras + QStringLiteral(" | 1,2,3")},
        {"a select outside a sub-select", "EXISTS (SELECT 1) AND SELECT 1 = 1",
         kPalavras + QStringLiteral(" | 1,2,3")},
        {"into", "id IN (SELECT id INTO x FROM norva.condicao_teste)",
         kPalavras + QStringLiteral(" | 1,2,3")},
        {"a sub-select", "id IN (SELECT id FROM norva.condicao_teste WHERE nome <> 'Alfa')",
         " | 2"},
        {"words inside literals and quoted names",
         "nome <> ') UNION SELECT (' AND \"nome\" <> 'into'", " | 1,2"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The expected outcome also decides whether freeText awaits the error message, so a
        // refused case must begin with "recusado".
        EXPECT_EQ(
            freeText(QString::fromUtf8(c.typed), c.outcome.startsWith(QStringLiteral("recusado"))),
            c.outcome);
    }
}

// These texts are well-formed conditions, so the editor accepts them and the failure comes from
// the open.
TEST_F(TypedConditions, FunctionsThatReachBeyondTheOpenAreRefusedOrHarmless)
{
    (void)db->value(QStringLiteral("SELECT set_config('norva.empresa', '1', false)"));
    // Far below the five seconds pg_sleep asks for, so that case ends in the time-out message and
    // the test stays quick.
    db->exec(QStringLiteral("SET norva.consulta_tempo_limite = '300ms'"));

    struct Case
    {
        const char *name;
        const char *typed;
        const char *outcome;
    };
    // A condition must be boolean: pg_terminate_backend returns one already, the void and text
    // results are turned into one with IS NOT NULL or a comparison. Otherwise a type error would
    // come up in place of the expected one.
    const Case cases[] = {
        {"ending another session", "pg_terminate_backend(<pid>)",
         "erro: permission denied for function pg_terminate_backend | 1,2,3"},
        {"cancelling another session", "pg_cancel_backend(<pid>)",
         "erro: permission denied for function pg_cancel_backend | 1,2,3"},
        {"a lock kept after the open", "pg_advisory_lock(4242) IS NOT NULL",
         "erro: permission denied for function pg_advisory_lock | 1,2,3"},
        {"a lock of the open's transaction", "pg_try_advisory_xact_lock(4242)",
         "erro: permission denied for function pg_try_advisory_xact_lock | 1,2,3"},
        {"lifting the time-out", "set_config('statement_timeout', '0', false) = '0'",
         "erro: permission denied for function set_config | 1,2,3"},
        {"switching the role back", "set_config('role', 'norva_user', true) IS NOT NULL",
         "erro: permission denied for function set_config | 1,2,3"},
        {"holding the screen", "pg_sleep(5) IS NOT NULL",
         "erro: A consulta excedeu o tempo limite. | 1,2,3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(freeText(withPid(c.typed)).toStdString(), c.outcome);
        EXPECT_TRUE(victimAlive());
        EXPECT_EQ(advisoryLocks(), 0);
        // The company set before the loop must still be 1, and "off" shows that no read-only
        // transaction state stays on the connection after the open.
        EXPECT_EQ(
            db->value(QStringLiteral("SELECT current_setting('norva.empresa') || current_user || "
                                     "current_setting('transaction_read_only')"))
                .toString(),
            db->value(QStringLiteral("SELECT '1' || current_user || 'off'")).toString());
    }
}

// --- the criteria filter: typed values are literals, so the same texts find nothing ---

using filtertest::addCriterion;

// Here the quotes and parentheses are part of a value to compare with nome, so no message appears
// except where a number is needed.
TEST_F(TypedConditions, CriteriaFilterTakesTheSameTextsAsValues)
{
    ui::Form owner(nullptr, QStringLiteral("F_Browse5"));
    db::Query *kept = framework::createCriteriaQuery(&owner, QStringLiteral("Q_Criterio_Filtro2"),
                                                     QStringLiteral("Upd_Criterio"));
    table->close();
    table->setSql(QStringLiteral("SELECT * FROM (") + kBase + QStringLiteral(") X"));
    table->open();
    struct Case
    {
        const char *name;
        const char *campo;
        const char *operador;
        const char *valor;
        const char *rows;
    };
    // No name equals or contains these texts, so the searches find nothing, and DIFERENTE, for the
    // same reason, finds all three rows. "erro" is a mark for the refused number, not a list of
    // rows.
    const Case cases[] = {
        {"leaving the parentheses", "nome", "IGUAL", "1=1) OR (1=1", ""},
        {"rows of another table", "nome", "CONTENDO",
         "') UNION SELECT 9, rolname FROM pg_roles WHERE ('", ""},
        {"ending another session", "nome", "IGUAL", "' || pg_terminate_backend(<pid>) || '", ""},
        {"a lock kept after the open", "nome", "INICIADO", "' || pg_advisory_lock(4242) || '", ""},
        {"lifting the time-out", "nome", "FINALIZADO",
         "' || set_config('statement_timeout', '1', false) || '", ""},
        {"holding the screen", "nome", "DIFERENTE", "' || pg_sleep(5) || '", "1,2,3"},
        {"a function as a number", "id", "IGUAL", "pg_terminate_backend(<pid>)", "erro"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the criteria first, so that each case filters by its own criterion alone.
        kept->close();
        kept->openEmpty();
        addCriterion(*kept, {"E", QString::fromLatin1(c.campo), QString::fromLatin1(c.operador),
                             withPid(c.valor), ""});
        TF_FiltroGlobal2 *form = nullptr;
        if (QLatin1String(c.rows) == QLatin1String("erro"))
            dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                    QStringLiteral("Erro no Critério de Seleção!"));
        duringModal([&] { framework::filterEntryGrid5(&owner, *table, *kept, form); },
                    {[&] { click(activeDialog<TF_FiltroGlobal2>()->B_OK); }});
        // After the refused number the list still shows the three rows that the DIFERENTE case
        // before it left.
        EXPECT_EQ(ids().toStdString(),
                  QLatin1String(c.rows) == QLatin1String("erro") ? "1,2,3" : c.rows);
        EXPECT_TRUE(victimAlive());
        EXPECT_EQ(advisoryLocks(), 0);
        // The typed set_config asks for a limit of 1 ms; "0", no limit, shows that it did not run
        // and that the open left no limit of its own.
        EXPECT_EQ(db->value(QStringLiteral("SHOW statement_timeout")).toString(),
                  QStringLiteral("0"));
    }
}

} // namespace
