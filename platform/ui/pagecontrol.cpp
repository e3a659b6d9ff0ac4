/*
 * Implements the page control together with its sheets. A sheet adds itself to its control on
 * construction and later asks that control for its index, caption and visibility. Page changes
 * reach onChange through Qt's currentChanged, which also fires for changes made by code, so the
 * methods here raise m_byCode around such calls.
 */
#include "pagecontrol.h"

#include "tabsheet.h"

namespace ui {

PageControl::PageControl(QWidget *parent, const QString &name)
    : QTabWidget(parent), Control(this, "TPageControl")
{
    setObjectName(name);
    connect(this, &QTabWidget::currentChanged, this, [this] {
        if (!m_byCode)
            fire(onChange);
    });
}

QList<TabSheet *> PageControl::sheets() const
{
    QList<TabSheet *> list;
    for (int i = 0; i < count(); ++i) {
        if (auto *sheet = qobject_cast<TabSheet *>(widget(i)))
            list << sheet;
    }
    return list;
}

TabSheet *PageControl::activePage() const
{
    return qobject_cast<TabSheet *>(currentWidget());
}

void PageControl::setActivePage(TabSheet *sheet)
{
    setActivePageIndex(indexOf(sheet));
}

// indexOf gives -1 for a sheet that is not in the control, and Qt then leaves the current page as
// it is.
void PageControl::setActivePageIndex(int index)
{
    m_byCode = true;
    setCurrentIndex(index);
    m_byCode = false;
}

// The first tab added becomes current at once, so the flag keeps building a form from running
// onChange.
void PageControl::addSheet(TabSheet *sheet, const QString &caption)
{
    m_byCode = true;
    addTab(sheet, caption);
    m_byCode = false;
}

void PageControl::setSheetVisible(TabSheet *sheet, bool visible)
{
    // Hiding the current tab makes Qt move to another one, which is not a choice of the user.
    m_byCode = true;
    setTabVisible(indexOf(sheet), visible);
    m_byCode = false;
}

// addTab moves the sheet under Qt's internal page stack, so parentWidget() no longer gives the
// control; m_pageControl keeps it.
TabSheet::TabSheet(PageControl *pageControl, const QString &name, const QString &caption)
    : QWidget(pageControl), Control(this, "TTabSheet"), m_pageControl(pageControl),
      m_caption(caption)
{
    setObjectName(name);
    pageControl->addSheet(this, caption);
}

QString TabSheet::caption() const
{
    return m_caption;
}

void TabSheet::setCaption(const QString &caption)
{
    m_caption = caption;
    m_pageControl->setTabText(pageIndex(), caption);
}

bool TabSheet::tabVisible() const
{
    return m_pageControl->isTabVisible(pageIndex());
}

void TabSheet::setTabVisible(bool visible)
{
    m_pageControl->setSheetVisible(this, visible);
}

int TabSheet::pageIndex() const
{
    return m_pageControl->indexOf(const_cast<TabSheet *>(this));
}

} // namespace ui
