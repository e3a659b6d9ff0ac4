#include "notaentrada.h"

#include <invoice/browse/U_Nota_Entrada.h>
#include <invoice/browse/U_Nota_Entrada_Novo.h>
#include <invoice/header/classic/U_Nota_Entrada_Detalhe.h>
#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>
#include <invoice/printing/U_Rel_Nota_Avulsa_Certificado_Inspecao.h>
#include <platform/db/query.h>
#include <platform/ui/button.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/richedit.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <shell/U_Library.h>
#include <shell/U_NORVA.h>
#include <shell/unattended.h>
#include <xmlimport/deparaform.h>

#include <QApplication>
#include <QLabel>
#include <QTabBar>
#include <QTimer>

#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace {

[[noreturn]] void fail(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

QString number(double value)
{
    return QString::number(value, 'f', 0);
}

/// Clicks button as the user does and runs inside(window) in the modal loop of the window it
/// opens, which closes afterwards; the step dies with this call when no window opened. The step
/// looks again at every pass of the event loop until its window is there: the click may run loops
/// of its own before (a form's creation, a hidden list's) and the window opens inside them. What
/// inside fails with (its returned text) is thrown here, outside the event loop.
template <typename Button>
void insideModal(Button *button, const std::function<QString(QWidget *)> &inside,
                 const QString &notOpened, const shell::Unattended &nobody)
{
    bool opened = false;
    QString error;
    QTimer step;
    QWidget *const before = QApplication::activeModalWidget();
    QObject::connect(&step, &QTimer::timeout, [&] {
        QWidget *window = QApplication::activeModalWidget();
        if (!window || window == before) // a loop of the opener's own, not a new screen
            return;
        step.stop();
        opened = true;
        try {
            error = inside(window);
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        nobody.leaving();
        window->close();
    });
    step.start(0);
    button->click();
    step.stop();
    if (!opened)
        fail(notOpened + nobody.said());
    if (!error.isEmpty())
        fail(error);
}

/// Selects sheet as a click on its tab selects it; the error text when it did not.
QString selectTab(ui::TabSheet *sheet, const shell::Unattended &nobody)
{
    ui::PageControl *pages = sheet->pageControl();
    pages->findChild<QTabBar *>()->setCurrentIndex(pages->indexOf(sheet));
    QCoreApplication::processEvents();
    return pages->currentWidget() == sheet
               ? QString()
               : QStringLiteral("A aba \"%1\" não abriu.").arg(sheet->caption().remove(u'&')) +
                     nobody.said();
}

/// The unified header's first payable title, as "Modifica" of its "Financeiro" tab opens it.
QString openFirstTitle(TF_Nota_Entrada_Detalhe_Novo &header, double document,
                       notaentrada::ScreenShown shown, void *data, const shell::Unattended &nobody)
{
    if (const QString error = selectTab(header.TabSheetCusto, nobody); !error.isEmpty())
        return error;
    db::Query *titles = header.Q_Titulo_Pagar;
    if (!titles->isActive() || titles->isEmpty())
        return QStringLiteral("A nota de entrada %1 não tem títulos.").arg(number(document));
    titles->first();
    insideModal(
        header.b_modifica_vencimento,
        [&](QWidget *editor) {
            shown(editor, data);
            return QString();
        },
        QStringLiteral("O título da nota de entrada %1 não abriu.").arg(number(document)), nobody);
    return QString();
}

/// The header of document number as "&Altera" opens it from the browse of the session's company;
/// with an item, that item's editor as "Modifica" opens it from the header's list. shown gets the
/// window of the screen asked for.
template <typename Browse, typename Header>
void openDocument(double document, int item, bool title, notaentrada::ScreenShown shown, void *data)
{
    const shell::Unattended nobody;
    std::unique_ptr<Browse> browse(ui::createForm<Browse>(shell::application()));
    browse->show(); // lists the company's documents as the user first sees them
    if (!browse->Q_Nota_Entrada->locate(QStringLiteral("NOTA_ENTRADA"), document))
        fail(QStringLiteral("A nota de entrada %1 não está na consulta da empresa da sessão.")
                 .arg(number(document)));
    insideModal(
        browse->B_Altera,
        [&](QWidget *window) {
            auto *header = qobject_cast<Header *>(window);
            if constexpr (std::is_same_v<Header, TF_Nota_Entrada_Detalhe_Novo>) {
                if (title && header)
                    return openFirstTitle(*header, document, shown, data, nobody);
            }
            if (item == 0 || !header) {
                shown(window, data);
                return QString();
            }
            db::Query *items = header->Q_Item_Entrada;
            if (!items->isActive() || item > items->recordCount())
                return QStringLiteral("A nota de entrada %1 não tem o item %2.")
                    .arg(number(document))
                    .arg(item);
            items->setRecNo(item);
            insideModal(
                header->b_modifica_item,
                [&](QWidget *editor) {
                    shown(editor, data);
                    return QString();
                },
                QStringLiteral("O item %1 da nota de entrada %2 não abriu.")
                    .arg(item)
                    .arg(number(document)),
                nobody);
            return QString();
        },
        QStringLiteral("O cabeçalho da nota de entrada %1 não abriu.").arg(number(document)),
        nobody);
    browse->close();
}

/// The unified browse on its "Importação XML" tab, selected as a click on the tab selects it.
std::unique_ptr<TF_Nota_Entrada_Novo> openDeskTab(const shell::Unattended &nobody)
{
    std::unique_ptr<TF_Nota_Entrada_Novo> browse(
        ui::createForm<TF_Nota_Entrada_Novo>(shell::application()));
    browse->show();
    if (const QString error = selectTab(browse->tsImportacaoXML, nobody); !error.isEmpty())
        fail(error);
    return browse;
}

/// The destined-document desk.
void openDesk(notaentrada::ScreenShown shown, void *data)
{
    const shell::Unattended nobody;
    const std::unique_ptr<TF_Nota_Entrada_Novo> browse = openDeskTab(nobody);
    shown(browse.get(), data);
    nobody.leaving();
    browse->close();
}

/// The unified mapping form of the destined document number (its stored XML), as "&Gerar Nota
/// Entrada" opens it for the row ticked on the desk.
void openMapping(double document, notaentrada::ScreenShown shown, void *data)
{
    const shell::Unattended nobody;
    const std::unique_ptr<TF_Nota_Entrada_Novo> browse = openDeskTab(nobody);
    db::Query *rows = browse->Q_ImportaXML;
    if (!rows->isActive() || !rows->locate(QStringLiteral("NNF"), document))
        fail(QStringLiteral("O documento destinado %1 não está na consulta da empresa da sessão.")
                 .arg(number(document)));
    rows->edit();
    rows->fieldByName(QStringLiteral("check")).setAsString(QStringLiteral("1"));
    rows->post();
    try {
        insideModal(
            browse->b_importa_nota,
            [&](QWidget *window) {
                // a failure's message box is a modal window too, not the form
                if (!qobject_cast<xmlimport::DeParaForm *>(window)) {
                    QStringList texts;
                    for (const QLabel *label : window->findChildren<QLabel *>())
                        if (!label->text().isEmpty())
                            texts << label->text();
                    return QStringLiteral("O mapeamento do documento destinado %1 não abriu: %2")
                        .arg(number(document), texts.join(u' '));
                }
                // the form opens maximized: it takes the screen's size once its events ran
                QCoreApplication::processEvents();
                shown(window, data);
                return QString();
            },
            QStringLiteral("O mapeamento do documento destinado %1 não abriu.")
                .arg(number(document)),
            nobody);
    } catch (const std::runtime_error &) {
        // why the desk did not open it is in its log, not in a message
        const QList<ui::RichEdit::Line> &log = browse->redtResultado->coloredLines();
        if (log.isEmpty())
            throw;
        QStringList lines;
        for (const ui::RichEdit::Line &line : log)
            lines << line.text;
        fail(QStringLiteral("O mapeamento do documento destinado %1 não abriu: %2")
                 .arg(number(document), lines.join(QStringLiteral(" "))));
    }
    nobody.leaving();
    browse->close();
}

/// The sanitary certificate and transit guide dialog on the outgoing invoice number of the
/// session's company, with its company's name and city as the manager's selected row gives them.
void openCertificate(double document, notaentrada::ScreenShown shown, void *data)
{
    const shell::Unattended nobody;
    const std::unique_ptr<db::Query> q = shell::novaQuery(QStringLiteral(
        "SELECT N.SEQUENCIAL_NOTA_SAIDA, N.NOTA_SAIDA, N.CODIGO_EMPRESA, E.RAZAO_SOCIAL, "
        "CONCAT(E.CIDADE, ' - ', E.UF) CIDADE FROM NORVA_MAT.NOTA_SAIDA N JOIN NORVA_FIS.EMPRESA E "
        "ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA WHERE N.NOTA_SAIDA = CAST(:NOTA AS NUMERIC) AND "
        "N.CODIGO_EMPRESA = PKG_NORVA.GET_EMPRESA()"));
    q->paramByName(QStringLiteral("NOTA")).setAsFloat(document);
    q->open();
    if (q->eof())
        fail(QStringLiteral("A nota de saída %1 não está na empresa da sessão.")
                 .arg(number(document)));
    printing::DocumentoCertificado documento;
    documento.sequencialNotaSaida =
        q->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).asFloat();
    documento.notaSaida = q->fieldByName(QStringLiteral("NOTA_SAIDA")).asFloat();
    documento.codigoEmpresa = q->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat();
    documento.nomeEmpresa = q->fieldByName(QStringLiteral("RAZAO_SOCIAL")).asString();
    documento.cidade = q->fieldByName(QStringLiteral("CIDADE")).asString();
    const std::unique_ptr<TF_Rel_Nota_Avulsa_Certificado_Inspecao> dialog(
        ui::createForm<TF_Rel_Nota_Avulsa_Certificado_Inspecao>(shell::application(), documento));
    dialog->show();
    shown(dialog.get(), data);
    nobody.leaving();
    dialog->close();
}

} // namespace

