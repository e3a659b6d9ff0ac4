/*
 * Holds the state of the loaded module in one Library object and drives its life in order:
 * libraryLoad, DBSync, the browse openings, LibExit, libraryUnload. A hidden application widget is
 * the owner handed to shared instances and browses, while the global pointers give other code
 * access to them. DBSync needs a live data module, so it throws before libraryLoad and again after
 * LibExit. LibExit leaves the loaded flag set; libraryUnload clears it, and until then a new
 * libraryLoad does nothing.
 */
#include "U_Library.h"

#include "U_DataModule_Library.h"
#include "U_NORVA.h"

#include <platform/db/database.h>
#include <platform/os/memory.h>
#include <platform/ui/defaultfont.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/form.h>
#include <platform/ui/guard.h>
#include <platform/ui/langdispatcher.h>
#include <platform/ui/qttranslations.h>

#include <QApplication>
#include <QPointer>

#include <algorithm>

ui::Form *F_Nota_Entrada = nullptr;
ui::Form *F_Nota_Entrada_Novo = nullptr;

namespace shell {

namespace {

struct Library
{
    // Turns null by itself when the widget is destroyed, so application() can then build a new
    // one.
    QPointer<QWidget> application;
    LibraryParts parts;
    Clocks clocks;
    // Entries stay until LibExit; one whose form is already deleted reads as null there, and
    // deleting null does nothing.
    std::vector<QPointer<ui::Form>> browses; // every browse opened, modal or not
    bool loaded = false;
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
};

Library &library()
{
    // Built on the first call, so no order of static initialisation matters.
    static Library lib;
    return lib;
}

void freeGlobal(QObject **global)
{
    // The global is cleared before the delete, so code run by the destructor finds null and not a
    // half-destroyed object.
    QObject *instance = *global;
    *global = nullptr;
    delete instance;
}

} // namespace

QWidget *application()
{
    Library &lib = library();
    if (!lib.application) {
        ui::installDefaultFont(); // before the first widget, which every form descends from
        auto *app = new QWidget(nullptr, Qt::Window);
        app->setObjectName(QStringLiteral("Application"));
        app->setAttribute(Qt::WA_DontShowOnScreen);
        lib.application = app;
    }
    return lib.application;
}

void libraryLoad(LibraryParts parts)
{
    Library &lib = library();
    // A second load is ignored and its parts are dropped; the instances already made stay in use.
    if (lib.loaded)
        return;
    lib.parts = std::move(parts);
    os::retainFreedMemory();
    QWidget *owner = application();
    for (const SharedInstance &s : lib.parts.sharedInstances) {
        QObject *obj = s.create(owner);
        obj->setObjectName(QString::fromLatin1(s.name));
        *s.global = obj;
    }
    DataModule_Library = new TDataModule_Library(owner);
    lib.loaded = true;
}

bool isLoaded()
{
    return library().loaded;
}

void libraryUnload()
{
    Library &lib = library();
    for (const SharedInstance &s : lib.parts.sharedInstances)
        *s.global = nullptr; // the application object deletes what is still alive
    F_Nota_Entrada = nullptr;
    F_Nota_Entrada_Novo = nullptr;
    // Already null when LibExit ran first, and the delete then has no effect.
    delete DataModule_Library;
    DataModule_Library = nullptr;
    delete lib.application.data();
    lib.application = nullptr;
    // with what its forms let go deferred, before the module's code is unmapped
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui::releaseApplicationHelpers();
    // Cleared only after the loop above has used the list to reset each global.
    lib.parts = {};
    lib.loaded = false;
}

void DBSync(PGconn *hostHandle)
{
    Library &lib = library();
    if (!lib.loaded || !DataModule_Library)
        throw std::runtime_error("DBSync: o módulo não foi carregado.");
    // Asking for the id makes Qt create the native window now, although the widget is never shown.
    application()->winId();
    if (lib.parts.installExceptionHandler)
        lib.parts.installExceptionHandler();
    else
        ui::setApplicationExceptionHandler({});
    db::Database *database = DataModule_Library->Database1;
    // The handle is attached twice: first to read the session parameters through the host's
    // connection, then again once those parameters are set on the database. Data sets are closed
    // before the handle changes under them.
    database->closeDataSets();
    database->close();
    database->attachHandle(hostHandle);
    const QString parametros = LeParametrosSessao();
    database->detachHandle();
    // Splitting an empty string would give a list with one empty entry, not an empty list.
    database->setParams(parametros.isEmpty() ? QStringList()
                                             : parametros.split(QStringLiteral("\r\n")));
    database->attachHandle(hostHandle);
    bool ok = false;
    int language = database->param(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    // A missing or non-numeric LANGUAGE selects language 1.
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(ok ? language : 1);
    ui::installQtTranslations(DataModule_Library->siLangDispatcher_Main->activeLanguage());
}

namespace {

// The global goes by reference so that ExibeFormulario can clear it after a modal run. An earlier
// modeless browse loses its global here but stays in the browses list for LibExit.
void abreBrowse(ui::Form *&global, const std::function<ui::Form *(QWidget *)> &create, bool modal)
{
    if (!create)
        throw std::runtime_error("Tela não disponível nesta versão do módulo.");
    global = create(application());
    library().browses.emplace_back(global);
    ExibeFormulario(global, modal);
}

} // namespace

void executa_nota_entrada(bool modal)
{
    abreBrowse(F_Nota_Entrada, library().parts.createClassicBrowse, modal);
}

void Ex_F_Nota_Entrada_Novo(bool modal)
{
    abreBrowse(F_Nota_Entrada_Novo, library().parts.createUnifiedBrowse, modal);
}

void setClocks(Clocks clocks)
{
    library().clocks = std::move(clocks);
}

// The limit is 10,800,000 ms in either direction and is itself accepted: 12:00 against 09:00
// passes, 12:00 against 08:59 gives 10,860,000 and diverges.
bool relogiosDivergem(const QDateTime &servidor, const QDateTime &local)
{
    constexpr qint64 limite = 3 * 60 * 60 * 1000; // 0.125 day
    const qint64 diferenca = local.msecsTo(servidor);
    return diferenca > limite || diferenca < -limite;
}

void ExibeFormulario(ui::Form *&global, bool modal)
{
    const Clocks &c = library().clocks;
    const QDateTime servidor = c.server ? c.server() : DataHoraServidor();
    const QDateTime local = c.local ? c.local() : QDateTime::currentDateTime();
    if (!modal) {
        global->show();
        return;
    }
    ui::Form *browse = global;
    // Frees the browse on every way out of the modal path, exceptions included. The global is
    // cleared only if it still points to this browse, since another opening may have replaced it
    // meanwhile.
    struct Free
    {
        ui::Form *&global;
        ui::Form *browse;
        ~Free()
        {
            if (global == browse)
                global = nullptr;
            delete browse;
        }
    } free{global, browse};
    // The browse is never shown in this case; the guard above deletes it after the warning.
    if (relogiosDivergem(servidor, local)) {
        ui::showWarning(
            QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        return;
    }
    browse->showModal();
}

void LibExit()
{
    Library &lib = library();
    if (!lib.loaded)
        return;
    // Browses still open without a modal call go first: no browse code may run once the shared
    // instances below are gone.
    for (QPointer<ui::Form> &f : lib.browses)
        delete f.data();
    lib.browses.clear();
    // and the forms they let go deferred (a header's sub-forms): no event loop runs before the
    // host unloads the module
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    F_Nota_Entrada = nullptr;
    F_Nota_Entrada_Novo = nullptr;
    std::vector<const SharedInstance *> toFree;
    for (const SharedInstance &s : lib.parts.sharedInstances)
        if (s.freedByLibExit)
            toFree.push_back(&s);
    // Stable, so instances with equal releaseOrder are freed in list order.
    std::stable_sort(toFree.begin(), toFree.end(),
                     [](const SharedInstance *a, const SharedInstance *b) {
                         return a->releaseOrder < b->releaseOrder;
                     });
    for (const SharedInstance *s : toFree)
        freeGlobal(s->global);
    TDataModule_Library *dm = DataModule_Library;
    DataModule_Library = nullptr;
    delete dm;
}

QString shortDateFormat()
{
    return library().shortDateFormat;
}

} // namespace shell
