#include "ui_layoutcheck.h"

#include <platform/ui/control.h>
#include <platform/uidata/dbcontrol.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>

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

/// The page controls and pages that show page of its page control, outermost first.
QList<QPair<QTabWidget *, int>> pathTo(QWidget *page, QWidget *window)
{
    QList<QPair<QTabWidget *, int>> path;
    for (QWidget *p = page; p && p != window; p = p->parentWidget()) {
        auto *stack = qobject_cast<QStackedWidget *>(p->parentWidget());
        if (auto *tabs = stack ? qobject_cast<QTabWidget *>(stack->parentWidget()) : nullptr)
            path.prepend({tabs, tabs->indexOf(p)});
    }
    return path;
}

/// Chooses the pages as the user does, without the page controls' own events (a rule of the
/// form could save or ask).
void choose(const QList<QPair<QTabWidget *, int>> &pages)
{
    for (const auto &[tabs, index] : pages) {
        const QSignalBlocker quiet(tabs);
        tabs->setCurrentIndex(index);
    }
    QCoreApplication::processEvents();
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

/// The height below which a control shows less than it must: its minimum size hint, but a memo
/// (which scrolls) needs only one line of its text inside its frame.
int leastHeight(QWidget *w)
{
    if (auto *text = qobject_cast<QAbstractScrollArea *>(w);
        text && (qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w)))
        return text->fontMetrics().height() + 2 * text->frameWidth();
    return w->minimumSizeHint().height();
}

/// The widget drawn over the middle of w (its centre, a quarter in from either side), when it is
/// none of w's own: a panel or a control placed over it.
QWidget *coveredBy(QWidget *w, QWidget *window)
{
    const int y = w->height() / 2;
    for (const int x : {w->width() / 4, w->width() / 2, w->width() * 3 / 4}) {
        const QPoint at = w->mapTo(window, QPoint(x, y));
        QWidget *top = window->childAt(at);
        if (top && top != w && !w->isAncestorOf(top) && !top->isAncestorOf(w))
            return top;
    }
    return nullptr;
}

/// The faults of what shows now.
void checkShown(QWidget *window, QStringList &faults)
{
    QList<QWidget *> controls;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->isWindow() || !ui::control(w) || !w->isVisibleTo(window))
            continue;
        controls << w;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        const int hint = leastHeight(w);
        if (hint > 0 && w->height() < hint)
            faults << QStringLiteral("%1 %2 is lower than its minimum height %3")
                          .arg(describe(w), rectText(r))
                          .arg(hint);
        // a control that gives up its width (a description) has no least width but its own
        const bool yields = w->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored;
        if (const int least = yields ? w->minimumWidth()
                                     : std::max(w->minimumWidth(), w->minimumSizeHint().width());
            w->width() < least)
            faults << QStringLiteral("%1 %2 is narrower than its minimum width %3")
                          .arg(describe(w), rectText(r))
                          .arg(least);
        QWidget *parent = w->parentWidget();
        if (parent && !parent->rect().contains(w->geometry())) {
            const QRect pr(parent->mapTo(window, QPoint(0, 0)), parent->size());
            faults << QStringLiteral("%1 %2 goes out of its parent %3 %4")
                          .arg(describe(w), rectText(r), describe(parent), rectText(pr));
        }
        // a picture under the controls (a background) is covered by design
        if (QWidget *over = qobject_cast<QLabel *>(w) && !isInput(w) &&
                                    qobject_cast<QLabel *>(w)->text().isEmpty()
                                ? nullptr
                                : coveredBy(w, window))
            faults << QStringLiteral("%1 %2 is covered by %3 %4")
                          .arg(describe(w), rectText(r), describe(over),
                               rectText(QRect(over->mapTo(window, QPoint(0, 0)), over->size())));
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
            if (!isInput(b) || a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            const QRect rb(b->mapTo(window, QPoint(0, 0)), b->size());
            if (ra.intersects(rb))
                faults << QStringLiteral("%1 %2 overlaps %3 %4")
                              .arg(describe(a), rectText(ra), describe(b), rectText(rb));
        }
    }
}

} // namespace

