#pragma once

#include <platform/ui/modalresult.h>

#include <QApplication>
#include <QObject>
#include <QString>
#include <QWidget>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <ostream>

class QDate;
class QTableView;

namespace ui {
class ComboBox;
class DateEdit;
class Form;
class MenuItem;
} // namespace ui

namespace ui::test {

/// Thrown (after the failure is recorded) when a component is missing, so the test stops there.
class MissingComponent : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// The component of that name and type under root; fails the test and throws when missing.
QObject *findComponent(QObject *root, const QString &name, const QMetaObject &type);
template <typename T> T *find(QObject *root, const QString &name)
{
    return static_cast<T *>(findComponent(root, name, T::staticMetaObject));
}

/// The control a caption (a label's text, the label's buddy) stands for in root, as the user
/// finds it; fails the test and throws when no label, or more than one, has that caption. Where
/// no label of that caption has a buddy (forms placed by coordinates), the visible caption
/// (mnemonic mark ignored) stands for the visible input just below it or after it on its line.
QWidget *fieldByCaption(QWidget *root, const QString &caption);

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
/// A right click on the widget at pos (its middle by default), then a click on the item of that
/// caption (mnemonic mark ignored) in the pop-up it opened, as the user picks one; a disabled
/// item does nothing and the pop-up closes. Fails the test and throws when no pop-up opens or it
/// has no such item.
void chooseFromPopup(QWidget *widget, const QString &caption, QPoint pos = QPoint());
/// A key press sent to the focused widget of the widget's window (or the widget), then its
/// release to the widget focused by then.
void pressKey(QWidget *widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

/// A click in the middle of a grid's cell.
void clickCell(QTableView *table, int row, int column);
/// A click on the check box of a grid's cell, where the style draws it (at the cell's left).
void clickCheckBox(QTableView *table, int row, int column);
/// Clicks the cell and types the text key by key, as a user does (the first key opens the
/// cell's editor).
void typeIntoCell(QTableView *table, int row, int column, const QString &text);

/// Types over what an edit shows (select all, then the text key by key).
void retype(QWidget *edit, const QString &text);
/// A date typed into a date box as the user types it; checks the box took that date.
void typeDate(ui::DateEdit *edit, const QDate &date,
              const QString &format = QStringLiteral("ddMMyyyy"));
/// Drops the box down and clicks the item of that row, as the user chooses one.
void chooseItem(ui::ComboBox *box, int row);

using Step = std::function<void()>;

/// Shows form modally and runs the steps inside its modal loop, in order (each is queued
/// before showModal, so a step that opens a nested modal form lets the next steps run inside
/// that one; a step that drives a modal form itself, through runModal or duringModal, keeps the
/// next steps out until that call returns). A step that throws or fails fatally fails the test
/// and closes every modal form; so does a modal form still open after timeoutMs. Returns the
/// form's modal result.
ui::ModalResult runModal(ui::Form &form, std::vector<Step> steps, int timeoutMs = 10000);

/// Closes the active modal forms whatever their close handlers say (the safety net).
void closeModalForms();

/// Runs call (which opens a modal dialog of its own) and the steps inside that dialog's modal
/// loop, in order, with the driver's safety net (timeoutMs, as runModal's). Steps left when call
/// returns do not run.
void duringModal(const std::function<void()> &call, std::vector<Step> steps, int timeoutMs = 10000);

/// The active modal dialog as T (nullptr when it is another kind).
template <typename T> T *activeDialog()
{
    return qobject_cast<T *>(QApplication::activeModalWidget());
}

} // namespace ui::test

// Readable failures for texts.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
