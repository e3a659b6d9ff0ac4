#pragma once

#include "control.h"

#include <QList>
#include <QTabWidget>

namespace ui {

class TabSheet;

/// A page control (TPageControl). ActivePage set by code does not run OnChange; a page chosen
/// by the user does, after the change.
class PageControl : public QTabWidget, public Control
{
    Q_OBJECT

public:
    explicit PageControl(QWidget *parent, const QString &name = {});

    QList<TabSheet *> sheets() const;
    TabSheet *activePage() const;
    void setActivePage(TabSheet *sheet);
    int activePageIndex() const { return currentIndex(); }
    void setActivePageIndex(int index);

    NotifyEvent onChange;

private:
    friend class TabSheet;
    void addSheet(TabSheet *sheet, const QString &caption);
    void setSheetVisible(TabSheet *sheet, bool visible);
    bool m_byCode = false;
};

} // namespace ui
