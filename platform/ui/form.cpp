/*
 * Carries a top-level window through creation, showing, closing and destruction, and finds forms
 * and components by object name. A close arrives in closeEvent, which asks the close question,
 * then the close handler for the action. During a modal showing it also stores the result and ends
 * the nested event loop in which showModal waits; setModalResult reaches the same path through
 * closeForResult. The last activated form is remembered in a static pointer, so that new windows
 * find an owner when Qt reports no active one.
 */
#include "form.h"

#include "defaultfont.h"
#include "formrelease.h"
#include "guard.h"
#include "keydispatcher.h"
#include "popupmenu.h"
#include "vclclass.h"

#include <platform/db/error.h>

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>

namespace ui {

namespace {

// The QPointer turns null when the form is destroyed, so a caller tests it before use and never
// meets a dangling pointer.
QPointer<Form> &lastActiveForm()
{
    static QPointer<Form> form;
    return form;
}

} // namespace

QWidget *activeOwner()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    // Right after a file dialog closes no window is active yet.
    if (Form *form = lastActiveForm(); form && form->isVisible())
        return form;
    // Last resort: the first visible form in Qt's list, passing over those marked as not shown on
    // the screen.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<Form *>(w) && w->isVisible() && !w->testAttribute(Qt::WA_DontShowOnScreen))
            return w;
    return nullptr;
}

void releaseApplicationHelpers()
{
    detail::releaseKeyDispatcher();
}

Form::Form(QWidget *owner, const QString &name) : QWidget(owner, Qt::Window)
{
    setObjectName(name);
    setVclClass(this, "TForm");
    setAttribute(Qt::WA_DeleteOnClose, false);
    installDefaultFont();
    detail::installKeyDispatcher();
}

Form::~Form()
{
    // Does nothing when a derived destructor has already run it, because m_destroyed is set by
    // then.
    runDestroy();
    // The form's own class is gone already and its widgets go next: whatever focus changes the
    // teardown brings, its data-aware controls and grids write nothing from here on.
    for (FormReleasable::ReleaseStage stage :
         {FormReleasable::ReleaseStage::Link, FormReleasable::ReleaseStage::Delegate})
        for (QObject *child : findChildren<QObject *>()) {
            // FormReleasable is no QObject, so the cast from the child has to be a dynamic_cast.
            // The children are listed anew for each stage.
            auto *releasable = dynamic_cast<FormReleasable *>(child);
            if (releasable && releasable->releaseStage() == stage)
                releasable->release();
        }
    // The form may be deleted while showModal still waits; ending the loop lets that call return,
    // where its QPointer shows that the form is gone.
    if (m_loop)
        m_loop->exit();
}

void Form::runDestroy()
{
    if (m_destroyed)
        return;
    // Set before the handler runs, so a nested call from inside the handler does not run it twice.
    m_destroyed = true;
    runEvent(onDestroy);
}

void Form::create()
{
    if (m_created)
        return;
    m_created = true;
    runEvent(onCreate);
}

ModalResult Form::showModal()
{
    if (isVisible())
        throw db::UsageError(
            QStringLiteral("O formulário %1 já está visível e não pode ser exibido "
                           "de forma modal.")
                .arg(objectName()));
    create();
    // Lives on the stack, not in the form: closeEvent writes to it through m_resultSink, and it
    // can still be read after the form has been deleted.
    ModalResult result = ModalResult::None;
    QPointer<Form> self(this);
    QEventLoop loop;
    m_modalResult = ModalResult::None;
    m_resultSink = &result;
    m_loop = &loop;
    m_inModal = true;
    setWindowModality(Qt::ApplicationModal);
    centreOnOwner();
    if (m_maximized)
        showMaximized();
    else
        show();
    // An OnShow handler may already have closed or deleted the form. Entering the loop then would
    // wait for a close that has already happened.
    if (self && isVisible())
        loop.exec(QEventLoop::DialogExec);
    // The form is gone, so no member may be touched from here; only the local result counts, with
    // None read as Cancel.
    if (!self)
        return result == ModalResult::None ? ModalResult::Cancel : result;
    m_loop = nullptr;
    m_resultSink = nullptr;
    m_inModal = false;
    if (isVisible())
        hide();
    setWindowModality(Qt::NonModal);
    if (m_modalResult == ModalResult::None)
        m_modalResult = ModalResult::Cancel;
    return m_modalResult;
}

void Form::setModalResult(ModalResult result)
{
    m_modalResult = result;
    if (!m_inModal || result == ModalResult::None)
        return;
    // A result set before the loop runs, for example in OnShow, cannot end it yet. The zero timer
    // postpones the close until events are handled again, and the lambda checks once more, since
    // the result may have returned to None or the showing may have ended by then.
    if (m_loop && m_loop->isRunning())
        closeForResult();
    else
        QTimer::singleShot(0, this, [this] {
            if (m_inModal && m_modalResult != ModalResult::None)
                closeForResult();
        });
}

void Form::closeForResult()
{
    // Tells closeEvent that the result was set on purpose; without the flag it would be
    // overwritten with Cancel.
    m_closingForResult = true;
    const bool closed = QWidget::close();
    m_closingForResult = false;
    if (!closed)
        m_modalResult = ModalResult::None;
}