QStringList checkLayout(QWidget *window)
{
    QCoreApplication::processEvents();
    QStringList faults;
    checkShown(window, faults);
    // Then each page the user can choose, with the pages around it chosen; the pages shown
    // before are chosen again at the end.
    QList<QPair<QTabWidget *, int>> before;
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>())
        before << qMakePair(tabs, tabs->currentIndex());
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        for (int i = 0; i < tabs->count(); ++i) {
            const auto path = pathTo(tabs->widget(i), window);
            bool reachable = true;
            QWidget *outside = tabs;
            for (const auto &[t, index] : path)
                reachable = reachable && t->isTabVisible(index);
            while (outside && outside != window && reachable) {
                auto *stack = qobject_cast<QStackedWidget *>(outside->parentWidget());
                if (!stack && outside->isHidden())
                    reachable = false;
                outside = outside->parentWidget();
            }
            if (!reachable)
                continue;
            choose(path);
            checkShown(window, faults);
        }
    }
    choose(before);
    faults.removeDuplicates();
    return faults;
}

QStringList elidedGridValues(QWidget *window)
{
    QStringList faults;
    for (QTableView *view : window->findChildren<QTableView *>()) {
        if (!view->isVisibleTo(window) || !view->model())
            continue;
        const QAbstractItemModel *model = view->model();
        // the style's margin on either side of an item's text, and the grid line the cell
        // gives up at its right
        const int margin =
            2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) +
            (view->showGrid() ? 1 : 0);
        const QHeaderView *header = view->horizontalHeader();
        const int titleMargin =
            2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        // a header that highlights the sections of the selection draws their titles bold
        QFont titleFont = header->font();
        titleFont.setBold(titleFont.bold() || header->highlightSections());
        const QFontMetrics titleMetrics(titleFont);
        for (int c = 0; c < model->columnCount(); ++c) {
            if (view->isColumnHidden(c))
                continue;
            const QString title = model->headerData(c, Qt::Horizontal).toString();
            if (const int needed = titleMetrics.horizontalAdvance(title) + titleMargin;
                header->isVisibleTo(window) && needed > view->columnWidth(c))
                faults << QStringLiteral("%1, the title of column \"%2\" needs %3 px, has %4")
                              .arg(describe(view), title)
                              .arg(needed)
                              .arg(view->columnWidth(c));
            for (int r = 0; r < model->rowCount(); ++r) {
                const QModelIndex index = model->index(r, c);
                const QString text = index.data(Qt::DisplayRole).toString();
                const QVariant font = index.data(Qt::FontRole);
                const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : view->font());
                const int needed = metrics.horizontalAdvance(text) + margin;
                const int width = view->columnWidth(c);
                if (needed > width)
                    faults << QStringLiteral(
                                  "%1, row %2, column \"%3\": \"%4\" needs %5 px, has %6")
                                  .arg(describe(view))
                                  .arg(r)
                                  .arg(title, text)
                                  .arg(needed)
                                  .arg(width);
            }
        }
    }
    return faults;
}

void expectLaidOut(QWidget *window, const QString &form)
{
    const QSize own = window->size();
    const QSize screen(1024, 768);
    QCoreApplication::processEvents();
    // a maximised form has no size of its own but the screen's
    const Qt::WindowStates states = window->windowState();
    const bool maximised = states & Qt::WindowMaximized;
    QStringList faults;
    if (!maximised) {
        faults = checkLayout(window);
        EXPECT_TRUE(faults.isEmpty()) << form.toStdString() << " at its own size " << own.width()
                                      << "x" << own.height() << ":\n"
                                      << faults.join(QLatin1Char('\n')).toStdString();
    }
    const QSize least = window->minimumSize().expandedTo(window->minimumSizeHint());
    EXPECT_TRUE(least.width() <= screen.width() && least.height() <= screen.height())
        << form.toStdString() << " cannot shrink to 1024x768: it needs " << least.width() << "x"
        << least.height();
    // a form larger than the screen gets the screen; a smaller one a maximised window's size
    // when it may grow, else its own
    window->setWindowState(states & ~Qt::WindowMaximized);
    window->resize(screen.boundedTo(window->maximumSize()).expandedTo(window->minimumSize()));
    QCoreApplication::processEvents();
    if (window->size() != own || maximised) {
        faults = checkLayout(window);
        EXPECT_TRUE(faults.isEmpty()) << form.toStdString() << " at " << window->width() << "x"
                                      << window->height() << " (a 1024x768 screen):\n"
                                      << faults.join(QLatin1Char('\n')).toStdString();
    }
    window->resize(own);
    window->setWindowState(states);
    QCoreApplication::processEvents();
}

} // namespace ui::test
