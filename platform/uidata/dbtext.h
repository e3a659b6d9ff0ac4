#pragma once

#include "dbcontrol.h"
#include <platform/ui/label.h>

namespace ui {

/// A data-aware label (TDBText): shows the field's display text of the current record.
class DBText : public Label, public DBControl
{
    Q_OBJECT
public:
    explicit DBText(QWidget *parent, const QString &name = {});

private:
};

} // namespace ui
