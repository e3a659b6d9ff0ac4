/*
 * Builds listings from three kinds of grid through one shared builder setup. The plain data grid
 * has its own column loop, while the table view and the banded view go through a common one that
 * differs only in whether hidden columns are skipped. The two loops also choose alignment by
 * different rules.
 */
#include <framework/reports/U_Listagem5.h>

#include <framework/reports/listingbuilder.h>

#include <platform/db/datasource.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/report/label.h>
#include <platform/report/shape.h>
#include <platform/report/sysdata.h>
#include <platform/uidata/dbgrid.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridtableview.h>

namespace {

// The column's own caption wins; the field's display label is used only when that caption is
// empty. With neither, the result is empty.
QString captionOf(const ui::GridColumn *column, const db::Field *field)
{
    if (column->caption().isEmpty() && field)
        return field->displayLabel();
    return column->caption();
}

} // namespace

TF_Listagem5::TF_Listagem5(QObject *owner)
    : TF_Relatorio_Default5(owner, QStringLiteral("F_Listagem5"))
{
    framework::addListingBands(this, ColumnHeaderBand1, DetailBand1);
    QRShape2->setEnabled(false);
    ShapeRodape->setEnabled(false);
}

void TF_Listagem5::CriaRelatorio(ui::DBGrid *Grid)
{
    framework::ListingBuilder builder = startListing(Grid->dataSource());
    db::Query *dataSet = builder.dataSet();
    // A grid without a data source, or a source without a dataset, ends here with no columns
    // added.
    if (!dataSet)
        return;
    for (ui::GridColumn *column : Grid->columns()) {
        const db::Field *field = dataSet->findField(column->fieldName());
        const Qt::Alignment alignment =
            field && field->isNumeric() ? Qt::AlignRight : Qt::AlignLeft;
        builder.addColumn(captionOf(column, field), column->width(), alignment, column->fieldName(),
                          alignment);
    }
}

// Accepts a null source and passes a null dataset on, so every caller must test dataSet() before
// looking up fields. The bands must already exist, which the constructor sees to.
framework::ListingBuilder TF_Listagem5::startListing(db::DataSource *source)
{
    return framework::ListingBuilder(this, ColumnHeaderBand1, DetailBand1,
                                     {QRLabel5, QRSysData1, QRLabel6, QRSysData2},
                                     source ? source->dataSet() : nullptr);
}

void TF_Listagem5::CriaRelatorio(ui::GridTableView *cxGridTV)
{
    addViewColumns(cxGridTV, false);
}

// The overload is chosen by the pointer's declared type. A banded view passed as a plain
// GridTableView pointer takes the other overload and lists its hidden columns too.
void TF_Listagem5::CriaRelatorio(ui::GridBandedTableView *cxGridBDTV)
{
    addViewColumns(cxGridBDTV, true);
}

void TF_Listagem5::addViewColumns(ui::GridTableView *view, bool visibleOnly)
{
    framework::ListingBuilder builder = startListing(view->dataSource());
    db::Query *dataSet = builder.dataSet();
    if (!dataSet)
        return;
    for (ui::GridColumn *column : view->columns()) {
        if (visibleOnly && !column->isVisible())
            continue;
        const db::Field *field = dataSet->findField(column->fieldName());
        // The views right-align texts and dates as well as numbers.
        const bool right =
            field &&
            (field->kind() == db::FieldKind::String || field->kind() == db::FieldKind::Integer ||
             field->kind() == db::FieldKind::Float || field->kind() == db::FieldKind::DateTime);
        // A text column is therefore right-aligned here but left-aligned when listed from a
        // DBGrid. A column without a matching field stays left-aligned, and caption and values
        // share the result.
        const Qt::Alignment alignment = right ? Qt::AlignRight : Qt::AlignLeft;
        builder.addColumn(captionOf(column, field), column->width(), alignment, column->fieldName(),
                          alignment);
    }
}