void Form::centreOnOwner()
{
    // Placed once: a form positioned by its code or moved by the user stays where it is.
    if (m_placed || m_maximized || testAttribute(Qt::WA_Moved))
        return;
    m_placed = true;
    QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner || !owner->isVisible() || owner == this)
        owner = activeOwner();
    if (owner == this)
        owner = nullptr;
    // The frame is centred, not the client area. For an owner frame of 1000 x 800 at (0, 0) the
    // centre is (499, 399), so a form frame of 400 x 300 moves to (300, 250).
    QRect r = frameGeometry();
    if (owner)
        r.moveCenter(owner->frameGeometry().center());
    else if (QScreen *s = screen())
        r.moveCenter(s->availableGeometry().center());
    else
        return;
    move(r.topLeft());
}

void Form::postClose()
{
    QTimer::singleShot(0, this, [this] { QWidget::close(); });
}

void Form::release()
{
    deleteLater();
}

bool Form::closeQuery()
{
    bool canClose = true;
    if (onCloseQuery) {
        // A failing close question keeps the form open: nothing typed is lost.
        if (!guard(this, [&] { onCloseQuery(this, canClose); }))
            canClose = false;
    }
    return canClose;
}

void Form::setMaximized(bool maximized)
{
    m_maximized = maximized;
    if (isVisible())
        maximized ? showMaximized() : showNormal();
}

void Form::setActiveControl(QWidget *control)
{
    if (control) {
        control->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
}

void Form::selectNext(bool forward)
{
    focusNextPrevChild(forward);
}

void Form::setPopupMenu(PopupMenu *menu)
{
    m_popupMenu = menu;
    ui::setPopupMenu(this, menu);
}

void Form::setVisible(bool visible)
{
    // show() comes through here as well, so OnCreate runs before the first showing whichever way
    // the form is shown.
    if (visible && !m_created)
        create();
    if (visible && m_maximized && !isVisible()) {
        // Set while the window is still hidden, so that it opens maximised at once.
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    QWidget::setVisible(visible);
}

bool Form::event(QEvent *event)
{
    // Qt hands the blocking of a window by a modal one on to each widget in it, through every
    // event filter, at each modal show and close; no widget of a form acts on it (the window
    // itself stops the input), and a form has hundreds of widgets.
    const QEvent::Type type = event->type();
    if (type == QEvent::WindowBlocked || type == QEvent::WindowUnblocked)
        return true;
    return QWidget::event(event);
}

void Form::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimised window,
    // and do not count as OnShow.
    if (!event->spontaneous())
        runEvent(onShow);
}

void Form::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        runEvent(onHide);
}

void Form::closeEvent(QCloseEvent *event)
{
    if (!closeQuery()) {
        event->ignore();
        return;
    }
    CloseAction action = CloseAction::Hide;
    if (onClose) {
        // A failing OnClose handler keeps the form open, whatever action it had chosen before.
        if (!guard(this, [&] { onClose(this, action); }))
            action = CloseAction::None;
    }
    if (action == CloseAction::None) {
        event->ignore();
        return;
    }
    if (m_inModal) {
        // Closed without setModalResult, for example from the title bar.
        if (!m_closingForResult)
            m_modalResult = ModalResult::Cancel;
        if (m_resultSink)
            *m_resultSink = m_modalResult;
        // Minimising leaves the modal loop running, so showModal does not return yet.
        if (action == CloseAction::Minimize) {
            event->ignore();
            showMinimized();
            return;
        }
        event->accept();
        if (m_loop)
            m_loop->exit();
        if (action == CloseAction::Free)
            deleteLater();
        return;
    }
    switch (action) {
    case CloseAction::Minimize:
        event->ignore();
        showMinimized();
        break;
    case CloseAction::Free:
        event->accept();
        deleteLater();
        break;
    default:
        event->accept();
        break;
    }
}

void Form::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        lastActiveForm() = this;
    if (event->type() == QEvent::ActivationChange)
        runEvent(isActiveWindow() ? onActivate : onDeactivate);
}

Form *findForm(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *form = qobject_cast<Form *>(w); form && form->objectName() == name)
            return form;
    }
    return nullptr;
}

namespace {
QList<QPointer<QObject>> &componentRoots()
{
    static QList<QPointer<QObject>> roots;
    return roots;
}
} // namespace

void registerComponentRoot(QObject *root)
{
    // Drops roots destroyed since the last registration; their QPointers have become null.
    componentRoots().removeAll(nullptr);
    if (!componentRoots().contains(root))
        componentRoots() << root;
}

QObject *findComponent(const QString &qualifiedName)
{
    // Only the first dot separates: "F_X.DS_Y" has its dot at 3, giving root "F_X" and component
    // "DS_Y". A form is preferred to a registered root of the same name.
    const int dot = qualifiedName.indexOf(QLatin1Char('.'));
    const QString rootName = dot < 0 ? qualifiedName : qualifiedName.left(dot);
    QObject *root = findForm(rootName);
    if (!root) {
        for (const QPointer<QObject> &r : std::as_const(componentRoots())) {
            if (r && r->objectName() == rootName) {
                root = r;
                break;
            }
        }
    }
    if (!root || dot < 0)
        return root;
    return root->findChild<QObject *>(qualifiedName.mid(dot + 1));
}

void Form::runEvent(const NotifyEvent &event)
{
    if (event)
        guard(this, [&] { event(this); });
}

} // namespace ui
