#pragma once

#include <platform/report/report.h>

namespace report {
class Band;
class Image;
class Label;
class Shape;
class SysData;
} // namespace report

/// The second generation of the report frame: as TF_Relatorio_Default, but an empty dataset
/// still prints, the title is "Visualização", the header band loads the logo in its own
/// before-print, and the footer's system name is aligned to the band.
class TF_Relatorio_Default5 : public report::Report
{
    Q_OBJECT
public:
    explicit TF_Relatorio_Default5(QObject *owner = nullptr);

    report::Band *QRBand2;
    report::Image *QRImage1;
    report::Label *QRLabel1;
    report::Shape *QRShape2;
    report::Band *QRBand4;
    report::Shape *ShapeRodape;
    report::Label *QRLabel4;
    report::Label *QRLabel5;
    report::SysData *QRSysData1;
    report::Label *QRLabel6;
    report::SysData *QRSysData2;

    void QuickRepBeforePrint();
    void QRBand2BeforePrint();

    /// Shows the report in the preview window (modal); the window is freed afterwards.
    void Preview();

protected:
    TF_Relatorio_Default5(QObject *owner, const QString &name);
};
