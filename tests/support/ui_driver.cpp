/*
 * Drives the user interface from tests: finds controls by object name or caption, sends them mouse
 * and key events, and takes modal forms through a list of steps. A failed lookup reports a test
 * failure and throws MissingComponent, which ends the step. runModal schedules the first step
 * before it enters the form's modal loop; runNextStep then runs inside that loop and schedules its
 * successor before starting the current step. Nested runModal calls stack up in drivingRunners,
 * and only the innermost runner advances.
 */
#include "ui_driver.h"

#include "ui_application.h"

#include <platform/ui/combobox.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/form.h>
#include <platform/ui/menuitem.h>

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <cstdlib>
#include <limits>
#include <memory>

namespace ui::test {

QObject *findComponent(QObject *root, const QString &name, const QMetaObject &type)
{
    // The root itself is tried first, then its descendants. Only the first object with the name is
    // considered: if its type is wrong, the lookup fails even when a later one would fit.
    QObject *found = nullptr;
    if (root && root->objectName() == name)
        found = root;
    else if (root) {
        for (QObject *candidate : root->findChildren<QObject *>(name)) {
            found = candidate;
            break;
        }
    }
    if (!found || !found->metaObject()->inherits(&type)) {
        const std::string message = "component " + name.toStdString() + " of type " +
                                    type.className() + (found ? " has another type" : " not found");
        ADD_FAILURE() << message;
        throw MissingComponent(message);
    }
    return found;
}

void showAndActivate(QWidget *window)
{
    window->show();
    if (window->isActiveWindow())
        return;
    window->activateWindow();
    QApplication::setActiveWindow(window);
    // Activation may arrive only through the event loop, so up to 2 seconds are allowed for it.
    if (!window->isActiveWindow() && !QTest::qWaitForWindowActive(window, 2000))
        ADD_FAILURE() << "window " << window->objectName().toStdString()
                      << " did not become active";
}

void focus(QWidget *widget)
{
    QWidget *window = widget->window();
    if (!window->isActiveWindow())
        showAndActivate(window);
    widget->setFocus(Qt::OtherFocusReason);
    // Events posted by the focus change run now, before the caller sends keys.
    QCoreApplication::processEvents();
}

void typeInto(QWidget *widget, const QString &text)
{
    focus(widget);
    QTest::keyClicks(widget, text);
}

namespace {

bool isInput(const QWidget *w)
{
    const QWidget *parent = w->parentWidget();
    // An editable combo box or a spin box holds a QLineEdit of its own; listing both would give
    // placedFor two candidates for one field.
    if (qobject_cast<const QAbstractSpinBox *>(parent) || qobject_cast<const QComboBox *>(parent))
        return false; // the line edit inside another input
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
           qobject_cast<const QTextEdit *>(w);
}

/// The visible input a caption without buddy stands for, as placed on screen: the nearest one
/// just below it (its left edge near the caption's) or after it on its line; none when none is.
QWidget *placedFor(const QLabel *label, const QList<QWidget *> &inputs)
{
    const QWidget *window = label->window();
    // Caption and input may have different parents, so both are measured in the coordinates of
    // their window.
    auto rect = [window](const QWidget *w) { return QRect(w->mapTo(window, QPoint()), w->size()); };
    const QRect l = rect(label);
    QWidget *best = nullptr;
    int bestScore = std::numeric_limits<int>::max();
    for (QWidget *w : inputs) {
        const QRect r = rect(w);
        int score = std::numeric_limits<int>::max();
        // Below means from 4 pixels of overlap to a gap of 12, with left edges at most 24 apart. A
        // caption with bottom 30 and left 10 and an input with top 34 and left 12 score 4 + 2 = 6.
        const int below = r.top() - l.bottom(), across = std::abs(r.left() - l.left());
        if (below >= -4 && below <= 12 && across <= 24)
            score = below + across;
        // On the same line the gap may reach 160 pixels, with the centres at most 8 apart in
        // height. The gap is the score, so an input 20 to the right loses to one that scores 6
        // below.
        const int after = r.left() - l.right();
        if (after >= -2 && after <= 160 && std::abs(r.center().y() - l.center().y()) <= 8)
            score = std::min(score, after);
        // Inputs outside both zones keep the maximum and cannot win; on equal scores the earlier
        // one in the list stays.
        if (score < bestScore) {
            bestScore = score;
            best = w;
        }
    }
    return best;
}

QString withoutMnemonic(QString text)
{
    return text.remove(u'&').trimmed();
}

} // namespace

QWidget *fieldByCaption(QWidget *root, const QString &caption)
{
    // Buddies are tried first, and there the label text must equal the caption exactly, with any
    // ampersand. Only when none matches does the placement on screen decide, without mnemonics and
    // among visible widgets, so the window must be showing by then.
    QList<QWidget *> found;
    const QList<QLabel *> labels = root->findChildren<QLabel *>();
    for (QLabel *label : labels)
        if (label->text() == caption && label->buddy())
            found << label->buddy();
    if (found.isEmpty()) {
        QList<QWidget *> inputs;
        for (QWidget *w : root->findChildren<QWidget *>())
            if (w->isVisible() && isInput(w))
                inputs << w;
        for (QLabel *label : labels)
            if (label->isVisible() && !label->buddy() && withoutMnemonic(label->text()) == caption)
                if (QWidget *w = placedFor(label, inputs))
                    found << w;
    }
    // Two matches are as much an error as none, since picking one silently could drive the wrong
    // field.
    if (found.size() != 1) {
        const std::string message = "caption \"" + caption.toStdString() +
                                    "\": " + std::to_string(found.size()) + " controls";
        ADD_FAILURE() << message;
        throw MissingComponent(message);
    }
    return found.first();
}

void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void doubleClick(QWidget *widget, QPoint pos)
{
    // The null point (0,0) stands for the centre, so that corner pixel cannot be asked for.
    if (pos.isNull())
        pos = widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos); // QTest sends the double click alone
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

void click(ui::MenuItem *item)
{
    // No mouse event is sent, so the menu holding the item need not be open.
    item->trigger();
}

void chooseFromPopup(QWidget *widget, const QString &caption, QPoint pos)
{
    if (pos.isNull())
        pos = widget->rect().center();
    // The press selects what is under it; the window system then asks for the context menu.
    QTest::mouseClick(widget, Qt::RightButton, {}, pos);
    QContextMenuEvent request(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
    QCoreApplication::sendEvent(widget, &request);
    // sendEvent returns only when the handler has, so the menu must be open without blocking by
    // then; a handler that waits in QMenu::exec would hold the test at that call.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    // Of several items with the same caption the last one is taken.
    QAction *item = nullptr;
    if (menu)
        for (QAction *a : menu->actions())
            if (!a->isSeparator() && withoutMnemonic(a->text()) == caption)
                item = a;
    if (!item) {
        // A pop-up left open would catch the mouse and key events of whatever runs next, so it is
        // closed before the throw.
        if (menu)
            menu->close();
        const std::string message = (menu ? "no item \"" + caption.toStdString() + "\" in " +
                                                menu->objectName().toStdString()
                                          : std::string("no pop-up opened")) +
                                    " on " + widget->objectName().toStdString();
        ADD_FAILURE() << message;
        throw MissingComponent(message);
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    // A click on a disabled item, for example, leaves the menu open.
    if (menu->isVisible())
        menu->close();
}

void clickCell(QTableView *table, int row, int column)
{
    // visualRect is in viewport coordinates, hence the click on the viewport. Nothing scrolls
    // here, so the cell must already be in view.
    const QPoint center = table->visualRect(table->model()->index(row, column)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, center);
}

void clickCheckBox(QTableView *table, int row, int column)
{
    const QRect cell = table->visualRect(table->model()->index(row, column));
    const QStyle *style = table->style();
    // Aims at the middle of the indicator, which sits after the focus margin: with a margin of 2
    // and an indicator 13 wide, x is left + 2 + 1 + 6 = left + 9.
    const int x = cell.left() + style->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1 +
                  style->pixelMetric(QStyle::PM_IndicatorWidth) / 2;
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(x, cell.center().y()));
}

void typeIntoCell(QTableView *table, int row, int column, const QString &text)
{
    clickCell(table, row, column);
    for (QChar c : text) {
        // Looked up again for each character: the first may open an editor that takes the focus,
        // and the rest must go there.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : table;
        QTest::keyClicks(target, QString(c));
    }
}

namespace {

QWidget *keyTarget(QWidget *widget)
{
    // The key goes to the widget holding the focus inside the window, which need not be the one
    // passed in; that one is only the fallback.
    QWidget *target = widget->window()->focusWidget();
    if (!target || !widget->window()->isAncestorOf(target))
        target = widget;
    return target;
}

} // namespace

void pressKey(QWidget *widget, int key, Qt::KeyboardModifiers modifiers)
{
    // The press may delete the widget, as when a key closes its window; the release is then left
    // out.
    QPointer<QWidget> self(widget);
    QTest::keyPress(keyTarget(widget), Qt::Key(key), modifiers);
    // As a keyboard does: a key that moved the focus is released where the focus went.
    if (self)
        QTest::keyRelease(keyTarget(self), Qt::Key(key), modifiers);
}

// Stops after 20 windows, so a modal window that keeps coming back cannot hold the test here
// forever.
void closeModalForms()
{
    // Innermost first; each close ends one modal loop.
    for (int guard = 0; guard < 20; ++guard) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        closeModal(modal);
        QCoreApplication::processEvents();
    }
}

namespace {

// Steps run one after the other; a step that handles events itself (a helper waiting for a
// window) does not let the next one in, unless it opened a nested modal form.
struct StepRunner
{
    std::vector<Step> steps;
    // Moves on before the step runs, so a nested runNextStep takes the following one.
    std::size_t next = 0;
    // Ends the runner for good: set by a failing step, by the timeout and by runModal once the
    // form has closed.
    bool failed = false;
    bool running = false;
    // The modal window that was active when the running step began; another one being active means
    // the step has opened a form.
    QPointer<QWidget> runningIn;
};

// The runners whose modal form is open, innermost last. A step that drives a modal form of its
// own (runModal, duringModal) is still running while that form is open: the outer runner's next
// step must wait for it, whatever modal is active meanwhile.
std::vector<const StepRunner *> &drivingRunners()
{
    static std::vector<const StepRunner *> runners;
    return runners;
}

void runNextStep(const std::shared_ptr<StepRunner> &runner);

void scheduleNextStep(const std::shared_ptr<StepRunner> &runner, int delayMs)
{
    QTimer::singleShot(delayMs, qApp, [runner] { runNextStep(runner); });
}

void runNextStep(const std::shared_ptr<StepRunner> &runner)
{
    if (runner->failed || runner->next >= runner->steps.size())
        return;
    const std::vector<const StepRunner *> &driving = drivingRunners();
    // The last entry belongs to the innermost runModal, and a runner further out has to wait for
    // it.
    const bool innerDriven = !driving.empty() && driving.back() != runner.get();
    // A step still running in the same modal window is only handling events, so the next one tries
    // again in 5 ms. If that step opened a modal window without a runner of its own, the active
    // window differs from runningIn and the next step goes in to drive it.
    if (innerDriven ||
        (runner->running && QApplication::activeModalWidget() == runner->runningIn)) {
        scheduleNextStep(runner, 5);
        return;
    }
    Step step = std::move(runner->steps[runner->next++]);
    // A nested run overwrites both values, so they are put back afterwards for the outer step,
    // which is still on the stack.
    const bool wasRunning = runner->running;
    const QPointer<QWidget> wasIn = runner->runningIn;
    runner->running = true;
    runner->runningIn = QApplication::activeModalWidget();
    // Scheduled before the step starts, because a step that opens a modal form returns only when
    // that form closes, and this timer is what brings in the next step to work on it.
    scheduleNextStep(runner, 0);
    // Exceptions must not pass through Qt's event loop, so they all end here. MissingComponent
    // adds no failure because the place that threw it already did.
    try {
        step();
    } catch (const MissingComponent &) {
        runner->failed = true;
    } catch (const std::exception &e) {
        ADD_FAILURE() << "step raised: " << e.what();
        runner->failed = true;
    } catch (...) {
        ADD_FAILURE() << "step raised an unknown exception";
        runner->failed = true;
    }
    // A failed ASSERT only returns from the function it stands in, so the test is asked here
    // whether the steps may go on.
    if (::testing::Test::HasFatalFailure())
        runner->failed = true;
    runner->running = wasRunning;
    runner->runningIn = wasIn;
    if (runner->failed)
        closeModalForms();
}

} // namespace

ui::ModalResult runModal(ui::Form &form, std::vector<Step> steps, int timeoutMs)
{
    // Shared with the timer callbacks: one that fires after this function has returned still finds
    // the runner, sees failed and does nothing.
    auto runner = std::make_shared<StepRunner>();
    runner->steps = std::move(steps);
    // The timer cannot fire before an event loop runs, so the first step starts inside showModal.
    scheduleNextStep(runner, 0);
    QPointer<ui::Form> self(&form);
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, [self, runner] {
        ADD_FAILURE() << "modal form " << (self ? self->objectName().toStdString() : "?")
                      << " still open: closed by the safety net";
        runner->failed = true;
        closeModalForms();
    });
    timeout.start(timeoutMs);
    // Keeps the watchdog away from the modal windows; the timeout above takes over its part.
    const DrivenModals driven;
    // A guard object, so the entry leaves the stack even when showModal ends with an exception.
    struct Driving
    {
        explicit Driving(const StepRunner *r) { drivingRunners().push_back(r); }
        ~Driving() { drivingRunners().pop_back(); }
        Driving(const Driving &) = delete;
        Driving &operator=(const Driving &) = delete;
    } driving(runner.get());
    const ui::ModalResult result = form.showModal();
    runner->failed = true; // steps left over must not run after the form closed
    return result;
}

