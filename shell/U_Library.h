#pragma once

// The library's life: the start-up block, DBSync, the two browse openings and LibExit. The
// shared instances come from one registration list that the module supplies, so that the
// framework's forms replace the placeholders without the shell knowing their classes.

#include <QDateTime>
#include <QObject>
#include <QWidget>

#include <functional>
#include <vector>

typedef struct pg_conn PGconn;

namespace ui {
class Form;
}

namespace shell {

/// One shared instance made at load: created in list order with the application object as
/// owner; those with freedByLibExit are freed by LibExit in releaseOrder (lowest first), the
/// others go with the application object when the library unloads.
struct SharedInstance
{
    const char *name;
    std::function<QObject *(QWidget *owner)> create;
    QObject **global;
    bool freedByLibExit;
    int releaseOrder;
};

/// What the module plugs into the shell: the shared instances (besides the data module, which
/// the shell creates last), the browses and the application's exception handler.
struct LibraryParts
{
    std::vector<SharedInstance> sharedInstances;
    std::function<ui::Form *(QWidget *owner)> createClassicBrowse;
    std::function<ui::Form *(QWidget *owner)> createUnifiedBrowse;
    /// Installs the exception handler of the error dialog; empty = the screens layer's default.
    std::function<void()> installExceptionHandler;
};

/// The module's own application object: a hidden root window that owns the shared instances
/// and the browses (never the host's qApp). Made by the start-up block.
QWidget *application();

/// The start-up block: creates the shared instances and the data module, sets the short date
/// format. Runs once; needs the host's QApplication.
void libraryLoad(LibraryParts parts);
bool isLoaded();
/// Deletes the application object and everything it still owns (the library is unloading).
void libraryUnload();

void DBSync(PGconn *hostHandle);
void executa_nota_entrada(bool modal);
void Ex_F_Nota_Entrada_Novo(bool modal);
void LibExit();

/// The clocks of the modal opening's check (tests replace them).
struct Clocks
{
    std::function<QDateTime()> server;
    std::function<QDateTime()> local;
};
void setClocks(Clocks clocks);

/// Shows a new browse: modally after the clock check (then frees it and clears global), or
/// modelessly.
void ExibeFormulario(ui::Form *&global, bool modal);

/// True when the two clocks are more than 0.125 day (three hours) apart.
bool relogiosDivergem(const QDateTime &servidor, const QDateTime &local);

/// The module's short date format (Delphi notation).
QString shortDateFormat();

} // namespace shell

extern ui::Form *F_Nota_Entrada;
extern ui::Form *F_Nota_Entrada_Novo;
