// norva-host: stands in for the suite's host program. It connects to the database, hands the
// connection parameters over to the module, loads it, and opens a browse, prints an invoice to a
// file or saves a picture of the screen the module opens.

#include "hostconnection.h"
#include "hostoptions.h"
#include "modulelibrary.h"
#include "windowcapture.h"

#include <module/notaentrada.h>
#include <platform/db/error.h>
#include <platform/dotmatrix/dialog/previewdialog.h>
#include <platform/dotmatrix/printer.h>

#include <QApplication>
#include <QLocale>
#include <QTemporaryFile>
#include <QTextStream>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int exitFailure = 1;
constexpr int exitUsage = 2;

void report(const QString &message)
{
    QTextStream(stderr) << "norva-host: " << message << Qt::endl;
}

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

/// The offscreen platform of a screenshot, on a screen of a desk's common size: its own default
/// (800x800) would cut a maximised form that any of the users' screens shows whole.
void useOffscreenScreen(QTemporaryFile &config)
{
    QByteArray platform("offscreen");
    if (config.open()) {
        config.write(R"({"screens":[{"name":"norva","x":0,"y":0,"width":1280,"height":1024,)"
                     R"("logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
        config.flush();
        platform += ":configfile=" + config.fileName().toLocal8Bit();
    }
    qputenv("QT_QPA_PLATFORM", platform);
}

bool isInvisiblePlatform()
{
    const QString platform =
        qEnvironmentVariable("QT_QPA_PLATFORM").section(QLatin1Char(':'), 0, 0);
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

int printInvoice(const ModuleLibrary &module, const HostOptions &options)
{
    const auto print = module.resolve<notaentrada::PrintEntryPoint>(
        options.printEntryPoint.toLatin1().constData());
    QObject owner;
    owner.setObjectName(QStringLiteral("norva_host"));
    dotmatrix::Printer printer;
    printer.setOutputFile(options.outputFile);
    // The job goes to the file of the command line: there is no printer to choose, and the
    // preview prints at once; with --screenshot the preview window is shown first and its
    // picture saved (a developer's look at it), then the job is printed as its "&Imprimir" does.
    printer.setSetupDialog([](dotmatrix::Printer &) { return true; });
    bool previewShown = false;
    QString previewError;
    printer.setPreviewDialog([&](dotmatrix::Printer &p, const QList<dotmatrix::Page> &pages) {
        if (options.screenshotFile.isEmpty() || previewShown)
            return true;
        previewShown = true;
        dotmatrix::PreviewForm form(pages, p.columns(), p.lines());
        form.show();
        QCoreApplication::processEvents();
        previewError = saveWindow(&form, options.screenshotFile);
        return true;
    });
    try {
        print(&owner, &printer, options.key);
    } catch (const db::Abort &) {
        // The silent abort also ends a print that a firm layout handed to a branch layout.
    }
    if (!options.screenshotFile.isEmpty() && !previewShown)
        previewError = QStringLiteral("A impressão não mostrou a visualização.");
    if (!previewError.isEmpty()) {
        report(previewError);
        return exitFailure;
    }
    if (printer.documentsSent() == 0) {
        report(QStringLiteral("Nada foi impresso para a chave %1.").arg(options.keyText));
        return exitFailure;
    }
    return 0;
}

/// Ends the host's event loop once no window is left on screen. A modeless browse is a window of
/// the module's own hidden root window, which Qt's last-window-closed rule never counts.
class QuitWithoutWindows : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() == QEvent::Hide || event->type() == QEvent::Destroy) &&
            watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
            // after the event: a window that closes another opens it first
            QTimer::singleShot(0, this, [] {
                if (visibleWindows().isEmpty())
                    QCoreApplication::quit();
            });
        return false;
    }
};

int openBrowse(const ModuleLibrary &module, const HostOptions &options)
{
    const auto open = module.resolve<notaentrada::OpenBrowseFunction>(
        options.classic ? "executa_nota_entrada" : "Ex_F_Nota_Entrada_Novo");
    const bool modal = !options.modeless;
    if (options.mode == HostOptions::Mode::Screenshot) {
        WindowCapture capture(options.screenshotFile);
        capture.arm();
        open(nullptr, modal);
        const QString error = capture.finish();
        if (!error.isEmpty()) {
            report(error);
            return exitFailure;
        }
        return 0;
    }
    open(nullptr, modal);
    // A modeless browse lives on the host's event loop until its last window closes.
    if (!modal && !visibleWindows().isEmpty()) {
        // Qt's own rule would end the loop at the first window that closes, the browse still on
        // screen: the module's windows are transient ones of its root, so it counts none left.
        const bool quitOnLast = QGuiApplication::quitOnLastWindowClosed();
        QGuiApplication::setQuitOnLastWindowClosed(false);
        QuitWithoutWindows quit;
        qApp->installEventFilter(&quit);
        QApplication::exec();
        qApp->removeEventFilter(&quit);
        QGuiApplication::setQuitOnLastWindowClosed(quitOnLast);
    }
    return 0;
}

struct OpenedScreen
{
    const HostOptions &options;
    QString error;
    bool shown = false;
};

