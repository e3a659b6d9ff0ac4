/*
 * Keeps one table of callables by name for the whole program; registration, removal and lookup all
 * trim the name, so surrounding blanks never separate two spellings.
 */
#include "firmroutines.h"

#include <QHash>

namespace printing {

namespace {

QHash<QString, FirmRoutine> &routines()
{
    // Built at the first call, so a registration made during static initialisation finds it ready.
    static QHash<QString, FirmRoutine> registered;
    return registered;
}

} // namespace

void registerFirmRoutine(const QString &name, FirmRoutine routine)
{
    routines().insert(name.trimmed(), std::move(routine));
}

void unregisterFirmRoutine(const QString &name)
{
    routines().remove(name.trimmed());
}

FirmRoutine findFirmRoutine(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return {};
    return routines().value(trimmed);
}

} // namespace printing
