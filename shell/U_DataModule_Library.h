#pragma once

#include <QObject>

namespace db {
class Database;
}
namespace ui {
class GridLocalizer;
class ImageList;
class LangDispatcher;
class StyleRepository;
} // namespace ui

/// The one shared data module: the connection every screen works through (Database1, named
/// "Data_Base"), the language dispatcher, the grid-text localizer, image lists and grid styles.
class TDataModule_Library : public QObject
{
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject *owner);
    ~TDataModule_Library() override;

    ui::LangDispatcher *siLangDispatcher_Main;
    db::Database *Database1;
    ui::ImageList *imageListVeiculos;
    ui::ImageList *ImageListCheckListVeiculos;
    ui::ImageList *ImageListPneus;
    ui::GridLocalizer *cxLocalizer;
    ui::StyleRepository *Main_StyleRepository;

    /// Loads "traducaodevexpress.ini" from the host executable's folder when it exists.
    void DataModuleCreate();
    /// The set-up of a connection Database1 makes by itself (never of the adopted host session).
    void Database1AfterConnect(db::Database &database);
    void SetEmpresa(double empresa);

    /// The folder of the running program (the host), where the localization file is looked for.
    static QString hostExecutableFolder();
};

extern TDataModule_Library *DataModule_Library;

namespace shell {
/// The session set-up steps of a connection the module opens itself: the role NORVA_USER enabled
/// with the deployment's password (checked by the server; a wrong one sets no role), the NLS
/// parameters, and the company of the parameter's "DEFAULT COMPANY" (1 when missing or not a
/// number).
void enableRole(db::Database &database);
void setNlsParameters(db::Database &database);
void setDefaultCompany(db::Database &database);
} // namespace shell
