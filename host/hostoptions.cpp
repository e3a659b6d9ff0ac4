/*
 * Turns the command line into a ParsedHostOptions without printing or exiting, which is left to
 * the caller. Parsing errors come first, then the help, then the values common to all modes, then
 * the check that only one mode was asked for, and last the rules of that mode. The first problem
 * found sets result.error and returns at once, so the options are complete only when both error
 * and help are empty. Print entry points and screen names are checked against the lists the
 * module's header publishes.
 */
#include "hostoptions.h"

#include <module/notaentrada.h>

#include <QCommandLineParser>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace {

// The comparison is exact and case-sensitive: "Desk" does not match "desk".
template <typename Names> bool isOneOf(const Names &names, const QString &name)
{
    return std::any_of(std::begin(names), std::end(names),
                       [&name](const char *known) { return name == QLatin1String(known); });
}

template <typename Names> QString listed(const Names &names)
{
    QStringList list;
    for (const char *name : names)
        list.append(QLatin1String(name));
    return list.join(QStringLiteral(", "));
}

/// The parser's help with its English headings in Portuguese (Qt has no translation loaded).
QString portugueseHelp(QString text)
{
    // Multiline mode lets ^ match at the start of each line, not just of the text. "Usage: x
    // [options]" becomes "Uso: x [opções]"; a heading worded differently would simply stay in
    // English.
    const QRegularExpression usage(QStringLiteral("^Usage: (\\S+) \\[options\\]"),
                                   QRegularExpression::MultilineOption);
    text.replace(usage, QStringLiteral("Uso: \\1 [opções]"));
    text.replace(
        QRegularExpression(QStringLiteral("^Options:$"), QRegularExpression::MultilineOption),
        QStringLiteral("Opções:"));
    return text;
}

} // namespace

