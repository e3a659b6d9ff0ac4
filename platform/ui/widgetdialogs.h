/*
 * Declares the widget implementation of the Dialogs interface, so callers that hold a Dialogs can
 * ask for messages, texts, paths and print copies without naming a Qt dialog class.
 */
#pragma once

#include "dialogs.h"

namespace ui {

/// The Dialogs service on Qt's message box, input and file dialogs (Portuguese buttons).
class WidgetDialogs : public Dialogs
{
public:
    ModalResult message(MessageKind kind, const QString &text, Buttons buttons,
                        const QString &title = {}) override;
    // The optional result lets a caller tell an empty text from no text at all.
    std::optional<QString> input(const QString &title, const QString &prompt,
                                 const QString &defaultText) override;
    QString openFileName(const QString &title, const QString &filter,
                         const QString &initialPath = {}) override;
    QString saveFileName(const QString &title, const QString &filter,
                         const QString &initialPath = {}) override;
    QString folderName(const QString &title, const QString &initialPath = {}) override;
    std::optional<int> print(int copies) override;
};

} // namespace ui
