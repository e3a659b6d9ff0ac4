/*
 * Shows modal Qt dialogs and turns their outcome into plain values: a ModalResult, a text, a path
 * or a copy count. The dialogs built here take the active form as parent and pass through prepare
 * before they run. Opening and saving share one helper, fileName, and differ in its accept mode.
 * Cancelling gives nullopt from input and print, and an empty string from the file and folder
 * choices.
 */
#include "widgetdialogs.h"

#include "form.h"
#include "qttranslations.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>

namespace ui {

namespace {

// Every dialog belongs to the form the user works in, and closing it never ends the program,
// whether or not another window counts as open at that moment.
QWidget *dialogParent()
{
    return activeOwner();
}

void prepare(QDialog &dialog)
{
    dialog.setAttribute(Qt::WA_QuitOnClose, false);
}

// A file dialog opens in the user's documents folder unless given a folder of its own.
QString startPath(const QString &initialPath)
{
    const QFileInfo given(initialPath);
    // A path that is absolute or holds a slash is kept as it is. A bare name is joined to the
    // documents folder, so "notes.txt" becomes "notes.txt" inside it, while "sub/notes.txt" is
    // returned unchanged.
    if (!initialPath.isEmpty() && (given.isAbsolute() || initialPath.contains(QLatin1Char('/'))))
        return initialPath;
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt can name a documents folder that does not exist on disk; the home folder then takes its
    // place.
    if (documents.isEmpty() || !QFileInfo(documents).isDir())
        documents = QDir::homePath();
    return initialPath.isEmpty() ? documents : QDir(documents).filePath(initialPath);
}

QString fileName(QFileDialog::AcceptMode mode, const QString &title, const QString &filter,
                 const QString &initialPath)
{
    QFileDialog dialog(dialogParent(), title, startPath(initialPath), filter);
    prepare(dialog);
    dialog.setLocale(dialogsLocale());
    dialog.setAcceptMode(mode);
    // Opening accepts just a file that exists; saving needs AnyFile so that a new name can be
    // typed.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

ModalResult WidgetDialogs::message(MessageKind kind, const QString &text, Buttons buttons,
                                   const QString &title)
{
    QMessageBox box(dialogParent());
    prepare(box);
    box.setWindowTitle(title.isEmpty() ? defaultTitle(kind) : title);
    box.setText(text);
    switch (kind) {
    case MessageKind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageKind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageKind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageKind::Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    case MessageKind::Plain:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    // For buttons added by caption, exec returns a value with no fixed meaning. Each button
    // therefore carries its ModalResult as a property, which is read back once the box has closed.
    auto add = [&box](const QString &caption, QMessageBox::ButtonRole role, ModalResult result) {
        QPushButton *b = box.addButton(caption, role);
        b->setProperty("modalResult", int(result));
        return b;
    };
    // Each case below must set this, as it is dereferenced when no button was clicked. It is the
    // least committing answer of its set: Cancel where there is one, else No, else OK.
    QPushButton *escape = nullptr;
    switch (buttons) {
    case Buttons::Ok:
        escape = add(QStringLiteral("OK"), QMessageBox::AcceptRole, ModalResult::Ok);
        break;
    case Buttons::OkCancel:
        add(QStringLiteral("OK"), QMessageBox::AcceptRole, ModalResult::Ok);
        escape = add(QStringLiteral("Cancelar"), QMessageBox::RejectRole, ModalResult::Cancel);
        break;
    case Buttons::YesNo:
        add(QStringLiteral("&Sim"), QMessageBox::YesRole, ModalResult::Yes);
        escape = add(QStringLiteral("&Não"), QMessageBox::NoRole, ModalResult::No);
        break;
    case Buttons::YesNoCancel:
        add(QStringLiteral("&Sim"), QMessageBox::YesRole, ModalResult::Yes);
        add(QStringLiteral("&Não"), QMessageBox::NoRole, ModalResult::No);
        escape = add(QStringLiteral("Cancelar"), QMessageBox::RejectRole, ModalResult::Cancel);
        break;
    }
    // Set explicitly so that the Escape key has an answer in each button set: in a YesNo box it
    // gives No.
    box.setEscapeButton(escape);
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    // A box that closed without a click counts as answered by the escape button.
    if (!clicked)
        clicked = escape;
    return ModalResult(clicked->property("modalResult").toInt());
}

std::optional<QString> WidgetDialogs::input(const QString &title, const QString &prompt,
                                            const QString &defaultText)
{
    QInputDialog dialog(dialogParent());
    prepare(dialog);
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Cancelar"));
    // Cancelling differs from accepting an empty text, which returns an empty string and not
    // nullopt.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QString WidgetDialogs::openFileName(const QString &title, const QString &filter,
                                    const QString &initialPath)
{
    return fileName(QFileDialog::AcceptOpen, title, filter, initialPath);
}

QString WidgetDialogs::saveFileName(const QString &title, const QString &filter,
                                    const QString &initialPath)
{
    return fileName(QFileDialog::AcceptSave, title, filter, initialPath);
}

QString WidgetDialogs::folderName(const QString &title, const QString &initialPath)
{
    // The start folder goes to Qt as given; the documents default of startPath is not applied
    // here.
    return QFileDialog::getExistingDirectory(dialogParent(), title, initialPath);
}

std::optional<int> WidgetDialogs::print(int copies)
{
    // Declared before the dialog, which keeps a pointer to it and so must be destroyed first. It
    // carries the copy count into the dialog and back; nothing is printed here, and the other
    // choices made in the dialog are not returned.
    QPrinter printer;
    printer.setCopyCount(copies);
    QPrintDialog dialog(&printer, dialogParent());
    prepare(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return printer.copyCount();
}

} // namespace ui
