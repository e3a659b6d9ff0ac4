#pragma once

#include "control.h"
#include "event.h"
#include "modalresult.h"
#include "popupmenu.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QEventLoop;

namespace ui {

/// What happens to a form once it may close (the original's CloseAction).
enum class CloseAction { None, Hide, Free, Minimize };

using CloseEvent = Event<QObject *, CloseAction &>;
using CloseQueryEvent = Event<QObject *, bool &>;

/// A top-level window built in code: the original's form.
///
/// Components are created with the form (or one of its controls) as parent and with their
/// object names, so findChild<...>("B_Grava") reaches every one of them, visual or not.
///
/// Life cycle, each event a replaceable handler run through the guard:
///  - create() runs OnCreate once; showModal() and show() run it first when nobody did
///    (createForm<T>() constructs and creates in one call);
///  - OnShow when the form becomes visible, OnActivate when it becomes the active window;
///  - closing asks OnCloseQuery (canClose), then OnClose with the action (Hide by default):
///    None keeps the form open, Hide hides it, Free hides and destroys it later, Minimize
///    minimises it; a modal form always ends its modal loop on Hide or Free;
///  - OnDestroy when the form is destroyed (children are still alive).
/// With keyPreview on, the form's key events take part in every key stroke of its controls, in
/// the original's order: form OnKeyDown, control OnKeyDown, form OnKeyPress, control OnKeyPress,
/// then the control's own handling (and form OnKeyUp, control OnKeyUp on the release). A key
/// set to 0 in OnKeyDown stops the later OnKeyDown and the control's handling of the key but
/// not the character; a character set to QChar() stops the later OnKeyPress and the typing.
/// Shortcuts of the pop-up menus of the focused control, its parents and the form run first.
class Form : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString caption READ caption WRITE setCaption)

public:
    explicit Form(QWidget *owner = nullptr, const QString &name = {});
    ~Form() override;

    QString caption() const { return windowTitle(); }
    void setCaption(const QString &caption) { setWindowTitle(caption); }

    /// Runs OnCreate once (later calls do nothing).
    void create();

    /// Shows the form modally and returns when it closes; the result set by setModalResult,
    /// Cancel when it was closed otherwise. At its first showing a form nobody placed opens
    /// centred on its owner (activeOwner(), else the screen).
    /// @throw db::UsageError when the form is already visible.
    ModalResult showModal();
    bool isShowingModal() const { return m_inModal; }

    ModalResult modalResult() const { return m_modalResult; }
    /// Sets the result; on a modal form a result other than None closes it (when the close
    /// question allows; otherwise the result returns to None and the form stays).
    void setModalResult(ModalResult result);

    /// Closes the form once the events already queued are handled.
    void postClose();
    /// Destroys the form once the events already queued for it are handled.
    void release();

    /// Runs OnDestroy once. ~Form runs it when nobody did; a form whose OnDestroy uses members
    /// of its own class calls it first thing in its destructor, while those still exist.
    void runDestroy();

    /// Runs OnCloseQuery; true when the form may close.
    bool closeQuery();

    bool keyPreview() const { return m_keyPreview; }
    void setKeyPreview(bool on) { m_keyPreview = on; }

    /// Shows maximised from now on (also when shown later).
    void setMaximized(bool maximized);
    bool isMaximizedState() const { return m_maximized; }

    /// The control that has (or last had) the focus inside the form.
    QWidget *activeControl() const { return focusWidget(); }
    /// Gives the focus to control; nullptr takes the focus away from the active control,
    /// which runs its exit.
    void setActiveControl(QWidget *control);
    /// Moves the focus to the next (or previous) control in tab order.
    void selectNext(bool forward = true);

    /// The form's pop-up menu: right click shows it; its shortcuts work in the whole form.
    PopupMenu *popupMenu() const { return m_popupMenu; }
    void setPopupMenu(PopupMenu *menu);

    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    NotifyEvent onCreate;
    NotifyEvent onShow;
    NotifyEvent onActivate;
    NotifyEvent onDeactivate;
    NotifyEvent onHide;
    NotifyEvent onDestroy;
    CloseQueryEvent onCloseQuery;
    CloseEvent onClose;
    KeyDownEvent onKeyDown;
    KeyPressEvent onKeyPress;
    KeyDownEvent onKeyUp;

protected:
    bool event(QEvent *event) override;
    void setVisible(bool visible) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void runEvent(const NotifyEvent &event);
    void closeForResult();
    void centreOnOwner();

    bool m_created = false;
    bool m_destroyed = false;
    bool m_inModal = false;
    bool m_closingForResult = false;
    bool m_keyPreview = false;
    bool m_maximized = false;
    bool m_placed = false;
    int m_tag = 0;
    ModalResult m_modalResult = ModalResult::None;
    ModalResult *m_resultSink = nullptr;
    QEventLoop *m_loop = nullptr;
    QPointer<PopupMenu> m_popupMenu;
};

/// The window a dialog belongs to: the active modal window, else the active window, else the
/// form the user last worked in while it is still shown; nullptr when no form is shown.
QWidget *activeOwner();

/// The form of that object name among the application's windows; nullptr when none.
Form *findForm(const QString &name);

/// Registers a non-window owner of components (the shared data module) for findComponent.
void registerComponentRoot(QObject *root);

/// A component by its qualified name "F_X.DS_Y" (a form or registered root, then a component
/// it owns at any depth) or by a form's or root's name alone; nullptr when none.
QObject *findComponent(const QString &qualifiedName);

/// Deletes the helpers the screens layer hung on the application object (the key dispatcher),
/// so that nothing of a library that is being unloaded outlives it; the next form or control
/// makes them anew.
void releaseApplicationHelpers();

/// Constructs a form and runs its OnCreate, as the application's form creation does.
template <typename T, typename... Args> T *createForm(Args &&...args)
{
    T *form = new T(std::forward<Args>(args)...);
    form->create();
    return form;
}

} // namespace ui
