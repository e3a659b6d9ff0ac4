/*
 * Holds what the report generations have in common: building the page frame, loading the logo and
 * showing the preview. buildReportFrame only creates and places the printables and returns
 * pointers to them, leaving the report classes to store them and hook up the logo. The preview
 * window lives only for the length of one showPreview call.
 */
#include <framework/reports/reportframe.h>

#include <framework/reports/U_Preview.h>

#include <shell/U_NORVA.h>

#include <platform/report/band.h>
#include <platform/report/image.h>
#include <platform/report/label.h>
#include <platform/report/report.h>
#include <platform/report/shape.h>
#include <platform/report/sysdata.h>

#include <memory>

namespace framework {

ReportFrame buildReportFrame(report::Report *r, const QString &headerLineName,
                             const QString &footerLineName, const QString &systemName)
{
    ReportFrame f;
    f.header = new report::Band(r, report::BandKind::PageHeader, QStringLiteral("QRBand2"));
    f.header->setHeight(50);
    // The header's width also sizes the footer line, so both lines span the same distance.
    const double width = f.header->width();
    f.logo = new report::Image(f.header, QStringLiteral("QRImage1"));
    f.logo->setBounds(0, 0, 120, 40);
    f.logo->setStretch(true);
    f.title = new report::Label(f.header, QStringLiteral("QRLabel1"),
                                QStringLiteral("Título do Relatório"));
    f.title->setFontSize(14);
    f.title->setAlignment(Qt::AlignRight);
    f.title->setAlignToBand(true);
    // The logo ends at 120, so the title starts 10 units after it and takes the rest of the band.
    f.title->setBounds(130, 12, width - 130, 24);
    f.headerLine = new report::Shape(f.header, headerLineName);
    f.headerLine->setBounds(0, 42, width, 8);

    f.footer = new report::Band(r, report::BandKind::PageFooter, QStringLiteral("QRBand4"));
    f.footer->setHeight(24);
    f.footerLine = new report::Shape(f.footer, footerLineName);
    f.footerLine->setBounds(0, 0, width, 6);
    f.systemName = new report::Label(f.footer, QStringLiteral("QRLabel4"), systemName);
    f.systemName->setBounds(0, 6, 220, 17);
    f.issueLabel =
        new report::Label(f.footer, QStringLiteral("QRLabel5"), QStringLiteral("Emissão:"));
    f.issueLabel->setBounds(430, 6, 55, 17);
    f.issueDate =
        new report::SysData(f.footer, QStringLiteral("QRSysData1"), report::SysDataKind::DateTime);
    f.issueDate->setBounds(488, 6, 125, 17);
    f.pageLabel =
        new report::Label(f.footer, QStringLiteral("QRLabel6"), QStringLiteral("Página:"));
    f.pageLabel->setBounds(630, 6, 50, 17);
    f.pageNumber = new report::SysData(f.footer, QStringLiteral("QRSysData2"),
                                       report::SysDataKind::PageNumber);
    f.pageNumber->setBounds(683, 6, 35, 17);
    f.pageNumber->setAlignment(Qt::AlignRight);
    f.pageNumber->setAlignToBand(true);
    // Runs after the whole footer is built, since it reaches only the printables already on the
    // band. An item added below this loop would keep its own font size.
    for (report::Printable *p : f.footer->printables())
        p->setFontSize(10);
    return f;
}

void loadCompanyLogo(report::Image *image)
{
    if (!image->isEnabled() || image->tag() != 0)
        return;
    // Marked before the read, so a missing logo or an error is not tried again at the next
    // before-print call. A disabled image returns earlier and stays unmarked.
    image->setTag(1);
    try {
        if (const std::optional<QImage> logo = LogotipoEmpresa())
            image->setPicture(*logo);
    } catch (...) {
        // Printed without the logo.
    }
}

void showPreview(report::Report *report)
{
    auto preview = std::make_unique<TF_Preview>();
    // F_Preview is valid only while Execute runs. Both exits clear it before the unique_ptr frees
    // the window, so it is not left pointing at a deleted form.
    F_Preview = preview.get();
    try {
        preview->Execute(report);
    } catch (...) {
        F_Preview = nullptr;
        throw;
    }
    F_Preview = nullptr;
}

} // namespace framework
