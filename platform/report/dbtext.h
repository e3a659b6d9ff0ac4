#pragma once

#include "textprintable.h"

namespace db {
class Query;
}

namespace report {

/// A field of the dataset's current row (TQRDBText): the field's display text, or the value
/// written with its own display format (numbers with ui::formatFloat, dates with
/// ui::formatDateTime). Memo fields stretch with wordWrap and stretch on.
class DBText : public TextPrintable
{
    Q_OBJECT
public:
    explicit DBText(Band *band, const QString &name = {});

    /// The dataset read; nullptr = the report's.
    db::Query *dataSet() const { return m_dataSet; }
    void setDataSet(db::Query *dataSet) { m_dataSet = dataSet; }
    const QString &dataField() const { return m_field; }
    void setDataField(const QString &field) { m_field = field; }
    /// Display format of this text; empty = the field's own.
    const QString &mask() const { return m_mask; }
    void setMask(const QString &mask) { m_mask = mask; }

    void prepare(const RenderContext &context) override;
    QString textFor(const RenderContext &context) const override;

private:
    db::Query *m_dataSet = nullptr;
    QString m_field;
    QString m_mask;
    /// Resolved by prepare: the dataset and field column read.
    db::Query *m_source = nullptr;
    int m_column = -1;
    int m_kind = 0;
};

} // namespace report
