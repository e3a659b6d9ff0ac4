// The server's errors a user can meet, provoked on a real session, shown by the error dialog in
// Portuguese from the installation's texts; the server's own text stays behind the details.
#include <framework/suite/U_Erro.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <platform/db/database.h>
#include <platform/ui/guard.h>
#include <platform/ui/memo.h>
#include <platform/ui/speedbutton.h>

#include <QElapsedTimer>
#include <QTimer>

#include <libpq-fe.h>

#include <functional>
#include <memory>

namespace {

/// A session of the administrative role: the other user holding locks (it may set any timeout).
class AdminSession
{
public:
    explicit AdminSession(const QString &database)
    {
        // The two byte arrays own the text the values array points to, so they must live until the
        // connection call returns. Host and password are not given, so libpq takes them from its
        // environment or its defaults.
        const QByteArray d = database.toUtf8(), u = qgetenv("NORVA_PG_ADMIN");
        const char *keys[] = {"dbname", "user", nullptr};
        const char *values[] = {d.constData(), u.constData(), nullptr};
        m_conn = PQconnectdbParams(keys, values, 0);
        EXPECT_EQ(PQstatus(m_conn), CONNECTION_OK) << PQerrorMessage(m_conn);
    }
    // Ending the session makes the server roll back whatever transaction it still has open, which
    // releases its row locks.
    ~AdminSession() { PQfinish(m_conn); }
    void run(const char *sql)
    {
        // The text may hold several statements; PQexec runs them all and returns the last result.
        // That can be rows, as after the SELECT that locks a row, or a plain command, so both
        // outcomes count as success.
        PGresult *r = PQexec(m_conn, sql);
        EXPECT_TRUE(PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK)
            << sql << ": " << PQerrorMessage(m_conn);
        PQclear(r);
    }
    /// Sends sql without waiting for it (it may block on a lock); finish() collects it.
    void send(const char *sql) { EXPECT_EQ(PQsendQuery(m_conn, sql), 1) << PQerrorMessage(m_conn); }
    // Waits for the statement given to send() and discards its results until libpq returns null.
    // With nothing sent the first call already gives null, so it may be called after every case.
    void finish()
    {
        while (PGresult *r = PQgetResult(m_conn))
            PQclear(r);
    }

private:
    PGconn *m_conn = nullptr;
};

class ServerMessages : public ui::test::ScreenTest
{
protected:
    static void SetUpTestSuite()
    {
        // A clean slate: the installation's texts as the template holds them.
        s_database = tests::cloneDatabase();
        // Parent 1 has a child row and parent 2 has none, so deleting 1 breaks the foreign key
        // while 2 is free for the update and lock cases. The names 'a' and 'b' are the values a
        // duplicate insert runs into.
        tests::adminExec(
            QStringLiteral("CREATE TABLE norva.mensagem_teste (id numeric PRIMARY KEY, nome "
                           "varchar(5) NOT NULL,"
                           "  CONSTRAINT uk_mensagem_teste_nome UNIQUE (nome));"
                           "CREATE TABLE norva.mensagem_teste_item (id numeric PRIMARY KEY,"
                           "  teste numeric CONSTRAINT fk_mensagem_teste_item REFERENCES "
                           "norva.mensagem_teste);"
                           "GRANT SELECT, INSERT, UPDATE, DELETE ON norva.mensagem_teste, "
                           "norva.mensagem_teste_item TO norva_user;"
                           "INSERT INTO norva.mensagem_teste VALUES (1, 'a'), (2, 'b');"
                           "INSERT INTO norva.mensagem_teste_item VALUES (1, 1);"),
            s_database);
    }
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The dialog has its own session. The one the error happens on may be aborted or cut off
        // and could not be relied on for the message texts.
        database = tests::openDatabase(s_database);
        erro.reset(ui::createForm<TF_Erro>());
        instance = erro.get();
        // The address of the member is handed over, not the form itself, so instance has to
        // outlive the installed handler.
        installErrorDialog(&instance);
        tela = std::make_unique<ui::Form>(nullptr, QStringLiteral("F_Tela"));
        botao = new ui::SpeedButton(tela.get(), QStringLiteral("B_Falha"), QStringLiteral("Falha"));
        // The error leaves the click handler as an exception and reaches the application's
        // handler, the way a real form's would. falha and sql are read at the moment of the click,
        // so each case only has to set them.
        botao->onClick = [this] { (void)falha->exec(sql); };
        ui::test::showAndActivate(tela.get());
    }
    void TearDown() override
    {
        // The handler goes first: an error during the rest of the clean-up must not reach a dialog
        // already destroyed.
        ui::setApplicationExceptionHandler({});
        tela.reset();
        erro.reset();
        falha.reset();
        database.reset();
        ScreenTest::TearDown();
    }