extern "C" void ex_abre_tela(void *, const char *screen, double document, int item,
                             notaentrada::ScreenShown shown, void *data)
{
    const QString name = QString::fromUtf8(screen);
    const bool itemScreen = name == QLatin1String("item") || name == QLatin1String("item-classic");
    if (itemScreen && item == 0)
        fail(QStringLiteral("A tela \"%1\" precisa de --item.").arg(name));
    if (!itemScreen && item != 0)
        fail(QStringLiteral("A tela \"%1\" não mostra um item.").arg(name));
    if (name == QLatin1String("header") || name == QLatin1String("item") ||
        name == QLatin1String("title"))
        openDocument<TF_Nota_Entrada_Novo, TF_Nota_Entrada_Detalhe_Novo>(
            document, item, name == QLatin1String("title"), shown, data);
    else if (name == QLatin1String("header-classic") || name == QLatin1String("item-classic"))
        openDocument<TF_Nota_Entrada, TF_Nota_Entrada_Detalhe>(document, item, false, shown, data);
    else if (name == QLatin1String("desk"))
        openDesk(shown, data);
    else if (name == QLatin1String("mapping"))
        openMapping(document, shown, data);
    else if (name == QLatin1String("certificate"))
        openCertificate(document, shown, data);
    else
        fail(QStringLiteral("Tela desconhecida: \"%1\".").arg(name));
}
