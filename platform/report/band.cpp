/*
 * Registers a band with its parent report and answers layout questions from it; without a report
 * the width is 0 and the font is Arial 10.
 */
#include "band.h"

#include "printable.h"
#include "report.h"

namespace report {

Band::Band(Report *report, BandKind kind, const QString &name) : QObject(report), m_kind(kind)
{
    setObjectName(name);
    if (report)
        report->addBand(this);
}

Report *Band::report() const
{
    return qobject_cast<Report *>(parent());
}

double Band::width() const
{
    return report() ? report()->frame().contentWidth() : 0.0;
}

QFont Band::defaultFont() const
{
    return report() ? report()->font() : QFont(QStringLiteral("Arial"), 10);
}

double Band::rightmostEdge() const
{
    double edge = 0;
    for (const Printable *p : m_printables)
        edge = std::max(edge, p->right());
    return edge;
}

void Band::removePrintable(Printable *printable)
{
    // Unlinked before the delete, so the list is not left with a dangling pointer.
    m_printables.removeOne(printable);
    delete printable;
}

} // namespace report
