#include "ui_layoutcheck.h"

#include <platform/ui/control.h>
#include <platform/uidata/dbcontrol.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

#include <functional>

namespace ui::test {

namespace {

QString rectText(const QRect &r)
{
    return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QString describe(QWidget *w)
{
    QString s = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        s += QLatin1Char(' ') + w->objectName();
    if (auto *c = ui::control(w); c && !c->caption().isEmpty())
        s += QStringLiteral(" \"%1\"").arg(c->caption());
    return s;
}

/// Lays out every layout under root, parents first: the pages not chosen keep the geometry
/// their page control gives them, and so do their children.
void activateAll(QWidget *root)
{
    if (root->layout()) {
        root->layout()->invalidate();
        root->layout()->activate();
    }
    // A page control lays out its stack only when shown: the one of a page not chosen gets the
    // place the style gives it.
    if (auto *tabs = qobject_cast<QTabWidget *>(root); tabs && !tabs->isVisible()) {
        if (auto *stack =
                tabs->findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            QStyleOptionTabWidgetFrame option;
            option.initFrom(tabs);
            option.shape = tabs->tabBar()->shape();
            option.tabBarSize = tabs->tabBar()->sizeHint();
            option.tabBarRect = QRect(QPoint(0, 0), option.tabBarSize);
            option.lineWidth =
                tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs);
            stack->setGeometry(
                tabs->style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, tabs));
        }
    }
    // A stack sizes only its current page; the others get that size when chosen.
    if (auto *stack = qobject_cast<QStackedWidget *>(root))
        for (int i = 0; i < stack->count(); ++i)
            stack->widget(i)->setGeometry(stack->contentsRect());
    for (QObject *child : root->children())
        if (auto *w = qobject_cast<QWidget *>(child); w && !w->isWindow())
            activateAll(w);
}

/// Visible as the user can make it: shown, or a page whose tab is there.
bool reachable(QWidget *w, QWidget *window)
{
    for (QWidget *p = w; p && p != window; p = p->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(p->parentWidget());
        auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr;
        if (tabs) {
            const int index = tabs->indexOf(p);
            if (index < 0 || !tabs->isTabVisible(index))
                return false;
        } else if (p->isHidden()) {
            return false;
        }
    }
    return true;
}

/// Two widgets on different pages of one page control never meet on the screen.
bool onOnePage(QWidget *a, QWidget *b)
{
    QHash<QWidget *, QWidget *> pages;
    for (QWidget *p = a; p && p->parentWidget(); p = p->parentWidget())
        if (qobject_cast<QStackedWidget *>(p->parentWidget()))
            pages.insert(p->parentWidget(), p);
    for (QWidget *p = b; p && p->parentWidget(); p = p->parentWidget())
        if (auto it = pages.constFind(p->parentWidget()); it != pages.constEnd() && *it != p)
            return false;
    return true;
}

bool isInput(QWidget *w)
{
    return qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w) ||
           qobject_cast<QComboBox *>(w) || qobject_cast<QTextEdit *>(w) ||
           qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QAbstractButton *>(w) ||
           qobject_cast<QAbstractItemView *>(w);
}

/// The width the text needs, for the captions and labels of the form (not the data shown).
int neededWidth(QWidget *w)
{
    if (dynamic_cast<ui::DBControl *>(w) && qobject_cast<QLabel *>(w))
        return 0;
    if (auto *l = qobject_cast<QLabel *>(w); l && !l->text().isEmpty() && !l->wordWrap())
        return l->sizeHint().width();
    if (auto *b = qobject_cast<QAbstractButton *>(w); b && !b->text().isEmpty())
        return b->sizeHint().width();
    if (auto *g = qobject_cast<QGroupBox *>(w); g && !g->title().isEmpty())
        return g->fontMetrics().horizontalAdvance(g->title()) + 16;
    return 0;
}

} // namespace

QStringList checkLayout(QWidget *window)
{
    activateAll(window);
    QStringList faults;
    QList<QWidget *> controls;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->isWindow() || !ui::control(w) || !reachable(w, window))
            continue;
        controls << w;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        const int hint = w->minimumSizeHint().height();
        if (hint > 0 && w->height() < hint)
            faults << QStringLiteral("%1 %2 is lower than its minimum height %3")
                          .arg(describe(w), rectText(r))
                          .arg(hint);
        QWidget *parent = w->parentWidget();
        if (parent && !parent->rect().contains(w->geometry())) {
            const QRect pr(parent->mapTo(window, QPoint(0, 0)), parent->size());
            faults << QStringLiteral("%1 %2 goes out of its parent %3 %4")
                          .arg(describe(w), rectText(r), describe(parent), rectText(pr));
        }
        if (const int needed = neededWidth(w); needed > w->width())
            faults << QStringLiteral("%1 %2 cuts its text, which needs a width of %3")
                          .arg(describe(w), rectText(r))
                          .arg(needed);
    }
    for (int i = 0; i < controls.size(); ++i) {
        QWidget *a = controls[i];
        if (!isInput(a))
            continue;
        const QRect ra(a->mapTo(window, QPoint(0, 0)), a->size());
        for (int j = i + 1; j < controls.size(); ++j) {
            QWidget *b = controls[j];
            if (!isInput(b) || a->isAncestorOf(b) || b->isAncestorOf(a) || !onOnePage(a, b))
                continue;
            const QRect rb(b->mapTo(window, QPoint(0, 0)), b->size());
            if (ra.intersects(rb))
                faults << QStringLiteral("%1 %2 overlaps %3 %4")
                              .arg(describe(a), rectText(ra), describe(b), rectText(rb));
        }
    }
    return faults;
}

} // namespace ui::test
