#pragma once

#include <platform/ui/dialogs.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <source_location>
#include <vector>

namespace ui::test {

/// The Dialogs service of the tests: records every dialog and answers from a queue of
/// expectations, in order. A dialog that no expectation waits for (or of another kind) fails
/// the test with its text and gets the harmless answer (Cancel, No, nothing chosen).
class ScriptedDialogs : public ui::Dialogs
{
public:
    enum class Type { Message, Input, OpenFile, SaveFile, Folder, Print };

    struct Shown
    {
        Type type;
        ui::MessageKind kind;
        ui::Buttons buttons;
        QString title;
        QString text;
    };

    /// The next dialog is a message box of this kind with exactly this text, answered with
    /// answer. A failure names the line of the expectation.
    ScriptedDialogs &expectMessage(ui::MessageKind kind, ui::ModalResult answer,
                                   const QString &text,
                                   std::source_location where = std::source_location::current());
    /// The same for a text with a variable part (a date, a generated number): the pattern must
    /// match the whole text. Keep the variable part as narrow as the message allows.
    ScriptedDialogs &
    expectMessageMatching(ui::MessageKind kind, ui::ModalResult answer, const QString &pattern,
                          std::source_location where = std::source_location::current());
    /// The next dialog is an input box, answered with the text (nothing = Cancel).
    ScriptedDialogs &expectInput(std::optional<QString> answer);
    ScriptedDialogs &expectOpenFile(const QString &path);
    ScriptedDialogs &expectSaveFile(const QString &path);
    ScriptedDialogs &expectPrint(std::optional<int> copies);
    /// The next dialog is a folder picker, answered with the folder (empty = cancelled).
    ScriptedDialogs &expectFolder(const QString &path);

    const std::vector<Shown> &shown() const { return m_shown; }
    /// Every dialog as "Kind: text" (input boxes "Input: prompt", files "OpenFile: title").
    QStringList texts() const;
    int pending() const { return int(m_expected.size()); }
    /// Fails the test for every expectation no dialog consumed, then forgets them.
    void verifyAllShown();

    ui::ModalResult message(ui::MessageKind kind, const QString &text, ui::Buttons buttons,
                            const QString &title = {}) override;
    std::optional<QString> input(const QString &title, const QString &prompt,
                                 const QString &defaultText) override;
    QString openFileName(const QString &title, const QString &filter,
                         const QString &initialPath = {}) override;
    QString saveFileName(const QString &title, const QString &filter,
                         const QString &initialPath = {}) override;
    QString folderName(const QString &title, const QString &initialPath = {}) override;
    std::optional<int> print(int copies) override;

private:
    struct Expected
    {
        Type type;
        ui::MessageKind kind = ui::MessageKind::Information;
        ui::ModalResult answer = ui::ModalResult::Ok;
        QString message;
        std::optional<QRegularExpression> pattern;
        std::source_location where;
        std::optional<QString> text;
        std::optional<int> copies;
    };
    /// The expectation for this dialog, or nothing (after failing the test) when none fits.
    std::optional<Expected> take(const Shown &shown);

    std::deque<Expected> m_expected;
    std::vector<Shown> m_shown;
};

} // namespace ui::test
