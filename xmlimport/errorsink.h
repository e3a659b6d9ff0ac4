#pragma once

// Where the refusals of the mapping forms go: shown to the user (a message box, then the silent
// abort), or raised as errors for whoever drives the form without a user. The form's policy
// picks the mode; a headless scope (the Multi-CTe batch) makes every form raise.

#include <platform/ui/dialogs.h>

#include <QString>

namespace xmlimport {

enum class ModoRecusa {
    /// A message box, then the silent abort (db::Abort).
    Mostra,
    /// shell::Error with the text.
    Levanta,
};

class ErrorSink
{
public:
    explicit ErrorSink(ModoRecusa modo, QString prefixo = {});

    /// The mode in force: Levanta inside a headless scope, whatever the form's policy.
    ModoRecusa modo() const;

    /// Refuses and ends the action (prefix + texto). titulo: the box's caption (empty: the
    /// kind's).
    [[noreturn]] void recusa(const QString &texto, ui::MessageKind tipo = ui::MessageKind::Warning,
                             const QString &titulo = {}) const;
    /// A refusal the caller goes on after: shown, the box and false; raised, the error.
    bool avisa(const QString &texto, ui::MessageKind tipo = ui::MessageKind::Warning,
               const QString &titulo = {}) const;
    /// Raised in every mode (the refusals the form always raises).
    [[noreturn]] void levanta(const QString &texto) const;

private:
    ModoRecusa m_modo;
    QString m_prefixo;
};

/// For its lifetime every mapping form's refusal is raised. Scopes nest.
class HeadlessSinkScope
{
public:
    HeadlessSinkScope();
    ~HeadlessSinkScope();
    HeadlessSinkScope(const HeadlessSinkScope &) = delete;
    HeadlessSinkScope &operator=(const HeadlessSinkScope &) = delete;
};

/// True inside a headless scope.
bool semUsuario();

} // namespace xmlimport
