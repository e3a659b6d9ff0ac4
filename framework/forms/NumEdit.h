#pragma once

#include <platform/ui/edit.h>
#include <platform/ui/event.h>

#include <functional>

/// The numeric edit (TNumEdit): holds a number with a fixed count of decimals, accepts only
/// what can form such a number, paints thousands separators while it does not have the focus
/// and can enforce a range (MinValue..MaxValue; both 0 = no range). The text always holds the
/// number in fixed notation with the locale's decimal separator.
class TNumEdit : public ui::Edit
{
    Q_OBJECT
public:
    explicit TNumEdit(QWidget *AOwner, const QString &name = {});

    double Value() const;
    void setValue(double value);

    int Decimals() const { return FDecimals; }
    void setDecimals(int decimals);
    Qt::Alignment Alignment() const { return FAlignment; }
    void setAlignment(Qt::Alignment alignment);
    bool ShowSeparator() const { return FShowSeparator; }
    void setShowSeparator(bool on);
    double MaxValue() const { return FMaxValue; }
    void setMaxValue(double value) { FMaxValue = value; }
    double MinValue() const { return FMinValue; }
    void setMinValue(double value) { FMinValue = value; }

    /// The text painted while the control does not have the focus.
    QString paintedText() const;

    ui::NotifyEvent OnOutOfRange;

    /// Replaces the beep of refused keys and values (tests count them); nullptr = the system's.
    static void setBeep(std::function<void()> beep);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString fixedText(double value) const;
    bool isAllSelected() const;
    bool hasRange() const { return FMinValue != 0 || FMaxValue != 0; }
    static void beep();

    Qt::Alignment FAlignment = Qt::AlignRight;
    int FDecimals = 2;
    double FMaxValue = 0;
    double FMinValue = 0;
    bool FShowSeparator = true;
    bool m_selectOnClick = false;
};
