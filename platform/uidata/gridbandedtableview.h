#pragma once

#include "gridtableview.h"

#include <QStringList>

namespace ui {

/// The DevExpress banded table view (TcxGridDBBandedTableView): a table view whose columns sit
/// in bands, captioned in a band header above the column titles; style sheet "Default2".
/// Columns are shown band by band (a column moved to another band moves there).
class GridBandedTableView : public GridTableView
{
    Q_OBJECT
public:
    explicit GridBandedTableView(QWidget *parent, const QString &name = {});

    /// Adds a band; returns its index.
    int addBand(const QString &caption);
    int bandCount() const { return int(m_bands.size()); }
    QString bandCaption(int band) const { return m_bands.value(band); }
    void setBandCaption(int band, const QString &caption);

protected:
    void applyColumns() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QStringList m_bands;
};

} // namespace ui
