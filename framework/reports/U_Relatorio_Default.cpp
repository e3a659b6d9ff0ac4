/*
 * Builds a report on the shared page frame and keeps the frame's parts in fields, where derived
 * reports can adjust them. The protected constructor does the work and takes the name a derived
 * report wants to carry.
 */
#include <framework/reports/U_Relatorio_Default.h>

#include <framework/reports/reportframe.h>

TF_Relatorio_Default::TF_Relatorio_Default(QObject *owner)
    : TF_Relatorio_Default(owner, QStringLiteral("F_Relatorio_Default"))
{}

TF_Relatorio_Default::TF_Relatorio_Default(QObject *owner, const QString &name)
    : report::Report(owner, name)
{
    setPrintIfEmpty(false);
    const framework::ReportFrame f =
        framework::buildReportFrame(this, QStringLiteral("QRShape1"), QStringLiteral("QRShape2"),
                                    QStringLiteral("NORVA - Sistemas Corporativos"));
    QRBand2 = f.header;
    QRImage1 = f.logo;
    QRLabel1 = f.title;
    QRShape1 = f.headerLine;
    QRBand4 = f.footer;
    QRShape2 = f.footerLine;
    QRLabel4 = f.systemName;
    QRLabel5 = f.issueLabel;
    QRSysData1 = f.issueDate;
    QRLabel6 = f.pageLabel;
    QRSysData2 = f.pageNumber;
    // The logo is read only when printing starts, so until then a derived report can still disable
    // QRImage1 and have the loading skipped.
    beforePrint = [this](report::Report &, bool &) { F_Relatorio_DefaultBeforePrint(); };
}

void TF_Relatorio_Default::F_Relatorio_DefaultBeforePrint()
{
    framework::loadCompanyLogo(QRImage1);
}

void TF_Relatorio_Default::Preview()
{
    framework::showPreview(this);
}
