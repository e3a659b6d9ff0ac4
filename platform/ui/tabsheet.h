#pragma once

#include "control.h"

#include <QWidget>

namespace ui {

class PageControl;

/// A page of a page control (TTabSheet): caption, TabVisible, PageIndex.
class TabSheet : public QWidget, public Control
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)

public:
    /// Creates the sheet as the last page of pageControl.
    TabSheet(PageControl *pageControl, const QString &name = {}, const QString &caption = {});

    PageControl *pageControl() const { return m_pageControl; }
    QString caption() const override;
    void setCaption(const QString &caption) override;
    bool tabVisible() const;
    void setTabVisible(bool visible);
    int pageIndex() const;

private:
    PageControl *m_pageControl;
    QString m_caption;
};

} // namespace ui
