#include "widgetdialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace ui {

namespace {

QWidget *dialogParent()
{
    return QApplication::activeWindow();
}

} // namespace

ModalResult WidgetDialogs::message(MessageKind kind, const QString &text, Buttons buttons,
                                   const QString &title)
{
    QMessageBox box(dialogParent());
    box.setWindowTitle(title.isEmpty() ? defaultTitle(kind) : title);
    box.setText(text);
    switch (kind) {
    case MessageKind::Information: box.setIcon(QMessageBox::Information); break;
    case MessageKind::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageKind::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageKind::Confirmation: box.setIcon(QMessageBox::Question); break;
    case MessageKind::Plain: box.setIcon(QMessageBox::NoIcon); break;
    }
    auto add = [&box](const QString &caption, QMessageBox::ButtonRole role, ModalResult result) {
        QPushButton *b = box.addButton(caption, role);
        b->setProperty("modalResult", int(result));
        return b;
    };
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
    box.setEscapeButton(escape);
    box.exec();
    QAbstractButton *clicked = box.clickedButton();
    if (!clicked)
        clicked = escape;
    return ModalResult(clicked->property("modalResult").toInt());
}

std::optional<QString> WidgetDialogs::input(const QString &title, const QString &prompt,
                                            const QString &defaultText)
{
    QInputDialog dialog(dialogParent());
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Cancelar"));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QString WidgetDialogs::openFileName(const QString &title, const QString &filter,
                                    const QString &initialPath)
{
    return QFileDialog::getOpenFileName(dialogParent(), title, initialPath, filter);
}

QString WidgetDialogs::saveFileName(const QString &title, const QString &filter,
                                    const QString &initialPath)
{
    return QFileDialog::getSaveFileName(dialogParent(), title, initialPath, filter);
}

std::optional<int> WidgetDialogs::print(int copies)
{
    QPrinter printer;
    printer.setCopyCount(copies);
    QPrintDialog dialog(&printer, dialogParent());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return printer.copyCount();
}

} // namespace ui