    /// Clicks the failing button and returns what the error dialog shows, closing it with its
    /// button; a dialog that does not show within 20 s fails the test.
    QString clickAndRead()
    {
        QString shown = QStringLiteral("<no dialog>");
        QTimer watch;
        QElapsedTimer clock;
        clock.start();
        // The click below does not return while the dialog is open, so a timer running inside the
        // dialog's loop reads the text and presses its button.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (erro->isVisible()) {
                watch.stop();
                shown = erro->Memo1->text();
                ui::test::click(erro->SpeedButton1);
            } else if (clock.elapsed() > 20000) {
                // After 20 s any modal form is closed so that the click can return. The text is
                // then still "<no dialog>", which matches no expected message.
                watch.stop();
                ui::test::closeModalForms();
            }
        });
        watch.start(10);
        ui::test::click(botao);
        EXPECT_FALSE(erro->isVisible());
        return shown;
    }

    // One cloned database serves all tests of the suite, so a test that changes its contents has
    // to undo the change.
    static inline QString s_database;
    std::unique_ptr<db::Database> database; // the dialog's own (Data_Base)
    std::unique_ptr<db::Database> falha;    // the session the error happens on
    QString sql;
    std::unique_ptr<TF_Erro> erro;
    QObject *instance = nullptr;
    std::unique_ptr<ui::Form> tela;
    ui::SpeedButton *botao = nullptr;
};