void retype(QWidget *edit, const QString &text)
{
    focus(edit);
    // Selects the old content, so the first key replaces it. With an empty text no key follows and
    // the old content stays.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

void typeDate(ui::DateEdit *edit, const QDate &date, const QString &format)
{
    typeInto(edit, date.toString(format));
    EXPECT_EQ(edit->date(), date);
}

void chooseItem(ui::ComboBox *box, int row)
{
    focus(box);
    box->showPopup();
    // Returns from this function only; when it runs inside a step, runNextStep sees the fatal
    // failure and stops the runner.
    ASSERT_TRUE(box->isDroppedDown());
    QAbstractItemView *view = box->view();
    const QModelIndex item = view->model()->index(row, 0);
    // The row has to be scrolled into view before its rectangle is taken; cutting that with the
    // viewport keeps the click inside when the row shows only in part.
    view->scrollTo(item);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      (view->visualRect(item) & view->viewport()->rect()).center());
    QApplication::processEvents(); // the close-up comes once the choice is made
    EXPECT_FALSE(box->isDroppedDown());
    EXPECT_EQ(box->itemIndex(), row);
}

void duringModal(const std::function<void()> &call, std::vector<Step> steps, int timeoutMs)
{
    ui::Form host(nullptr, QStringLiteral("F_Host"));
    std::vector<Step> all;
    // The call runs as the host form's first step and blocks in the modal window it opens, which
    // lets the given steps in. References are enough, since runModal does not return before the
    // host has closed and leftover steps do not run after that.
    all.push_back([&] {
        call();
        host.setModalResult(ui::ModalResult::Ok);
    });
    for (auto &step : steps)
        all.push_back(std::move(step));
    runModal(host, std::move(all), timeoutMs);
}

} // namespace ui::test
