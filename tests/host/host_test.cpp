#include <tests/support/db_environment.h>
#include <tests/support/golden.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <libpq-fe.h>

namespace {

/// A database of its own for this binary, cloned from the template and dropped at the end.
class HostDatabase : public ::testing::Environment
{
public:
    static inline QString name;

    void SetUp() override
    {
        name = QStringLiteral("norva_host_test_%1").arg(QCoreApplication::applicationPid());
        QFile settings(QStringLiteral(NORVA_SOURCE_DIR "/db/settings.sql"));
        ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
        admin("CREATE DATABASE " + quoted(name) + " TEMPLATE " +
              quoted(qEnvironmentVariable("NORVA_TEMPLATE_DB", QStringLiteral("norva_template"))));
        admin(QString::fromUtf8(settings.readAll())
                  .replace(QStringLiteral(":\"dbname\""), quoted(name)));
    }
    void TearDown() override { admin("DROP DATABASE IF EXISTS " + quoted(name)); }

    /// Runs a statement as the administrative role, in the test's database or another one;
    /// returns the first value a query gives.
    static QString admin(const QString &sql, const QString &database = QStringLiteral("postgres"))
    {
        QString value;
        run(sql, database, value);
        return value;
    }

private:
    static QString quoted(const QString &identifier)
    {
        return u'"' + QString(identifier).replace(u'"', QStringLiteral("\"\"")) + u'"';
    }
    static void run(const QString &sql, const QString &database, QString &value)
    {
        const QByteArray role = qgetenv("NORVA_PG_ADMIN");
        ASSERT_FALSE(role.isEmpty()) << "NORVA_PG_ADMIN is not set: start the private server";
        const QByteArray dbname = database.toUtf8();
        const char *keys[] = {"dbname", "user", nullptr};
        const char *values[] = {dbname.constData(), role.constData(), nullptr};
        PGconn *conn = PQconnectdbParams(keys, values, 0);
        ASSERT_EQ(PQstatus(conn), CONNECTION_OK) << PQerrorMessage(conn);
        PGresult *result = PQexec(conn, sql.toUtf8().constData());
        const ExecStatusType status = PQresultStatus(result);
        EXPECT_TRUE(status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
            << PQerrorMessage(conn);
        if (status == PGRES_TUPLES_OK && PQntuples(result) > 0)
            value = QString::fromUtf8(PQgetvalue(result, 0, 0));
        PQclear(result);
        PQfinish(conn);
    }
};

struct HostRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

class HostTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGDATABASE"), HostDatabase::name);
        env.insert(QStringLiteral("NORVA_FAKE_MODULE_LOG"), path("module.log"));
        return env;
    }

    /// A host still running after timeoutMs is killed (exit code -1).
    HostRun run(const QStringList &arguments, const QProcessEnvironment &env,
                int timeoutMs = -1) const
    {
        QProcess host;
        host.setProcessEnvironment(env);
        host.start(QStringLiteral(NORVA_HOST_FILE), arguments);
        if (!host.waitForFinished(timeoutMs)) {
            host.kill();
            host.waitForFinished(-1);
        }
        return {host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1,
                QString::fromUtf8(host.readAllStandardOutput()),
                QString::fromUtf8(host.readAllStandardError())};
    }
    HostRun run(const QStringList &arguments) const { return run(arguments, environment()); }
    /// The fake module's browse opened modeless on display, doing what the key asks.
    HostRun runModeless(const QString &display, const char *key) const
    {
        QProcessEnvironment env = environment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("DISPLAY"), display);
        env.insert(QString::fromLatin1(key), QStringLiteral("1"));
        return run({"--module", QStringLiteral(NORVA_FAKE_MODULE_FILE), "--modeless"}, env, 20000);
    }

    QString read(const char *name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                              : QStringLiteral("<no file>");
    }

    QTemporaryDir dir;
};

const QString fakeModule = QStringLiteral(NORVA_FAKE_MODULE_FILE);
const QString fakePrint = QStringLiteral("ex_imprime_nota_entrada_bravonel");

