#pragma once

#include "edit.h"

namespace ui {

/// A masked edit (TMaskEdit): an Edit that reports its own class.
class MaskEdit : public Edit
{
    Q_OBJECT

public:
    explicit MaskEdit(QWidget *parent, const QString &name = {}, const QString &mask = {})
        : Edit(parent, name, "TMaskEdit")
    {
        setEditMask(mask);
    }
};

} // namespace ui
