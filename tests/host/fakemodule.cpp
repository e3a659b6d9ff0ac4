// A stand-in module for the host's tests: it logs what the host hands over and does what the
// test's key asks, through the same entry points as the real module.

#include <module/notaentrada.h>
#include <platform/db/error.h>
#include <platform/dotmatrix/printer.h>

#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>

#include <libpq-fe.h>

#include <stdexcept>

namespace {

void log(const QString &line)
{
    QFile file(qEnvironmentVariable("NORVA_FAKE_MODULE_LOG"));
    if (file.open(QIODevice::Append | QIODevice::Text))
        QTextStream(&file) << line << '\n';
}

/// Opens a connection of its own from the hand-over parameters alone, as the module's own
/// connections do (no password file).
QString connectByItself(const QString &server, const QString &user, const QString &password)
{
    const QByteArray s = server.toUtf8(), u = user.toUtf8(), p = password.toUtf8();
    const char *keys[] = {"dbname", "user", "password", "passfile", nullptr};
    const char *values[] = {s.constData(), u.constData(), p.constData(), "/dev/null", nullptr};
    PGconn *conn = PQconnectdbParams(keys, values, 1);
    const QString result = PQstatus(conn) == CONNECTION_OK
                               ? QStringLiteral("ok")
                               : QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    PQfinish(conn);
    return result;
}

class FakeBrowse : public QDialog
{
public:
    ~FakeBrowse() override { log(QStringLiteral("browse destroyed")); }
};

/// The module's browses are windows of its own hidden root window, never of the host.
QWidget *rootWindow()
{
    static QWidget *root = [] {
        auto *w = new QWidget(nullptr, Qt::Window);
        w->setAttribute(Qt::WA_DontShowOnScreen);
        // native, as the module's is from DBSync on: the windows it owns are transient ones
        (void)w->winId();
        return w;
    }();
    return root;
}

void openFakeBrowse(bool modal)
{
    log(QStringLiteral("open modal=%1").arg(modal));
    auto *browse = new FakeBrowse;
    browse->setParent(rootWindow(), Qt::Dialog);
    browse->setObjectName(QStringLiteral("F_Fake_Browse"));
    browse->setAttribute(Qt::WA_DeleteOnClose);
    browse->setFixedSize(321, 123);
    auto *sair = new QPushButton(QStringLiteral("&Sair"), browse);
    QObject::connect(sair, &QPushButton::clicked, browse, &QWidget::close);
    // NORVA_FAKE_MODULE_SAIR: the user clicks "Sair" as soon as the browse is on screen.
    if (!qEnvironmentVariableIsEmpty("NORVA_FAKE_MODULE_SAIR"))
        QTimer::singleShot(0, sair, &QPushButton::click);
    // NORVA_FAKE_MODULE_EDITOR: the browse opens an editor, which the user leaves; then, the
    // browse still on screen, "Sair".
    if (!qEnvironmentVariableIsEmpty("NORVA_FAKE_MODULE_EDITOR"))
        QTimer::singleShot(0, browse, [browse, sair] {
            // a modal window of no owner (as a header's sub-forms are) with a loop of its own,
            // left by its "Sair"
            QWidget editor(nullptr, Qt::Window);
            editor.setWindowModality(Qt::ApplicationModal);
            editor.setFixedSize(200, 100);
            auto *sairDoEditor = new QPushButton(QStringLiteral("&Sair"), &editor);
            QEventLoop loop;
            QObject::connect(sairDoEditor, &QPushButton::clicked, &editor, [&editor, &loop] {
                editor.close();
                loop.quit();
            });
            editor.show();
            QTimer::singleShot(100, sairDoEditor, &QPushButton::click);
            loop.exec();
            log(QStringLiteral("editor closed"));
            QTimer::singleShot(300, browse, [browse, sair] {
                if (browse->isVisible())
                    log(QStringLiteral("browse still open"));
                sair->click();
            });
        });
    if (modal)
        browse->exec();
    else
        browse->show();
}

} // namespace

extern "C" {

void DBSync(void *, PGconn *conn, void *)
{
    PGresult *rows = PQexec(conn, "SELECT name, c_value FROM norva.norva_session ORDER BY n_value");
    QString server, user, password;
    for (int i = 0; i < PQntuples(rows); ++i) {
        const QString name = QString::fromUtf8(PQgetvalue(rows, i, 0));
        const QString value = QString::fromUtf8(PQgetvalue(rows, i, 1));
        if (name == QLatin1String("*BDE*SERVER NAME"))
            server = value;
        else if (name == QLatin1String("*BDE*USER NAME"))
            user = value;
        if (name == QLatin1String("*BDE*PASSWORD"))
            password = value;
        else
            log(name + u'=' + value);
    }
    if (PQresultStatus(rows) != PGRES_TUPLES_OK)
        log(QString::fromUtf8(PQerrorMessage(conn)).trimmed());
    PQclear(rows);
    log(QStringLiteral("own connection: ") + connectByItself(server, user, password));
}

void executa_nota_entrada(void *, bool modal)
{
    openFakeBrowse(modal);
}

void Ex_F_Nota_Entrada_Novo(void *, bool modal)
{
    openFakeBrowse(modal);
}

void LibExit()
{
    log(QStringLiteral("LibExit"));
}

// Key 1 prints, 2 prints and then aborts silently, 3 aborts before printing, 4 fails.
void ex_imprime_nota_entrada_bravonel(QObject *owner, dotmatrix::Printer *printer, double key)
{
    log(QStringLiteral("print %1 owner=%2").arg(key).arg(owner != nullptr));
    if (key == 3)
        throw db::Abort();
    if (key == 4)
        throw std::runtime_error("falha de teste");
    printer->open();
    printer->print(1, 1, QString::number(key));
    printer->newPage();
    printer->close();
    if (key == 2)
        throw db::Abort();
}

} // extern "C"