TEST_F(ServerMessages, EachServerErrorIsShownInPortugueseWithTheServerTextBehind)
{
    using Prepare = std::function<void(db::Database &, AdminSession &)>;
    const Prepare nothing = [](db::Database &, AdminSession &) {};
    const QString perdida = QStringLiteral("A conexão com o banco de dados foi perdida.");
    const struct
    {
        // Each case first brings the two sessions into a state, then runs one statement that must
        // fail, and compares both the translated text and the server's own.
        const char *name;
        Prepare prepare;
        QString sql;
        QString shown;
        QString technical; // a piece of the server's text the details keep ("" when it is ours)
    } cases[] = {
        {"unique key", nothing, "INSERT INTO norva.mensagem_teste VALUES (9, 'a')",
         "Já existe um registro com estes dados (restrição uk_mensagem_teste_nome).",
         "duplicate key value violates unique constraint \"uk_mensagem_teste_nome\"\nKey "
         "(nome)=(a) already exists."},
        {"foreign key, missing parent", nothing,
         "INSERT INTO norva.mensagem_teste_item VALUES (9, 99)",
         "O registro informado não existe no cadastro a que se refere (restrição "
         "fk_mensagem_teste_item).",
         "violates foreign key constraint \"fk_mensagem_teste_item\""},
        {"foreign key, row still referenced", nothing,
         "DELETE FROM norva.mensagem_teste WHERE id = 1",
         "O registro não pode ser excluído ou alterado: há outros registros ligados a ele "
         "(restrição fk_mensagem_teste_item).",
         "is still referenced from table \"mensagem_teste_item\""},
        {"not null", nothing, "INSERT INTO norva.mensagem_teste (id) VALUES (8)",
         "O campo nome é de preenchimento obrigatório.", "violates not-null constraint"},
        {"value too long", nothing,
         "UPDATE norva.mensagem_teste SET nome = 'abcdefgh' WHERE id = 2",
         "O texto informado é maior do que o campo permite.",
         "value too long for type character varying(5)"},
        {"invalid number", nothing, "SELECT CAST('12a' AS numeric)", "Número inválido.",
         "invalid input syntax for type numeric: \"12a\""},
        {"invalid integer", nothing, "SELECT CAST('1.5' AS integer)", "Número inválido.",
         "invalid input syntax for type integer"},
        {"date out of range", nothing, "SELECT CAST('31/02/2026' AS date)", "Data inválida.",
         "date/time field value out of range"},
        {"invalid date", nothing, "SELECT CAST('ontem' AS timestamp)", "Data inválida.",
         "invalid input syntax for type timestamp"},
        {"division by zero", nothing, "SELECT 1 / 0", "Divisão por zero.", "division by zero"},
        {"read-only transaction",
         [](db::Database &f, AdminSession &) {
             (void)f.exec(QStringLiteral("SET default_transaction_read_only = on"));
         },
         "INSERT INTO norva.mensagem_teste VALUES (7, 'g')",
         "Esta operação não pode gravar dados (transação somente de leitura).",
         "cannot execute INSERT in a read-only transaction"},
        {"statement time-out",
         [](db::Database &f, AdminSession &) {
             (void)f.exec(QStringLiteral("SET statement_timeout = 50"));
         },
         "SELECT count(*) FROM generate_series(1, 500000000)", "A consulta excedeu o tempo limite.",
         "canceling statement due to statement timeout"},
        {"lock time-out",
         [](db::Database &f, AdminSession &outro) {
             // The transaction is left open on purpose: row 2 stays locked until this session
             // ends, and the failing session gives up after 100 ms.
             outro.run("BEGIN; SELECT * FROM norva.mensagem_teste WHERE id = 2 FOR UPDATE");
             (void)f.exec(QStringLiteral("SET lock_timeout = 100"));
         },
         "UPDATE norva.mensagem_teste SET nome = nome WHERE id = 2",
         "O registro está sendo alterado por outro usuário. Tente novamente em instantes.",
         "canceling statement due to lock timeout"},
        {"deadlock",
         [](db::Database &f, AdminSession &outro) {
             // The other session waits first and looks for the cycle only after a minute, so this
             // session is the one the server stops.
             outro.run("SET deadlock_timeout = '60s'; BEGIN; UPDATE norva.mensagem_teste SET nome "
                       "= nome WHERE id = 2");
             // The other session already holds row 2. This one now takes row 1, the other then
             // waits for row 1, and the failing statement asks for row 2, which closes the circle.
             f.startTransaction();
             (void)f.exec(
                 QStringLiteral("UPDATE norva.mensagem_teste SET nome = nome WHERE id = 1"));
             // Sent without waiting, because it blocks on row 1; run() would not come back and the
             // click would not happen.
             outro.send("UPDATE norva.mensagem_teste SET nome = nome WHERE id = 1");
         },
         "UPDATE norva.mensagem_teste SET nome = nome WHERE id = 2",
         "A operação esperava por registros de outro usuário que esperava por ela e foi desfeita. "
         "Tente novamente.",
         "deadlock detected"},
        {"lost connection",
         [](db::Database &f, AdminSession &outro) {
             // The server process of the failing session is ended from outside, so the session
             // learns of it only when it sends its next statement, the SELECT 1.
             const QByteArray end = "SELECT pg_terminate_backend(" +
                                    QByteArray::number(PQbackendPID(f.handle())) + ")";
             outro.run(end.constData());
         },
         "SELECT 1", perdida, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new session for every case, so settings such as the read-only default or the 50 ms
        // time-out do not carry over to the next one.
        falha = tests::openDatabase(s_database, QStringLiteral("Falha"));
        {
            AdminSession outro(s_database);
            c.prepare(*falha, outro);
            sql = c.sql;
            EXPECT_EQ(clickAndRead().toStdString(), c.shown.toStdString());
            // For the lost connection the expected piece is empty and is found in any text, so
            // there only the translated message is really checked.
            EXPECT_TRUE(erro->sMensagemTecnica.contains(c.technical))
                << erro->sMensagemTecnica.toStdString();
            if (!c.technical.isEmpty()) {
                // The details must hold the server's text, not a copy of the translation.
                EXPECT_NE(erro->sMensagemTecnica, c.shown);
            }
            // Whatever the case left open ends before the other session collects its statement.
            if (falha->isConnected() && falha->inTransaction())
                falha->rollback();
            // This session must be gone before finish(): in the deadlock case a lock it still held
            // on row 1 would keep the other session's UPDATE waiting, and finish() with it.
            falha.reset();
            outro.finish();
        }
    }
}

TEST_F(ServerMessages, AConstraintsOwnTextComesBeforeTheGeneralOne)
{
    // The entry is keyed by the constraint's name, which appears in the server's message. The
    // error is then shown with this text in place of the general "Já existe um registro..." one.
    tests::adminExec(QStringLiteral("INSERT INTO norva.erro_mensagem VALUES "
                                    "('uk_mensagem_teste_nome', 'Nome já cadastrado.')"),
                     s_database);
    struct Restore
    {
        // Done in a destructor so that the entry goes away however the test ends; the case table
        // in the other test expects the general text for this same constraint.
        ~Restore()
        {
            tests::adminExec(
                QStringLiteral(
                    "DELETE FROM norva.erro_mensagem WHERE trecho = 'uk_mensagem_teste_nome'"),
                s_database);
        }
    } restore;
    falha = tests::openDatabase(s_database, QStringLiteral("Falha"));
    // Id 9 is free and 'b' belongs to row 2, so only the unique name is violated, not the primary
    // key.
    sql = QStringLiteral("INSERT INTO norva.mensagem_teste VALUES (9, 'b')");
    EXPECT_EQ(clickAndRead().toStdString(), "Nome já cadastrado.");
}

} // namespace
