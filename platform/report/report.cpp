/*
 * Takes a report from its beforePrint handler to a finished Document, which then goes to a PDF
 * file or the printer service. render gathers what the printables need in a RenderContext and
 * passes it to Layout, twice when a page count is printed. exportPdf and print both call render,
 * so the handler runs again for each output.
 */
#include "report.h"

#include "band.h"
#include "layout.h"
#include "pagepainter.h"
#include "printable.h"
#include "printer.h"
#include "sysdata.h"

namespace report {

Report::Report(QObject *owner, const QString &name)
    : QObject(owner), m_font(QStringLiteral("Arial"), 10)
{
    setObjectName(name);
}

Report::~Report() = default;

Band *Report::band(BandKind kind) const
{
    for (Band *b : m_bands)
        if (b->kind() == kind)
            return b;
    return nullptr;
}

bool Report::needsPageCount() const
{
    // A disabled page-count text does not cost a second layout.
    for (const Band *b : m_bands)
        for (const Printable *p : b->printables())
            if (auto *s = qobject_cast<const SysData *>(p);
                s && s->isEnabled() && s->kind() == SysDataKind::PageCount)
                return true;
    return false;
}

Document Report::render()
{
    bool print = true;
    if (beforePrint)
        beforePrint(*this, print);
    if (!print)
        return Document{m_title, {}};

    // Filled after beforePrint, so a title, dataset or time set by the handler is used.
    RenderContext context;
    context.dataSet = m_dataSet;
    context.printDateTime = m_printDateTime.value_or(QDateTime::currentDateTime());
    context.reportTitle = m_title;
    if (needsPageCount()) {
        // A first pass counts the pages that the page-count texts print.
        context.pageCount = Layout(*this, context).run().pageCount();
    }
    return Layout(*this, context).run();
}

void Report::exportPdf(const QString &path)
{
    writePdf(render(), path);
}

void Report::print(int copies)
{
    printer().print(render(), copies);
}

} // namespace report