ParsedHostOptions parseHostOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Carrega o módulo de notas de entrada: abre a consulta unificada (padrão) ou a clássica, "
        "imprime uma nota em arquivo ou grava a imagem de uma tela."));
    // An ordinary option in place of Qt's addHelpOption, whose description would be in English;
    // that is why it is tested by hand after parsing.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Mostra esta ajuda."));
    const QCommandLineOption conninfo(
        QStringLiteral("conninfo"),
        QStringLiteral("Parâmetros de conexão do libpq (padrão: variáveis PG* do ambiente)."),
        QStringLiteral("texto"));
    const QCommandLineOption module(
        QStringLiteral("module"),
        QStringLiteral("Arquivo do módulo (padrão: libnotaentrada.so junto do programa)."),
        QStringLiteral("arquivo"));
    const QCommandLineOption language(QStringLiteral("language"),
                                      QStringLiteral("Idioma: 1 português, 2 espanhol, 3 inglês."),
                                      QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption company(
        QStringLiteral("company"),
        QStringLiteral("Empresa padrão das conexões que o módulo abre por conta própria; a "
                       "consulta segue a empresa da sessão do programa, que esta opção não muda."),
        QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption classic(QStringLiteral("classic"),
                                     QStringLiteral("Abre a consulta clássica."));
    const QCommandLineOption modeless(
        QStringLiteral("modeless"),
        QStringLiteral("Abre a consulta não modal e roda até a última janela fechar."));
    const QCommandLineOption print(
        QStringLiteral("print"),
        QStringLiteral("Imprime a nota pelo ponto de entrada de impressão indicado."),
        QStringLiteral("ponto-de-entrada"));
    const QCommandLineOption key(
        QStringLiteral("key"),
        QStringLiteral("Com --print, o sequencial da nota de entrada a imprimir; com --open, o "
                       "número da nota na empresa da sessão (em mapping, o do documento "
                       "destinado)."),
        QStringLiteral("número"));
    // The names come from the same list that the check of --open uses, so the help and the check
    // cannot drift apart.
    const QCommandLineOption open(
        QStringLiteral("open"),
        QStringLiteral("Abre uma tela fora da vista sobre a nota de --key e a grava com "
                       "--screenshot: %1.")
            .arg(listed(notaentrada::openScreenNames)),
        QStringLiteral("tela"));
    const QCommandLineOption item(QStringLiteral("item"),
                                  QStringLiteral("Item da nota que --open mostra."),
                                  QStringLiteral("N"));
    const QCommandLineOption geometry(
        QStringLiteral("geometry"),
        QStringLiteral("Com --open, grava em JSON classe, nome, texto e retângulo de cada controle "
                       "visível da janela."),
        QStringLiteral("arquivo"));
    const QCommandLineOption output(QStringLiteral("output"),
                                    QStringLiteral("Arquivo que recebe a impressão."),
                                    QStringLiteral("arquivo"));
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral(
            "Abre a consulta (ou a tela de --open) fora da vista e grava a janela aberta "
            "em PNG; com --print, grava a visualização da impressão antes de imprimir."),
        QStringLiteral("arquivo"));
    const QCommandLineOption serverTime(QStringLiteral("server-time"),
                                        QStringLiteral("Mostra a data e hora do servidor."));
    // An option must be registered here to be recognised at all. The order of this list is also
    // the order in the help text.
    parser.addOptions({help, conninfo, module, language, company, classic, modeless, print, key,
                       output, screenshot, open, item, geometry, serverTime});

    ParsedHostOptions result;
    HostOptions &o = result.options;
    // parse() reports failure to its caller, where process() would print and end the program. It
    // also works before an application object exists, and main calls this function before creating
    // one.
    if (!parser.parse(arguments)) {
        // The parser's own texts are English: say the same in ours.
        const QString text = parser.errorText();
        // Takes the quoted part of Qt's message: "Missing value after '--key'." yields "--key",
        // dashes included.
        const QString option =
            QRegularExpression(QStringLiteral("'([^']*)'")).match(text).captured(1);
        // Qt gives unknown names without their dashes, so they are put back: "foo" is shown as
        // "--foo" and "x" as "-x". Letters after a single dash are read as separate short options,
        // so "-foo" is reported as "-f".
        if (!parser.unknownOptionNames().isEmpty()) {
            const QString name = parser.unknownOptionNames().constFirst();
            result.error =
                QStringLiteral("Opção desconhecida: %1%2.")
                    .arg(name.size() > 1 ? QStringLiteral("--") : QStringLiteral("-"), name);
        } else if (text.startsWith(QLatin1String("Missing value")))
            result.error = QStringLiteral("Falta o valor de %1.").arg(option);
        else if (text.startsWith(QLatin1String("Unexpected value")))
            result.error = QStringLiteral("A opção %1 não leva valor.").arg(option);
        else
            result.error = text;
        return result;
    }
    // Help is answered before the remaining checks, so "--help extra" still shows it; a line that
    // does not parse has already been refused.
    if (parser.isSet(help)) {
        result.help = portugueseHelp(parser.helpText());
        return result;
    }
    // The program's own name, first in the arguments, is skipped by the parser and does not count
    // as positional.
    if (!parser.positionalArguments().isEmpty()) {
        result.error = QStringLiteral("Argumento não reconhecido: %1.")
                           .arg(parser.positionalArguments().constFirst());
        return result;
    }

    bool ok = false;
    // When the option is absent, value() returns its declared default "1", so the conversion fails
    // only on what the user typed.
    o.language = parser.value(language).toInt(&ok);
    if (!ok) {
        result.error = QStringLiteral("--language deve ser um número inteiro.");
        return result;
    }
    o.company = parser.value(company).toInt(&ok);
    if (!ok) {
        result.error = QStringLiteral("--company deve ser um número inteiro.");
        return result;
    }
    o.conninfo = parser.value(conninfo);
    o.modulePath = parser.value(module);
    o.classic = parser.isSet(classic);
    o.modeless = parser.isSet(modeless);

    // --screenshot counts as a mode only on its own, since it also accompanies --print and --open.
    // So --print with --screenshot gives 1 and passes, while --screenshot with --server-time gives
    // 2 and is refused.
    const int modes = int(parser.isSet(print)) +
                      int(parser.isSet(screenshot) && !parser.isSet(open) && !parser.isSet(print)) +
                      int(parser.isSet(open)) + int(parser.isSet(serverTime));
    if (modes > 1) {
        result.error =
            QStringLiteral("Use só uma das opções --print, --open, --screenshot e --server-time.");
        return result;
    }
    // Shared by the print and open branches. It sets result.error itself, so a caller only has to
    // return when it gives false.
    const auto readKey = [&] {
        o.keyText = parser.value(key);
        bool isNumber = false;
        // The C locale fixes the decimal separator as a point whatever the workstation's settings.
        // An empty text is not a number and is refused.
        o.key = QLocale::c().toDouble(o.keyText, &isNumber);
        if (!isNumber)
            result.error = QStringLiteral("--key deve ser um número: \"%1\".").arg(o.keyText);
        return isNumber;
    };
    // At most one mode is set by now, so the order of these branches decides nothing between
    // modes; the later ones catch options that were given without their mode.
    if (parser.isSet(print)) {
        o.mode = HostOptions::Mode::Print;
        o.printEntryPoint = parser.value(print);
        // Only the print entry points: any other exported name has another signature.
        if (!isOneOf(notaentrada::printEntryPointNames, o.printEntryPoint)) {
            result.error = QStringLiteral("Ponto de entrada de impressão desconhecido: \"%1\".")
                               .arg(o.printEntryPoint);
            return result;
        }
        if (!parser.isSet(key) || !parser.isSet(output)) {
            result.error = QStringLiteral("--print precisa de --key e --output.");
            return result;
        }
        if (!readKey())
            return result;
        o.outputFile = parser.value(output);
        // Optional here: when it is absent the value is empty and the job prints without a picture
        // of the preview.
        o.screenshotFile = parser.value(screenshot);
    } else if (parser.isSet(open)) {
        o.mode = HostOptions::Mode::OpenScreen;
        o.screen = parser.value(open);
        if (!isOneOf(notaentrada::openScreenNames, o.screen)) {
            result.error = QStringLiteral("Tela desconhecida: \"%1\". Telas: %2.")
                               .arg(o.screen, listed(notaentrada::openScreenNames));
            return result;
        }
        // the desk lists the destined documents of the day: it reads no document
        const bool readsDocument = o.screen != QLatin1String("desk");
        // "--open desk --screenshot a.png" is enough, while every other screen also needs --key.
        // --output is refused for all of them, because the result of --open is the picture.
        if ((readsDocument && !parser.isSet(key)) || !parser.isSet(screenshot) ||
            parser.isSet(output)) {
            result.error = QStringLiteral("--open precisa de --key e --screenshot.");
            return result;
        }
        // The desk may come without a key, but a key that is given must still be a number.
        if (parser.isSet(key) && !readKey())
            return result;
        if (parser.isSet(item)) {
            o.item = parser.value(item).toInt(&ok);
            // A typed 0 is refused because 0 in HostOptions::item already means that no item was
            // asked for.
            if (!ok || o.item < 1) {
                result.error = QStringLiteral("--item deve ser um número inteiro positivo.");
                return result;
            }
        }
        o.screenshotFile = parser.value(screenshot);
        o.geometryFile = parser.value(geometry);
    } else if (parser.isSet(key) || parser.isSet(output)) {
        // Neither --print nor --open was given, so a stray key is reported instead of being
        // ignored while a browse opens.
        result.error = QStringLiteral("--key e --output só valem com --print ou --open.");
        return result;
    } else if (parser.isSet(item) || parser.isSet(geometry)) {
        result.error = QStringLiteral("--item e --geometry só valem com --open.");
        return result;
    } else if (parser.isSet(screenshot)) {
        o.mode = HostOptions::Mode::Screenshot;
        o.screenshotFile = parser.value(screenshot);
    } else if (parser.isSet(serverTime)) {
        o.mode = HostOptions::Mode::ServerTime;
    }
    // With no mode option, mode keeps its default OpenBrowse, and classic and modeless choose
    // which browse opens and how.
    return result;
}
