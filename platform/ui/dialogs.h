#pragma once

#include "modalresult.h"

#include <QString>

#include <memory>
#include <optional>

namespace ui {

/// Icon of a message box.
enum class MessageKind { Information, Warning, Error, Confirmation, Plain };

/// Button set of a message box.
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };

/// Every system message, question, input box and file/print dialog goes through this service,
/// so tests can answer them (ScriptedDialogs in tests/support). The dialogs belong to the active
/// form (ui::activeOwner) and open centred on it; closing one never ends the program.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    /// A message box; title empty = the kind's default title. Returns the button pressed
    /// (Cancel, or No without Cancel, when the box is closed otherwise).
    virtual ModalResult message(MessageKind kind, const QString &text, Buttons buttons,
                                const QString &title = {}) = 0;

    /// An input box with OK/Cancel; the typed text, or nothing when cancelled.
    virtual std::optional<QString> input(const QString &title, const QString &prompt,
                                         const QString &defaultText) = 0;

    /// Open/save file dialogs; filter in Qt form ("XML (*.xml);;Todos (*)"). Empty = cancelled.
    /// Without a folder in initialPath they open in the user's documents folder.
    virtual QString openFileName(const QString &title, const QString &filter,
                                 const QString &initialPath = {}) = 0;
    virtual QString saveFileName(const QString &title, const QString &filter,
                                 const QString &initialPath = {}) = 0;

    /// A folder picker starting at initialPath; the chosen folder, empty when cancelled.
    virtual QString folderName(const QString &title, const QString &initialPath = {}) = 0;

    /// The print dialog; the chosen number of copies, or nothing when cancelled.
    virtual std::optional<int> print(int copies) = 0;
};

/// Dialogs of a run nobody attends: every box but the message box is cancelled at once; what a
/// message box answers is the deriving class's.
class UnattendedDialogs : public Dialogs
{
public:
    std::optional<QString> input(const QString &, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    QString openFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    QString folderName(const QString &, const QString &) override { return {}; }
    std::optional<int> print(int) override { return std::nullopt; }
};

/// The installed service (the widget implementation unless one was installed).
Dialogs &dialogs();
/// Installs a service and returns the previous one; nullptr restores the widget implementation.
std::shared_ptr<Dialogs> setDialogs(std::shared_ptr<Dialogs> service);

/// Default title of a message kind ("Informação", "Aviso", "Erro", "Confirmação").
QString defaultTitle(MessageKind kind);

// Shorthands for the common cases.
void showInformation(const QString &text, const QString &title = {});
void showWarning(const QString &text, const QString &title = {});
void showError(const QString &text, const QString &title = {});
/// A Yes/No question; true for Yes.
bool confirm(const QString &text, const QString &title = {});
/// A question with the given buttons; the button pressed.
ModalResult ask(const QString &text, Buttons buttons, const QString &title = {});
/// InputBox: the typed text, or defaultText when cancelled.
QString inputBox(const QString &title, const QString &prompt, const QString &defaultText);

} // namespace ui
