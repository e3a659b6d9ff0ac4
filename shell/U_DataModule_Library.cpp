/*
 * Builds the shared data module and prepares each database session it is told about. The
 * constructor creates the objects and hooks the connection's afterConnect callback, then loads the
 * grid translations. When that callback fires, the session gets its role, its NLS parameters and
 * its default company, in that order. SetEmpresa later changes the company through the same
 * helper.
 */
#include "U_DataModule_Library.h"

#include "deploymentsettings.h"

#include <platform/db/database.h>
#include <platform/ui/imagelist.h>
#include <platform/ui/langdispatcher.h>
#include <platform/ui/stylerepository.h>
#include <platform/ui/vclclass.h>
#include <platform/uidata/gridlocalizer.h>

#include <QDir>
#include <QFileInfo>

// Neither the constructor nor the destructor touches this pointer; code that creates or destroys
// the module has to keep it in step.
TDataModule_Library *DataModule_Library = nullptr;

TDataModule_Library::TDataModule_Library(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DataModule_Library"));
    ui::setVclClass(this, "TDataModule");
    siLangDispatcher_Main = new ui::LangDispatcher(this, QStringLiteral("siLangDispatcher_Main"));
    ui::LangDispatcher::setDefaultDispatcher(siLangDispatcher_Main);
    Database1 = new db::Database(this);
    Database1->setObjectName(QStringLiteral("Database1"));
    Database1->setDatabaseName(QStringLiteral("Data_Base"));
    Database1->afterConnect = [this](db::Database &d) { Database1AfterConnect(d); };
    imageListVeiculos = new ui::ImageList(this, QStringLiteral("imageListVeiculos"), 256, 150);
    ImageListCheckListVeiculos =
        new ui::ImageList(this, QStringLiteral("ImageListCheckListVeiculos"), 256, 150);
    ImageListPneus = new ui::ImageList(this, QStringLiteral("ImageListPneus"), 48, 70);
    cxLocalizer = new ui::GridLocalizer(this, QStringLiteral("cxLocalizer"));
    Main_StyleRepository = ui::StyleRepository::createMain(this);
    // Must stay after cxLocalizer is created, since it loads the translations into that object.
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library()
{
    // Clears the default only while it is still this module's dispatcher, so that no dangling
    // pointer remains and a default set by another owner survives.
    if (ui::LangDispatcher::defaultDispatcher() == siLangDispatcher_Main)
        ui::LangDispatcher::setDefaultDispatcher(nullptr);
}

// Relies on Linux's /proc, where this link names the executable even when the calling code sits in
// a loaded library.
QString TDataModule_Library::hostExecutableFolder()
{
    // The program file of the process, not the library's folder.
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath();
}

void TDataModule_Library::DataModuleCreate()
{
    const QString path =
        QDir(hostExecutableFolder()).filePath(QStringLiteral("traducaodevexpress.ini"));
    // Without the file the localizer is neither given a language nor activated.
    if (!QFileInfo::exists(path))
        return;
    cxLocalizer->loadFromFile(path);
    cxLocalizer->setLanguageIndex(1);
    cxLocalizer->setActive(true);
}

namespace {

void setEmpresa(db::Database &database, double empresa)
{
    database.runBlock(QStringLiteral("CALL PKG_NORVA.SET_EMPRESA(:empresa)"),
                      db::Binds{{QStringLiteral("empresa"), empresa}});
}

} // namespace

namespace shell {

void enableRole(db::Database &database)
{
    // The password is a deployment setting; it travels bound and the server checks it.
    (void)database.value(
        QStringLiteral("SELECT norva.habilita_papel('NORVA_USER', :senha)"),
        db::Binds{{QStringLiteral("senha"),
                   DeploymentSettings::required(QLatin1String(DeploymentSettings::senhaPapel))}});
    // Comes after the password call and must run on the same session, as SET ROLE affects only the
    // session that issues it.
    database.exec(QStringLiteral("SET ROLE NORVA_USER"));
}

void setNlsParameters(db::Database &database)
{
    database.runBlock(QStringLiteral("CALL NORVA.SET_NLS_PARAMETERS()"));
}

void setDefaultCompany(db::Database &database)
{
    bool ok = false;
    double empresa = database.param(QStringLiteral("DEFAULT COMPANY")).trimmed().toDouble(&ok);
    setEmpresa(database, ok ? empresa : 1);
}

} // namespace shell

// The role comes first so that the two later calls already run under it.
void TDataModule_Library::Database1AfterConnect(db::Database &database)
{
    shell::enableRole(database);
    shell::setNlsParameters(database);
    shell::setDefaultCompany(database);
}

// The number is not remembered here: if afterConnect runs again for a new connection, the company
// returns to the default parameter's.
void TDataModule_Library::SetEmpresa(double empresa)
{
    setEmpresa(*Database1, empresa);
}
