#pragma once

#include <QString>
#include <QStringList>

/// What the command line asks of the host.
struct HostOptions
{
    enum class Mode { OpenBrowse, Print, Screenshot, OpenScreen, ServerTime };

    Mode mode = Mode::OpenBrowse;
    QString conninfo;   ///< empty: the libpq environment (PGHOST, PGDATABASE, ...)
    QString modulePath; ///< empty: the module next to the host
    int language = 1;
    int company = 1; ///< "DEFAULT COMPANY" of the module's own connections only
    bool classic = false;
    bool modeless = false;
    QString printEntryPoint;
    double key = 0;
    QString keyText; ///< the key as typed, for the messages that name it
    QString outputFile;
    QString screenshotFile; ///< with --print: the preview's picture, empty for none
    QString screen;         ///< the form --open names
    int item = 0;           ///< the item --item names, 0 none
    QString geometryFile;   ///< empty: no geometry
};

/// The options, or the message for a command line that cannot be run, or the help text.
struct ParsedHostOptions
{
    HostOptions options;
    QString error;
    QString help;
};

ParsedHostOptions parseHostOptions(const QStringList &arguments);