int openScreen(const ModuleLibrary &module, const HostOptions &options)
{
    const auto open = module.resolve<notaentrada::OpenScreenFunction>("ex_abre_tela");
    OpenedScreen opened{options, {}, false};
    open(
        nullptr, options.screen.toUtf8().constData(), options.key, options.item,
        [](QWidget *window, void *data) {
            auto &o = *static_cast<OpenedScreen *>(data);
            o.shown = true;
            o.error = saveWindow(window, o.options.screenshotFile);
            if (o.error.isEmpty() && !o.options.geometryFile.isEmpty())
                o.error = saveGeometry(window, o.options.geometryFile);
        },
        &opened);
    if (!opened.shown)
        opened.error = QStringLiteral("O módulo não abriu nenhuma janela para capturar.");
    if (!opened.error.isEmpty()) {
        report(opened.error);
        return exitFailure;
    }
    return 0;
}

/// Everything after the options: the session, the module and the asked action.
int run(const HostOptions &options)
{
    HostConnection connection(options.conninfo);
    if (options.mode == HostOptions::Mode::ServerTime) {
        QTextStream(stdout) << connection.serverTime() << Qt::endl;
        return 0;
    }
    connection.writeHandOverRows(options.language, options.company);

    const ModuleLibrary module(options.modulePath.isEmpty() ? ModuleLibrary::defaultPath()
                                                            : options.modulePath);
    const auto libExit = module.resolve<notaentrada::LibExitFunction>("LibExit");
    const auto dbSync = module.resolve<notaentrada::DBSyncFunction>("DBSync");
    int code = 0;
    std::exception_ptr failure;
    try {
        dbSync(nullptr, connection.handle(), nullptr);
    } catch (...) {
        failure = std::current_exception();
    }
    // DBSync consumes the rows; whatever it did, the password must not stay in the table.
    if (const QString error = connection.clearHandOverRows(); !error.isEmpty())
        report(QStringLiteral("Aviso: os parâmetros da sessão não foram apagados: ") + error);
    if (!failure) {
        try {
            code = options.mode == HostOptions::Mode::Print        ? printInvoice(module, options)
                   : options.mode == HostOptions::Mode::OpenScreen ? openScreen(module, options)
                                                                   : openBrowse(module, options);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // Windows closed a moment ago may still wait for their deferred deletion: their code lives in
    // the module, so they go before it is released and unloaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The module's shared instances were created when it loaded, whatever happened since.
    libExit();
    if (failure) {
        // The exception object and its code live in the module: take its text while the module
        // is still loaded and go on with an exception of our own.
        try {
            std::rethrow_exception(failure);
        } catch (const db::Abort &) {
            failure = nullptr;
            throw db::Abort();
        } catch (const std::exception &e) {
            const std::string text = e.what();
            failure = nullptr;
            throw std::runtime_error(text);
        } catch (...) {
            failure = nullptr;
            throw std::runtime_error("erro desconhecido.");
        }
    }
    return code;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const ParsedHostOptions parsed = parseHostOptions(arguments);
    if (!parsed.help.isEmpty()) {
        QTextStream(stdout) << QString(parsed.help)
                                   .replace(QStringLiteral("<executable_name>"),
                                            QStringLiteral("norva-host"));
        return 0;
    }
    if (!parsed.error.isEmpty()) {
        report(parsed.error);
        return exitUsage;
    }
    const HostOptions &options = parsed.options;

    QTemporaryFile screenConfig;
    // A browse opened offscreen is a modal screen nobody sees or closes: it would never return.
    if (options.mode == HostOptions::Mode::OpenBrowse && isInvisiblePlatform()) {
        report(QStringLiteral(
                   "Com QT_QPA_PLATFORM=%1 a consulta não aparece na tela e não se fecha. Use "
                   "--screenshot <arquivo> para gravar a tela em PNG.")
                   .arg(qEnvironmentVariable("QT_QPA_PLATFORM")));
        return exitUsage;
    }
    if (!hasDisplay()) {
        if (options.mode == HostOptions::Mode::OpenBrowse) {
            report(QStringLiteral(
                "Sem tela gráfica (DISPLAY e WAYLAND_DISPLAY vazios) não é possível abrir a "
                "consulta. Use --screenshot <arquivo> para gravar a tela em PNG."));
            return exitUsage;
        }
        useOffscreenScreen(screenConfig);
    } else if ((options.mode == HostOptions::Mode::Screenshot ||
                options.mode == HostOptions::Mode::OpenScreen ||
                (options.mode == HostOptions::Mode::Print && !options.screenshotFile.isEmpty())) &&
               (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
                qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen"))) {
        useOffscreenScreen(screenConfig);
    }

    // The host owns the application object; the module only uses it. The suite's hosts run with
    // the firm's Brazilian regional settings, which the screens' number and date texts follow.
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    try {
        return run(options);
    } catch (const db::Abort &) {
        return exitFailure;
    } catch (const std::exception &e) {
        report(QString::fromUtf8(e.what()));
        return exitFailure;
    } catch (...) {
        report(QStringLiteral("erro desconhecido."));
        return exitFailure;
    }
}
