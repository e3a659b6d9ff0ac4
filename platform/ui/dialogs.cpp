/*
 * Sends every message, question and input box through one shared, replaceable service. The
 * shorthand functions only choose the kind and buttons and interpret the answer.
 */
#include "dialogs.h"

#include "widgetdialogs.h"

namespace ui {

namespace {

// Created on first use and returned by reference, so that setDialogs() can swap the pointer
// itself.
std::shared_ptr<Dialogs> &installed()
{
    static std::shared_ptr<Dialogs> service = std::make_shared<WidgetDialogs>();
    return service;
}

} // namespace

// The reference does not keep the service alive; fetch it again after setDialogs().
Dialogs &dialogs()
{
    return *installed();
}

std::shared_ptr<Dialogs> setDialogs(std::shared_ptr<Dialogs> service)
{
    if (!service)
        service = std::make_shared<WidgetDialogs>();
    // The previous service passes to the caller, who can install it again later; if nobody holds
    // it, it is destroyed.
    return std::exchange(installed(), std::move(service));
}

QString defaultTitle(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information:
        return QStringLiteral("Informação");
    case MessageKind::Warning:
        return QStringLiteral("Aviso");
    case MessageKind::Error:
        return QStringLiteral("Erro");
    case MessageKind::Confirmation:
        return QStringLiteral("Confirmação");
    case MessageKind::Plain:
        break;
    }
    return {};
}

void showInformation(const QString &text, const QString &title)
{
    dialogs().message(MessageKind::Information, text, Buttons::Ok, title);
}

void showWarning(const QString &text, const QString &title)
{
    dialogs().message(MessageKind::Warning, text, Buttons::Ok, title);
}

void showError(const QString &text, const QString &title)
{
    dialogs().message(MessageKind::Error, text, Buttons::Ok, title);
}

bool confirm(const QString &text, const QString &title)
{
    // Any answer other than Yes counts as no.
    return dialogs().message(MessageKind::Confirmation, text, Buttons::YesNo, title) ==
           ModalResult::Yes;
}

ModalResult ask(const QString &text, Buttons buttons, const QString &title)
{
    return dialogs().message(MessageKind::Confirmation, text, buttons, title);
}

QString inputBox(const QString &title, const QString &prompt, const QString &defaultText)
{
    // Only a cancelled box gives defaultText; a text confirmed as empty stays empty.
    return dialogs().input(title, prompt, defaultText).value_or(defaultText);
}

} // namespace ui
