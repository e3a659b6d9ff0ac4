#include "notaentrada.h"

#include <invoice/browse/U_Nota_Entrada.h>
#include <invoice/browse/U_Nota_Entrada_Novo.h>
#include <platform/db/query.h>
#include <platform/ui/speedbutton.h>
#include <shell/U_Library.h>

#include <QApplication>
#include <QTimer>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

/// The header of document number as "&Altera" opens it from the browse of the session's company;
/// shown gets its window inside the header's modal loop, and the header closes after it.
template <typename Browse>
void openHeader(double number, notaentrada::ScreenShown shown, void *data)
{
    std::unique_ptr<Browse> browse(ui::createForm<Browse>(shell::application()));
    browse->show(); // lists the company's documents as the user first sees them
    if (!browse->Q_Nota_Entrada->locate(QStringLiteral("NOTA_ENTRADA"), number))
        fail(QStringLiteral("A nota de entrada %1 não está na consulta da empresa da sessão.")
                 .arg(number, 0, 'f', 0));
    bool opened = false;
    QObject inside; // the step dies with this call if the header never opens
    QTimer::singleShot(0, &inside, [&] {
        QWidget *header = QApplication::activeModalWidget();
        if (!header)
            return;
        opened = true;
        shown(header, data);
        header->close();
    });
    browse->B_Altera->click();
    browse->close();
    if (!opened)
        fail(QStringLiteral("O cabeçalho da nota de entrada %1 não abriu.").arg(number, 0, 'f', 0));
}

} // namespace

extern "C" void ex_abre_tela(void *, const char *screen, double number, int,
                             notaentrada::ScreenShown shown, void *data)
{
    if (std::strcmp(screen, "header") == 0)
        openHeader<TF_Nota_Entrada_Novo>(number, shown, data);
    else if (std::strcmp(screen, "header-classic") == 0)
        openHeader<TF_Nota_Entrada>(number, shown, data);
    else
        fail(QStringLiteral("Tela desconhecida: \"%1\".").arg(QString::fromUtf8(screen)));
}
