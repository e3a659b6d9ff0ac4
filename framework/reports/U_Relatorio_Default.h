#pragma once

#include <platform/report/report.h>

namespace report {
class Band;
class Image;
class Label;
class Shape;
class SysData;
} // namespace report

/// The page frame of the printed reports: the company logo and the title at the top of each
/// page, a line under them, and a footer with the system's name, the date and time of issue
/// and the page number. A4 portrait, margins of 10 mm; an empty dataset prints nothing.
class TF_Relatorio_Default : public report::Report
{
    Q_OBJECT
public:
    explicit TF_Relatorio_Default(QObject *owner = nullptr);

    report::Band *QRBand2;
    report::Image *QRImage1;
    report::Label *QRLabel1;
    report::Shape *QRShape1;
    report::Band *QRBand4;
    report::Shape *QRShape2;
    report::Label *QRLabel4;
    report::Label *QRLabel5;
    report::SysData *QRSysData1;
    report::Label *QRLabel6;
    report::SysData *QRSysData2;

    void F_Relatorio_DefaultBeforePrint();

    /// Shows the report in the preview window (modal); the window is freed afterwards.
    void Preview();

protected:
    TF_Relatorio_Default(QObject *owner, const QString &name);
};