TEST_F(HostTest, printsServerTime)
{
    const HostRun r = run({QStringLiteral("--server-time")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\n$"))
                    .match(r.out)
                    .hasMatch())
        << r.out.toStdString();
}

// The login holds no data rights: the host enables NORVA_USER with the installation's password
// (the settings file scripts/pg writes, whose password db/build stored), or stops and says why.
TEST_F(HostTest, theHostEnablesTheRoleWithTheInstallationPassword)
{
    const struct
    {
        const char *name;
        QByteArray settings; // empty: the installation's own file
        int exitCode;
        QString message;
    } cases[] = {
        {"the installation's password", {}, 0, ""},
        {"a wrong password", "[seguranca]\nsenha_papel=errada\n", 1,
         "Não foi possível habilitar o papel NORVA_USER: Senha inválida para o papel norva_user"},
        {"no password", "[seguranca]\n", 1,
         "Configuração da instalação ausente: defina \"seguranca/senha_papel\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment env = environment();
        if (!c.settings.isEmpty()) {
            QFile file(path("notaentrada.ini"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.settings);
            file.close();
            env.insert(QStringLiteral("NORVA_SETTINGS"), file.fileName());
        }
        const HostRun r = run({QStringLiteral("--server-time")}, env);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains(QLatin1String("errada")));
    }
}

TEST_F(HostTest, handOverRowsLetTheModuleConnectByItself)
{
    const HostRun r = run({"--module", fakeModule, "--language", "2", "--company", "7", "--print",
                           fakePrint, "--key", "1", "--output", path("job.txt")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(read("module.log"), "*BDE*SERVER NAME=postgresql:///" + HostDatabase::name +
                                      "?host=" + qEnvironmentVariable("PGHOST") +
                                      "&port=" + qEnvironmentVariable("PGPORT") +
                                      "\n"
                                      "*BDE*USER NAME=" +
                                      qEnvironmentVariable("PGUSER") +
                                      "\n"
                                      "*BDE*LANGUAGE=2\n"
                                      "*BDE*DEFAULT COMPANY=7\n"
                                      "own connection: ok\n"
                                      "print 1 owner=1\n"
                                      "LibExit\n");
    EXPECT_EQ(read("job.txt"), "1\n");
    EXPECT_FALSE(r.out.contains(QLatin1String("PASSWORD")) ||
                 r.err.contains(QLatin1String("PASSWORD")));
    // The stand-in module leaves the rows; the host still takes the password out of the table.
    EXPECT_EQ(HostDatabase::admin(QStringLiteral("SELECT count(*) FROM norva.norva_session_sessao"),
                                  HostDatabase::name),
              "0");
}

TEST_F(HostTest, printOutcomes)
{
    const struct
    {
        const char *name;
        QString module;
        QString entryPoint;
        QString key;
        int exitCode;
        QString message; // in stderr
        QString job;
        bool screenshot = false; // --screenshot of the preview asked too
    } cases[] = {
        {"silent abort after the job was sent", fakeModule, fakePrint, "2", 0, "", "2\n"},
        {"silent abort before anything was sent", fakeModule, fakePrint, "3", 1,
         "Nada foi impresso para a chave 3.", "<no file>"},
        {"a key with no document, as typed", "", "ex_ImpressaoNotaEntradaNolvaria", "999", 1,
         "Nada foi impresso para a chave 999.", "<no file>"},
        {"error of the layout", fakeModule, fakePrint, "4", 1, "falha de teste", "<no file>"},
        {"a key with no document on a layout that shows the set-up first", "",
         "ex_imprime_nota_entrada_celmira", "5", 1, "Nada foi impresso para a chave 5.",
         "<no file>"},
        {"name that is not a print entry point", fakeModule, "LibExit", "1", 2,
         "Ponto de entrada de impressão desconhecido: \"LibExit\".", "<no file>"},
        {"key that is not a number", fakeModule, fakePrint, "12a", 2,
         "--key deve ser um número: \"12a\".", "<no file>"},
        {"preview's picture of a print without preview", fakeModule, fakePrint, "1", 1,
         "A impressão não mostrou a visualização.", "1\n", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path("job.txt"));
        QStringList arguments = {"--print", c.entryPoint, "--key",
                                 c.key,     "--output",   path("job.txt")};
        if (!c.module.isEmpty())
            arguments << "--module" << c.module;
        if (c.screenshot)
            arguments << "--screenshot" << path("preview.png");
        const HostRun r = run(arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        // the whole last line the host wrote (Qt's own warnings aside)
        const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts)
                                      .filter(QRegularExpression(QStringLiteral("^norva-host: ")));
        EXPECT_EQ(lines.isEmpty() ? QString() : lines.constLast(),
                  c.message.isEmpty() ? QString() : QStringLiteral("norva-host: ") + c.message)
            << r.err.toStdString();
        EXPECT_EQ(read("job.txt"), c.job);
    }
}

// The help as the Portuguese user reads it: headings and the option list in Portuguese.
TEST_F(HostTest, helpIsInPortuguese)
{
    const HostRun r = run({QStringLiteral("--help")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n');
    EXPECT_EQ(lines.value(0), QStringLiteral("Uso: norva-host [opções]"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Opções:"))) << r.out.toStdString();
    for (const char *english : {"Usage:", "Options:", "Displays", "[options]"})
        EXPECT_FALSE(r.out.contains(QLatin1String(english))) << english;
    EXPECT_TRUE(r.out.contains(QStringLiteral("Mostra esta ajuda."))) << r.out.toStdString();
}

TEST_F(HostTest, screenshotSavesTheWindowTheModuleOpens)
{
    for (const char *mode : {"--classic", "--modeless"}) {
        SCOPED_TRACE(mode);
        QFile::remove(path("module.log"));
        const HostRun r = run({"--module", fakeModule, mode, "--screenshot", path("screen.png")});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(QImage(path("screen.png")).size(), QSize(321, 123));
        EXPECT_TRUE(read("module.log")
                        .endsWith(QStringLiteral("open modal=%1\nbrowse destroyed\nLibExit\n")
                                      .arg(QLatin1String(mode) == "--classic")));
    }
}

/// A private X server (Xvfb) for a screen the host shows, with its DISPLAY; empty when Xvfb is not
/// installed.
class VirtualDisplay
{
public:
    VirtualDisplay()
    {
        m_server.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                                QStringLiteral("-screen"), QStringLiteral("0"),
                                                QStringLiteral("1280x1024x24")});
        if (!m_server.waitForStarted(5000))
            return;
        while (!m_server.canReadLine() && m_server.waitForReadyRead(10000)) {
        }
        const QString number = QString::fromLatin1(m_server.readLine()).trimmed();
        if (!number.isEmpty())
            display = u':' + number;
    }
    ~VirtualDisplay()
    {
        m_server.terminate();
        m_server.waitForFinished(5000);
    }

    QString display;

private:
    QProcess m_server;
};

// "Sair" on a modeless browse closes the module's last window: the host's loop ends and the
// module is released.
TEST_F(HostTest, modelessBrowseEndsTheHostAfterSair)
{
    VirtualDisplay x;
    if (x.display.isEmpty())
        GTEST_SKIP() << "Xvfb is not installed (scripts/bootstrap installs it)";
    const HostRun r = runModeless(x.display, "NORVA_FAKE_MODULE_SAIR");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(
        read("module.log").endsWith(QStringLiteral("open modal=0\nbrowse destroyed\nLibExit\n")))
        << read("module.log").toStdString();
}

// A window of the module closed while its browse stays on screen leaves the host running: the
// module's windows belong to its hidden root, so Qt's own rule would count none left.
TEST_F(HostTest, modelessBrowseOutlivesAWindowItCloses)
{
    VirtualDisplay x;
    if (x.display.isEmpty())
        GTEST_SKIP() << "Xvfb is not installed (scripts/bootstrap installs it)";
    const HostRun r = runModeless(x.display, "NORVA_FAKE_MODULE_EDITOR");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(
        read("module.log")
            .endsWith(QStringLiteral(
                "open modal=0\neditor closed\nbrowse still open\nbrowse destroyed\nLibExit\n")))
        << read("module.log").toStdString();
}

// The real library end to end: load, DBSync with the host's handle, the real browse of either
// generation opened modally and closed, LibExit, unload; the hand-over rows are gone.
TEST_F(HostTest, realModuleRunsTheHostOrderEndToEnd)
{
    for (const char *generation : {"--classic", "--language"}) {
        SCOPED_TRACE(generation);
        QStringList arguments = {QLatin1String(generation)};
        if (QLatin1String(generation) == "--language")
            arguments << QStringLiteral("2");
        arguments << QStringLiteral("--screenshot") << path("browse.png");
        const HostRun r = run(arguments);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // The picture is the browse's window: the classic one or the unified one.
        EXPECT_EQ(QImage(path("browse.png")).size(),
                  QLatin1String(generation) == "--classic" ? QSize(1290, 680) : QSize(1280, 720));
        EXPECT_EQ(
            HostDatabase::admin(QStringLiteral("SELECT count(*) FROM norva.norva_session_sessao"),
                                HostDatabase::name),
            QStringLiteral("0"));
    }
}

// The real library prints demo documents into the file and marks them: one on the Nolvaria
// layout, the thirty items of one over two pages of Istrovi's continuous form, and one numbered
// on the Jalvena form and one on Hurtelo's. The demo's dates
// follow the day its database is made and the entry time is the server's, so both are masked.
TEST_F(HostTest, realModulePrintsDemoDocuments)
{
    const QString demo = HostDatabase::name + QStringLiteral("_demo");
    const QString falha = tests::buildDemoDatabase(demo);
    ASSERT_TRUE(falha.isEmpty()) << falha.toStdString();
    const auto masked = [this](const char *file) {
        QString page = read(file);
        page.replace(QRegularExpression(QStringLiteral("\\d\\d/\\d\\d/\\d{4}")),
                     QStringLiteral("dd/mm/aaaa"));
        page.replace(QRegularExpression(QStringLiteral("\\b\\d\\d:\\d\\d:\\d\\d\\b")),
                     QStringLiteral("hh:mm:ss"));
        return page;
    };
    const struct
    {
        const char *entryPoint;
        int company;
        int number;
        const char *golden;
    } cases[] = {
        {"ex_ImpressaoNotaEntradaNolvaria", 1, 1001, "nolvaria_demo"},
        {"ex_imprime_nota_entrada_istrovi_continuo", 7, 8030, "istrovi_continuo_demo"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entryPoint);
        const QString document =
            QStringLiteral("SELECT %1 FROM norva_mat.nota_entrada WHERE "
                           "codigo_empresa = %2 AND nota_entrada = %3")
                .arg(QStringLiteral("%1"), QString::number(c.company), QString::number(c.number));
        const QString key =
            HostDatabase::admin(document.arg(QStringLiteral("sequencial_nota_entrada")), demo);
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("PGDATABASE"), demo);
        const HostRun r =
            run({"--print", c.entryPoint, "--key", key, "--output", path("job.txt")}, env);
        const QString mark = HostDatabase::admin(document.arg(QStringLiteral("uso_interno")), demo);

        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(tests::matchesGolden(QStringLiteral("host"), QLatin1String(c.golden),
                                         masked("job.txt")));
        EXPECT_EQ(mark, QStringLiteral("I"));
    }

    // Numbered at this first print with the host's own owner: the Jalvena form (the document's
    // own customer, its number from the company's note-number table) and Hurtelo's (the number
    // after the company's highest, at the head and at the foot).
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("PGDATABASE"), demo);
    const struct
    {
        const char *entryPoint;
        const char *key;
        const char *golden;
        const char *stored;
    } numbered[] = {
        {"ex_imprime_nota_entrada_jalvena", "8101", "jalvena_demo", "4501I"},
        {"ex_imprime_nota_entrada_hurteloCP", "8203", "hurtelo_demo", "321I"},
    };
    for (const auto &c : numbered) {
        SCOPED_TRACE(c.entryPoint);
        const HostRun r =
            run({"--print", c.entryPoint, "--key", c.key, "--output", path("numbered.txt")}, env);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(tests::matchesGolden(QStringLiteral("host"), QLatin1String(c.golden),
                                         masked("numbered.txt")));
        EXPECT_EQ(HostDatabase::admin(QStringLiteral("SELECT nota_entrada || uso_interno FROM "
                                                     "norva_mat.nota_entrada WHERE "
                                                     "sequencial_nota_entrada = %1")
                                          .arg(QLatin1String(c.key)),
                                      demo),
                  QLatin1String(c.stored));
    }

    // A layout with the preview on: --screenshot saves the preview window's picture, then the
    // job is printed as its "&Imprimir" prints it.
    const HostRun r = run({"--print", "ex_imprime_nota_entrada_mestrune", "--key", "8302",
                           "--output", path("previewed.txt"), "--screenshot", path("preview.png")},
                          env);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(read("previewed.txt").contains(u'\f'));
    // The window on the offscreen screen of 1280 by 1024, the page whole in it.
    const QImage preview(path("preview.png"));
    EXPECT_FALSE(preview.isNull());
    EXPECT_LE(preview.height(), 1024);
    EXPECT_GT(preview.height(), preview.width());
    HostDatabase::admin(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(demo));
}

// --open renders a form of the module on the demo's document offscreen: the picture is the form's
// window, the geometry lists its visible controls inside it; a form or a document that is not
// there is named in Portuguese.
TEST_F(HostTest, openShowsAFormOfTheDemoDocument)
{
    const QString demo = HostDatabase::name + QStringLiteral("_open");
    const QString falha = tests::buildDemoDatabase(demo);
    ASSERT_TRUE(falha.isEmpty()) << falha.toStdString();
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("PGDATABASE"), demo);
    // Looking writes nothing: the documents, their items and titles stay as they were.
    const QString stored = QStringLiteral(
        "SELECT md5(string_agg(t::text, ',' ORDER BY t::text)) FROM (SELECT n::text AS t FROM "
        "norva_mat.nota_entrada n UNION ALL SELECT i::text FROM norva_mat.item_entrada i UNION ALL "
        "SELECT p::text FROM norva_fin.titulo_pagar p) s");
    const QString before = HostDatabase::admin(stored, demo);
    const struct
    {
        const char *form;
        const char *key;
        const char *item; // nullptr: no --item
        int exitCode;
        QString message;            // the host's last line, empty when it succeeds
        const char *window;         // the form's class
        const char *control;        // a control of the form, by name
        const char *user = nullptr; // the login; nullptr: the tests' role
    } cases[] = {
        {"header", "1001", nullptr, 0, "", "TF_Nota_Entrada_Detalhe_Novo", "B_Grava"},
        {"header-classic", "1001", nullptr, 0, "", "TF_Nota_Entrada_Detalhe", "B_Grava"},
        {"item", "1001", "2", 0, "", "TF_Nota_Entrada_Detalhe_Item_Novo", "B_Grava"},
        {"item-classic", "1001", "2", 0, "", "TF_Nota_Entrada_Detalhe_Item", "B_Grava"},
        // divergent: leaving it asks first, and the answer lets it close
        {"header", "1002", nullptr, 0, "", "TF_Nota_Entrada_Detalhe_Novo", "B_Sair"},
        {"desk", "0", nullptr, 0, "", "TF_Nota_Entrada_Novo", "view_ImportacaoXml"},
        // the tests' role may not change a title: the refusal ends the run, nothing waits
        {"title", "1001", nullptr, 1,
         "O título da nota de entrada 1001 não abriu. Mensagem: Usuário não possui direitos para "
         "alterar este vencimento !",
         nullptr, nullptr},
        // the demo user may: her title editor opens inside the hidden title list's own loop
        {"title", "1001", nullptr, 0, "", "TF_Titulo_Pagar_Detalhe", "b_parcela", "maria"},
        // the destined NF-e of 300 items, as "Gerar Nota Entrada" of the desk opens it
        {"mapping", "7801", nullptr, 0, "", "TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo", "B_Grava"},
        {"mapping", "7806", nullptr, 1,
         "O mapeamento do documento destinado 7806 não abriu: Nenhuma nota foi selecionada para "
         "gerar a entrada!",
         nullptr, nullptr},
        // pending: the forced download the import runs needs the middleware, which this demo lacks
        {"mapping", "7802", nullptr, 1,
         "O mapeamento do documento destinado 7802 não abriu: Atenção! Host não configurado! "
         "Atenção! Porta não configurada! Atenção! Grupo não configurado! Atenção! Usuario não "
         "configurado! Atenção! Senha não configurada!",
         nullptr, nullptr},
        {"mapping", "4242", nullptr, 1,
         "O documento destinado 4242 não está na consulta da empresa da sessão.", nullptr, nullptr},
        // the demo's outgoing invoice, as the manager's "Certificados" opens it
        {"certificate", "18501", nullptr, 0, "", "TF_Rel_Nota_Avulsa_Certificado_Inspecao",
         "rgTipoDocumento"},
        {"certificate", "4242", nullptr, 1, "A nota de saída 4242 não está na empresa da sessão.",
         nullptr, nullptr},
        {"cabecalho", "1001", nullptr, 2,
         "Tela desconhecida: \"cabecalho\". Telas: header, header-classic, item, item-classic, "
         "title, mapping, desk, certificate.",
         nullptr, nullptr},
        {"header", "4242", nullptr, 1,
         "A nota de entrada 4242 não está na consulta da empresa da sessão.", nullptr, nullptr},
        {"item", "1001", "3", 1, "A nota de entrada 1001 não tem o item 3.", nullptr, nullptr},
        {"item", "1001", nullptr, 1, "A tela \"item\" precisa de --item.", nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.key + " " + (c.item ? c.item : "") + " " +
                     (c.user ? c.user : ""));
        QFile::remove(path("form.png"));
        QFile::remove(path("form.json"));
        QStringList arguments = {"--open",       c.form,           "--key",      c.key,
                                 "--screenshot", path("form.png"), "--geometry", path("form.json")};
        if (c.item)
            arguments << "--item" << c.item;
        QProcessEnvironment login = env;
        if (c.user)
            login.insert(QStringLiteral("PGUSER"), QLatin1String(c.user));
        const HostRun r = run(arguments, login, 60000);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts)
                                      .filter(QRegularExpression(QStringLiteral("^norva-host: ")));
        EXPECT_EQ(lines.isEmpty() ? QString() : lines.constLast(),
                  c.message.isEmpty() ? QString() : QStringLiteral("norva-host: ") + c.message);
        if (!c.window) {
            EXPECT_FALSE(QFile::exists(path("form.png")));
            continue;
        }
        QFile file(path("form.json"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonArray widgets = QJsonDocument::fromJson(file.readAll()).array();
        ASSERT_FALSE(widgets.isEmpty());
        const QJsonObject window = widgets.first().toObject();
        EXPECT_EQ(window[QStringLiteral("class")].toString(), QLatin1String(c.window));
        const QRect frame(0, 0, window[QStringLiteral("w")].toInt(),
                          window[QStringLiteral("h")].toInt());
        EXPECT_EQ(QImage(path("form.png")).size(), frame.size());
        // a maximised form gets a desk's screen, not the offscreen platform's 800x800
        if (QLatin1String(c.form) == QLatin1String("mapping")) {
            EXPECT_GE(frame.width(), 1024) << frame.width() << "x" << frame.height();
        }
        bool found = false;
        for (const QJsonValue &v : widgets) {
            const QJsonObject o = v.toObject();
            const QRect rect(o[QStringLiteral("x")].toInt(), o[QStringLiteral("y")].toInt(),
                             o[QStringLiteral("w")].toInt(), o[QStringLiteral("h")].toInt());
            if (o[QStringLiteral("name")].toString() == QLatin1String(c.control)) {
                found = true;
                EXPECT_FALSE(rect.isEmpty());
                EXPECT_TRUE(frame.contains(rect))
                    << o[QStringLiteral("name")].toString().toStdString();
            }
        }
        EXPECT_TRUE(found) << c.control;
    }
    EXPECT_EQ(HostDatabase::admin(stored, demo), before);
    HostDatabase::admin(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(demo));
}

// Without a display, or offscreen, a browse would be a modal screen that never returns: the host
// refuses to open one and names the screenshot.
TEST_F(HostTest, withoutDisplayNamesTheScreenshotOption)
{
    const struct
    {
        const char *name;
        const char *platform; // nullptr: unset
    } cases[] = {
        {"no display at all", nullptr}, {"offscreen", "offscreen"}, {"minimal", "minimal"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment env = environment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
        if (c.platform)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QLatin1String(c.platform));
        const HostRun r = run({}, env);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(QLatin1String("--screenshot <arquivo>")) &&
                    !r.err.contains(QLatin1String("defina")))
            << r.err.toStdString();
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new HostDatabase);
    return RUN_ALL_TESTS();
}
