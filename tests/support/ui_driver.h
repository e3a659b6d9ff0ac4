#pragma once

#include <platform/ui/modalresult.h>

#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ui {
class Form;
class MenuItem;
}

namespace ui::test {

/// Thrown (after the failure is recorded) when a component is missing, so the test stops there.
class MissingComponent : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The component of that name and type under root; fails the test and throws when missing.
QObject *findComponent(QObject *root, const QString &name, const QMetaObject &type);
template <typename T>
T *find(QObject *root, const QString &name)
{
    return static_cast<T *>(findComponent(root, name, T::staticMetaObject));
}

/// Shows a window and makes it the active window, so focus and key events behave as on screen.
void showAndActivate(QWidget *window);
/// Gives the widget the focus (its window becomes active first).
void focus(QWidget *widget);
/// Focuses the widget and types the text, key by key.
void typeInto(QWidget *widget, const QString &text);
/// A mouse click in the middle of the widget (a real click: disabled widgets ignore it).
void click(QWidget *widget);
/// A double click as the mouse makes it (press, release, double click, release) at pos, the
/// middle of the widget by default: the first press selects what is under it.
void doubleClick(QWidget *widget, QPoint pos = QPoint());
/// Triggers a menu item as the user picking it (disabled items do nothing).
void click(ui::MenuItem *item);
/// A key press sent to the focused widget of the widget's window (or the widget), then its
/// release to the widget focused by then.
void pressKey(QWidget *widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

using Step = std::function<void()>;

/// Shows form modally and runs the steps inside its modal loop, in order (each is queued
/// before showModal, so a step that opens a nested modal form lets the next steps run inside
/// that one). A step that throws or fails fatally fails the test and closes every modal form;
/// so does a modal form still open after timeoutMs. Returns the form's modal result.
ui::ModalResult runModal(ui::Form &form, std::vector<Step> steps, int timeoutMs = 10000);

/// Closes the active modal forms whatever their close handlers say (the safety net).
void closeModalForms();

} // namespace ui::test
