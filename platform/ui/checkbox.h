#pragma once

#include "control.h"

#include <QCheckBox>

namespace ui {

/// A check box (TCheckBox). OnClick runs whenever Checked changes, by the user or by code, as in
/// the original. A read-only box (the data-aware one) ignores the user.
class CheckBox : public QCheckBox, public Control
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)

public:
    explicit CheckBox(QWidget *parent, const QString &name = {}, const QString &caption = {});
    QString caption() const override { return text(); }
    void setCaption(const QString &caption) override { setText(caption); }

    bool isReadOnly() const override { return m_readOnly; }
    void setReadOnly(bool readOnly) override { m_readOnly = readOnly; }

    bool allowGrayed() const { return isTristate(); }
    void setAllowGrayed(bool allow) { setTristate(allow); }

protected:
    bool hitButton(const QPoint &pos) const override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_readOnly = false;
};

} // namespace ui
