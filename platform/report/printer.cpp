/*
 * Keeps one printer service for the whole program and draws finished documents on a QPrinter.
 * printer and setPrinter both work on the shared pointer held by current, so a replacement takes
 * effect for the next caller. The default service looks for a system printer and hands the
 * document to printDocument, which opens one painter and paints the pages in order.
 */
#include "printer.h"

#include "pagepainter.h"
#include "units.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <stdexcept>

namespace report {

namespace {

class SystemPrinter : public Printer
{
public:
    void print(const Document &document, int copies) override
    {
        if (QPrinterInfo::defaultPrinter().isNull())
            throw std::runtime_error("Nenhuma impressora instalada.");
        QPrinter printer(QPrinter::HighResolution);
        printDocument(document, printer, copies);
    }
};

std::shared_ptr<Printer> &current()
{
    static std::shared_ptr<Printer> service = std::make_shared<SystemPrinter>();
    return service;
}

QPageLayout::Orientation orientationOf(const Page &page)
{
    return page.size.width() > page.size.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
}

} // namespace

Printer &printer()
{
    return *current();
}

std::shared_ptr<Printer> setPrinter(std::shared_ptr<Printer> printer)
{
    auto previous = current();
    // A null argument installs a new default, so current never holds null and printer can
    // dereference it.
    current() = printer ? std::move(printer) : std::make_shared<SystemPrinter>();
    return previous;
}

void printDocument(const Document &document, QPrinter &printer, int copies)
{
    if (document.isEmpty())
        return;
    printer.setDocName(document.title);
    printer.setCopyCount(std::max(1, copies));
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(orientationOf(document.pages.front()));
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("Não foi possível iniciar a impressão.");
    // Scales report units to device dots: at 1200 dots per inch, 1200 / 96 = 12.5.
    const double s = printer.resolution() / unitsPerInch;
    for (int i = 0; i < document.pageCount(); ++i) {
        if (i > 0) {
            // The orientation applies from the next page on, so it has to be set before newPage.
            printer.setPageOrientation(orientationOf(document.pages[i]));
            printer.newPage();
        }
        paintPage(painter, document.pages[i], s);
    }
    painter.end();
}

} // namespace report
