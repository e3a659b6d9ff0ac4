#include <module/notaentrada.h>

#include <tests/support/db_environment.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <dlfcn.h>
#include <libpq-fe.h>

#include <string>
#include <type_traits>

static_assert(std::is_same_v<decltype(&DBSync), notaentrada::DBSyncFunction>);
static_assert(std::is_same_v<decltype(&Ex_F_Nota_Entrada_Novo), notaentrada::OpenBrowseFunction>);
static_assert(std::is_same_v<decltype(&LibExit), notaentrada::LibExitFunction>);
static_assert(
    std::is_same_v<decltype(&ex_imprime_nota_entrada_bravonel), notaentrada::PrintEntryPoint>);

namespace {

class ModuleLibraryTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        handle = dlopen(NORVA_MODULE_FILE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
    }
    static void TearDownTestSuite()
    {
        if (handle)
            dlclose(handle);
        handle = nullptr;
    }
    static void *handle;
};
void *ModuleLibraryTest::handle = nullptr;

TEST_F(ModuleLibraryTest, everyEntryPointIsFoundByName)
{
    std::vector<std::string> names = {"DBSync", "executa_nota_entrada", "Ex_F_Nota_Entrada_Novo",
                                      "LibExit"};
    for (const char *name : notaentrada::printEntryPointNames)
        names.emplace_back(name);
    ASSERT_EQ(names.size(), 22u);
    for (const std::string &name : names)
        EXPECT_NE(dlsym(handle, name.c_str()), nullptr) << name;
    // Names are case-sensitive.
    EXPECT_EQ(dlsym(handle, "dbsync"), nullptr);
}

// The lookups the library makes while it is being loaded are whole: the multi-select lookup's
// check column shows and ticks the selection column.
TEST_F(ModuleLibraryTest, SharedLookupsMadeAtLoadingAreWhole)
{
    QObject *lookup = nullptr;
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("F_PesquisaGlobal5Report"))
            lookup = w;
    ASSERT_NE(lookup, nullptr);
    QObject *check = lookup->findChild<QObject *>(QStringLiteral("grdColunSelecionado"));
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->property("fieldName").toString(), QStringLiteral("SEL"));
}

// Every print export of the library reaches its layout: without a printer each one says so.
TEST_F(ModuleLibraryTest, printWithoutPrinterRefuses)
{
    QObject owner;
    for (const char *name : notaentrada::printEntryPointNames) {
        SCOPED_TRACE(name);
        auto print = reinterpret_cast<notaentrada::PrintEntryPoint>(dlsym(handle, name));
        ASSERT_NE(print, nullptr);
        try {
            print(&owner, nullptr, 1);
            ADD_FAILURE() << "the print succeeded";
        } catch (const std::exception &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("Nenhuma impressora matricial foi informada para a impressão "
                                     "da nota."));
        }
    }
}

// What the host sees of the windows the module shows modally: every modal window closed as it
// appears, recorded as "object name|title|text of a message box".
class ModalWatch
{
public:
    ModalWatch()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget *w = QApplication::activeModalWidget();
            if (!w)
                return;
            QString text;
            if (auto *box = qobject_cast<QMessageBox *>(w))
                text = box->text();
            seen << w->objectName() + u'|' + w->windowTitle() + u'|' + text;
            if (auto *box = qobject_cast<QMessageBox *>(w))
                box->buttons().constFirst()->click();
            else
                w->close();
        });
        m_timer.start(50);
    }
    QStringList seen;

private:
    QTimer m_timer;
};

QString value(PGconn *c, const char *sql)
{
    PGresult *r = PQexec(c, sql);
    const QString v = PQresultStatus(r) == PGRES_TUPLES_OK
                          ? QString::fromUtf8(PQgetvalue(r, 0, 0))
                          : QString::fromUtf8(PQresultErrorMessage(r));
    PQclear(r);
    return v;
}

bool browseAlive()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget *w : QApplication::allWidgets())
        if (w->objectName() == QLatin1String("F_Nota_Entrada_Novo"))
            return true;
    return false;
}

// The host's order with the real browse: DBSync with the host's session, a modal opening that
// shows the unified browse and frees it on return, and one refused by the clock check when the
// server's clock (the host's session time zone) is nine hours off the workstation's.
TEST_F(ModuleLibraryTest, modalUnifiedBrowseThroughTheEntryPointWithTheClockCheck)
{
    PGconn *host = tests::connectAsHost();
    const auto dbSync = reinterpret_cast<notaentrada::DBSyncFunction>(dlsym(handle, "DBSync"));
    const auto open =
        reinterpret_cast<notaentrada::OpenBrowseFunction>(dlsym(handle, "Ex_F_Nota_Entrada_Novo"));
    const auto libExit = reinterpret_cast<notaentrada::LibExitFunction>(dlsym(handle, "LibExit"));
    dbSync(nullptr, host, nullptr);
    {
        ModalWatch watch;
        open(nullptr, true);
        EXPECT_EQ(watch.seen, QStringList{QStringLiteral("F_Nota_Entrada_Novo|Notas Entrada|")});
    }
    EXPECT_FALSE(browseAlive());
    // The browse switched the supply mode on in the host's session and off when it was freed.
    EXPECT_EQ(value(host, "SELECT current_setting('norva.nota_suprimento', true)"),
              QStringLiteral("0"));

    // Nine hours away from the workstation's clock, on whichever side keeps it more than three off.
    const QDateTime local = QDateTime::currentDateTime();
    const char *zone = local.offsetFromUtc() > 0 ? "Etc/GMT+9" : "Etc/GMT-9";
    value(host, "SELECT sysdate()");
    PQclear(PQexec(host, (QByteArray("SET orafce.timezone = '") + zone + "'").constData()));
    {
        ModalWatch watch;
        open(nullptr, true);
        EXPECT_EQ(watch.seen,
                  QStringList{QStringLiteral(
                      "|Aviso|Data/hora do servidor é muito diferente do computador local.")});
    }
    EXPECT_FALSE(browseAlive());
    libExit();
    PQfinish(host);
}

} // namespace

int main(int argc, char **argv)
{
    // The module's screens need the host's application object before it is loaded.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new tests::DbEnvironment);
    return RUN_ALL_TESTS();
}
