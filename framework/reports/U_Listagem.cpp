/*
 * Turns the visible columns of a data grid into a printed listing. The constructor adds the header
 * and detail bands that CriaRelatorio later hands to a listing builder, which receives one call
 * per column with caption, width, field and alignments.
 */
#include <framework/reports/U_Listagem.h>

#include <framework/reports/listingbuilder.h>

#include <platform/db/datasource.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/report/label.h>
#include <platform/report/shape.h>
#include <platform/report/sysdata.h>
#include <platform/uidata/dbgrid.h>

TF_Listagem::TF_Listagem(QObject *owner) : TF_Relatorio_Default(owner, QStringLiteral("F_Listagem"))
{
    framework::addListingBands(this, ColumnHeaderBand1, DetailBand1);
    QRShape1->setEnabled(false);
    QRShape2->setEnabled(false);
}

void TF_Listagem::CriaRelatorio(ui::DBGrid *Grid)
{
    framework::ListingBuilder builder(this, ColumnHeaderBand1, DetailBand1,
                                      {QRLabel5, QRSysData1, QRLabel6, QRSysData2},
                                      Grid->dataSource() ? Grid->dataSource()->dataSet() : nullptr);
    db::Query *dataSet = builder.dataSet();
    if (!dataSet)
        return;
    for (ui::GridColumn *column : Grid->columns()) {
        if (!column->isVisible())
            continue;
        // The field may be null when the dataset has none of that name; the column is still added,
        // with its own caption and left alignment by default.
        const db::Field *field = dataSet->findField(column->fieldName());
        QString caption = column->caption();
        if (caption.isEmpty() && field)
            caption = field->displayLabel();
        // A column without its own alignment follows its field, as the grid shows it.
        Qt::Alignment alignment = column->alignment();
        if (!alignment)
            alignment = field && field->isNumeric() ? Qt::AlignRight : Qt::AlignLeft;
        // The caption goes in left-aligned even over right-aligned numbers. The mask drops
        // vertical flags, so right plus vertically centred is passed as right only.
        builder.addColumn(caption, column->width(), Qt::AlignLeft, column->fieldName(),
                          alignment & Qt::AlignHorizontal_Mask);
    }
}
