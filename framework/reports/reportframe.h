#pragma once

#include <QString>

namespace report {
class Band;
class Image;
class Label;
class Report;
class Shape;
class SysData;
} // namespace report

namespace framework {

/// The printables of the report frame both generations share.
struct ReportFrame
{
    report::Band *header;
    report::Image *logo;
    report::Label *title;
    report::Shape *headerLine;
    report::Band *footer;
    report::Shape *footerLine;
    report::Label *systemName;
    report::Label *issueLabel;
    report::SysData *issueDate;
    report::Label *pageLabel;
    report::SysData *pageNumber;
};

/// Adds the page header (logo, right-aligned title in 14 points, a line) and the page footer
/// (a line, the system's name, "Emissão:" with the date and time, "Página:" with the page number
/// aligned to the band's right edge, all in 10 points) to report.
ReportFrame buildReportFrame(report::Report *report, const QString &headerLineName,
                             const QString &footerLineName, const QString &systemName);

/// Gives image the current company's logo once per report (its tag goes to 1); a missing logo or
/// an error reading it leaves the image empty.
void loadCompanyLogo(report::Image *image);

/// Shows report in a new preview window (modal) and frees the window afterwards.
void showPreview(report::Report *report);

} // namespace framework
