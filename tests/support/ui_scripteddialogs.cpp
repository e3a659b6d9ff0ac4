/*
 * Answers the dialogs a screen opens from a queue the test filled beforehand. The expect functions
 * append to the queue, and each dialog function packs its arguments into a Shown and hands it to
 * take(), which records it and compares it with the front of the queue. A match is removed and its
 * answer goes back to the screen. A mismatch fails the test but lets the screen go on with a
 * harmless answer, and the expectation stays queued for verifyAllShown() to report.
 */
#include "ui_scripteddialogs.h"

#include <gtest/gtest.h>

namespace ui::test {

namespace {

const char *typeName(ScriptedDialogs::Type type)
{
    switch (type) {
    case ScriptedDialogs::Type::Message:
        return "Message";
    case ScriptedDialogs::Type::Input:
        return "Input";
    case ScriptedDialogs::Type::OpenFile:
        return "OpenFile";
    case ScriptedDialogs::Type::SaveFile:
        return "SaveFile";
    case ScriptedDialogs::Type::Folder:
        return "Folder";
    case ScriptedDialogs::Type::Print:
        return "Print";
    }
    // Reached only by a value outside the enum; with no default label, compilers can warn about an
    // enumerator without a case.
    return "?";
}

const char *kindName(ui::MessageKind kind)
{
    switch (kind) {
    case ui::MessageKind::Information:
        return "Information";
    case ui::MessageKind::Warning:
        return "Warning";
    case ui::MessageKind::Error:
        return "Error";
    case ui::MessageKind::Confirmation:
        return "Confirmation";
    case ui::MessageKind::Plain:
        return "Plain";
    }
    return "?";
}

std::string quoted(const QString &text)
{
    return "\"" + text.toStdString() + "\"";
}

// A message box is named by its kind and the other dialogs by their type, as in "Error: text" or
// "Input: prompt".
QString describe(const ScriptedDialogs::Shown &s)
{
    const QString head = s.type == ScriptedDialogs::Type::Message ? QLatin1String(kindName(s.kind))
                                                                  : QLatin1String(typeName(s.type));
    return head + QStringLiteral(": ") + s.text;
}

// The answer must be a button the box has: a YesNo box has no Cancel, so it gets No, and a box
// with only Ok gets Ok.
ui::ModalResult harmlessAnswer(ui::Buttons buttons)
{
    switch (buttons) {
    case ui::Buttons::Ok:
        return ui::ModalResult::Ok;
    case ui::Buttons::YesNo:
        return ui::ModalResult::No;
    case ui::Buttons::OkCancel:
    case ui::Buttons::YesNoCancel:
        break;
    }
    return ui::ModalResult::Cancel;
}

} // namespace

ScriptedDialogs &ScriptedDialogs::expectMessage(ui::MessageKind kind, ui::ModalResult answer,
                                                const QString &text, std::source_location where)
{
    // The values follow the field order of Expected: type, kind, answer, message, pattern, where,
    // text, copies. A field inserted there shifts every one of these lists.
    m_expected.push_back({Type::Message, kind, answer, text, {}, where, {}, {}});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expectMessageMatching(ui::MessageKind kind,
                                                        ui::ModalResult answer,
                                                        const QString &pattern,
                                                        std::source_location where)
{
    // Anchoring makes the pattern cover the whole text: "Documento: \d+" does not match
    // "Documento: 998 x".
    const QRegularExpression whole(QRegularExpression::anchoredPattern(pattern));
    // An invalid pattern matches nothing, so it is reported here with the place of the
    // expectation, not only later as a dialog that differs.
    EXPECT_TRUE(whole.isValid()) << "pattern " << pattern.toStdString() << " at "
                                 << where.file_name() << ":" << where.line();
    m_expected.push_back({Type::Message, kind, answer, pattern, whole, where, {}, {}});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expectInput(std::optional<QString> answer)
{
    m_expected.push_back({Type::Input, {}, {}, {}, {}, {}, std::move(answer), {}});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expectOpenFile(const QString &path)
{
    m_expected.push_back({Type::OpenFile, {}, {}, {}, {}, {}, path, {}});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expectSaveFile(const QString &path)
{
    m_expected.push_back({Type::SaveFile, {}, {}, {}, {}, {}, path, {}});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expectFolder(const QString &path)
{
    m_expected.push_back({Type::Folder, {}, {}, {}, {}, {}, path, {}});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::expectPrint(std::optional<int> copies)
{
    m_expected.push_back({Type::Print, {}, {}, {}, {}, {}, {}, copies});
    return *this;
}

QStringList ScriptedDialogs::texts() const
{
    QStringList list;
    for (const Shown &s : m_shown)
        list << describe(s);
    return list;
}

namespace {

// Describes an expectation for a failure text. A location whose line is 0 counts as not given and
// is left out; only the two message expectations receive one from their caller.
std::string expectation(ScriptedDialogs::Type type, ui::MessageKind kind, const QString &message,
                        bool pattern, const std::source_location &where)
{
    std::string s = type == ScriptedDialogs::Type::Message ? kindName(kind) : typeName(type);
    if (type == ScriptedDialogs::Type::Message)
        s += (pattern ? " matching " : " ") + quoted(message);
    if (where.line())
        s += std::string(" (expected at ") + where.file_name() + ":" +
             std::to_string(where.line()) + ")";
    return s;
}

} // namespace

void ScriptedDialogs::verifyAllShown()
{
    for (const Expected &e : m_expected)
        ADD_FAILURE() << "expected dialog did not appear: "
                      << expectation(e.type, e.kind, e.message, e.pattern.has_value(), e.where);
    // Tests call this after each case and TearDown calls it again, so without the clear one
    // leftover would be reported twice.
    m_expected.clear();
}

std::optional<ScriptedDialogs::Expected> ScriptedDialogs::take(const Shown &shown)
{
    // Recorded before any check, so shown() and texts() include the dialogs that failed the test.
    m_shown.push_back(shown);
    if (m_expected.empty()) {
        ADD_FAILURE() << "unexpected dialog: " << describe(shown).toStdString();
        return std::nullopt;
    }
    // A copy, because pop_front() destroys the element before it is returned.
    Expected e = m_expected.front();
    const bool sameText =
        e.pattern ? e.pattern->match(shown.text).hasMatch() : shown.text == e.message;
    // Kind and text count for message boxes only; for the other dialogs the type alone decides,
    // and a different prompt or title passes.
    const bool fits =
        e.type == shown.type && (shown.type != Type::Message || (e.kind == shown.kind && sameText));
    if (!fits) {
        ADD_FAILURE() << "dialog differs from the expected one: "
                      << (shown.type == Type::Message ? kindName(shown.kind) : typeName(shown.type))
                      << " " << quoted(shown.text) << "\n  expected "
                      << expectation(e.type, e.kind, e.message, e.pattern.has_value(), e.where);
        // The expectation is not removed. With A and B queued and B shown, this fails, and
        // verifyAllShown() later reports both A and B.
        return std::nullopt;
    }
    m_expected.pop_front();
    return e;
}

ui::ModalResult ScriptedDialogs::message(ui::MessageKind kind, const QString &text,
                                         ui::Buttons buttons, const QString &title)
{
    // The title is recorded for tests to inspect but take() does not compare it.
    const auto e = take({Type::Message, kind, buttons, title, text});
    return e ? e->answer : harmlessAnswer(buttons);
}

std::optional<QString> ScriptedDialogs::input(const QString &title, const QString &prompt,
                                              const QString &defaultText)
{
    Q_UNUSED(defaultText)
    const auto e =
        take({Type::Input, ui::MessageKind::Plain, ui::Buttons::OkCancel, title, prompt});
    // An expected Cancel and a failed match both come back as nothing; the recorded failure tells
    // them apart.
    return e ? e->text : std::nullopt;
}

// A picker has no message of its own, so its title is recorded as the text too.
QString ScriptedDialogs::openFileName(const QString &title, const QString &filter,
                                      const QString &initialPath)
{
    Q_UNUSED(filter)
    Q_UNUSED(initialPath)
    const auto e =
        take({Type::OpenFile, ui::MessageKind::Plain, ui::Buttons::OkCancel, title, title});
    return e ? e->text.value_or(QString()) : QString();
}

QString ScriptedDialogs::saveFileName(const QString &title, const QString &filter,
                                      const QString &initialPath)
{
    Q_UNUSED(filter)
    Q_UNUSED(initialPath)
    const auto e =
        take({Type::SaveFile, ui::MessageKind::Plain, ui::Buttons::OkCancel, title, title});
    return e ? e->text.value_or(QString()) : QString();
}

QString ScriptedDialogs::folderName(const QString &title, const QString &initialPath)
{
    Q_UNUSED(initialPath)
    const auto e =
        take({Type::Folder, ui::MessageKind::Plain, ui::Buttons::OkCancel, title, title});
    return e ? e->text.value_or(QString()) : QString();
}

std::optional<int> ScriptedDialogs::print(int copies)
{
    // The proposed number of copies is kept as the text, so print(2) is listed as "Print: 2".
    const auto e = take(
        {Type::Print, ui::MessageKind::Plain, ui::Buttons::OkCancel, {}, QString::number(copies)});
    return e ? e->copies : std::nullopt;
}

} // namespace ui::test
