/*
 * Builds a report on the shared page frame and exposes its parts as fields for derived reports.
 * The logo is requested from two hooks, the report's and the header band's, and both rely on the
 * image's tag to load it once.
 */
#include <framework/reports/U_Relatorio_Default5.h>

#include <framework/reports/reportframe.h>

#include <platform/report/band.h>
#include <platform/report/label.h>

TF_Relatorio_Default5::TF_Relatorio_Default5(QObject *owner)
    : TF_Relatorio_Default5(owner, QStringLiteral("F_Relatorio_Default5"))
{}

TF_Relatorio_Default5::TF_Relatorio_Default5(QObject *owner, const QString &name)
    : report::Report(owner, name)
{
    setPrintIfEmpty(true);
    setReportTitle(QStringLiteral("Visualização"));

    const framework::ReportFrame f =
        framework::buildReportFrame(this, QStringLiteral("QRShape2"), QStringLiteral("ShapeRodape"),
                                    QStringLiteral(" NORVA - Sistemas Corporativos"));
    QRBand2 = f.header;
    QRImage1 = f.logo;
    QRLabel1 = f.title;
    QRShape2 = f.headerLine;
    QRBand4 = f.footer;
    ShapeRodape = f.footerLine;
    QRLabel4 = f.systemName;
    QRLabel4->setAlignToBand(true);
    QRLabel5 = f.issueLabel;
    QRSysData1 = f.issueDate;
    QRLabel6 = f.pageLabel;
    QRSysData2 = f.pageNumber;

    // Whichever hook runs first sets the tag of QRImage1 to 1, and the other then returns at once.
    // If the image is still disabled at the first hook, the tag stays 0 and the second can load
    // it.
    beforePrint = [this](report::Report &, bool &) { QuickRepBeforePrint(); };
    QRBand2->beforePrint = [this](report::Band &, bool &) { QRBand2BeforePrint(); };
}

void TF_Relatorio_Default5::QuickRepBeforePrint()
{
    framework::loadCompanyLogo(QRImage1);
}

void TF_Relatorio_Default5::QRBand2BeforePrint()
{
    framework::loadCompanyLogo(QRImage1);
}

void TF_Relatorio_Default5::Preview()
{
    framework::showPreview(this);
}
