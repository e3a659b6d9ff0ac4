/*
 * Turns a refusal into a message box or a shell::Error, with the sink's prefix before the text in
 * both. The mode is worked out at each call, and a shared count of open headless scopes overrides
 * the sink's own, so even a sink built before the scope raises inside it.
 */
#include "errorsink.h"

#include <platform/db/error.h>
#include <platform/ui/refusal.h>
#include <shell/error.h>

namespace xmlimport {

namespace {
int &escopos()
{
    // A count, not a flag: closing an inner scope leaves the outer one in force.
    static int n = 0;
    return n;
}
} // namespace

ErrorSink::ErrorSink(ModoRecusa modo, QString prefixo) : m_modo(modo), m_prefixo(std::move(prefixo))
{}

ModoRecusa ErrorSink::modo() const
{
    return semUsuario() ? ModoRecusa::Levanta : m_modo;
}

void ErrorSink::recusa(const QString &texto, ui::MessageKind tipo, const QString &titulo) const
{
    if (modo() == ModoRecusa::Levanta)
        levanta(texto);
    ui::refuse(tipo, m_prefixo + texto, titulo);
}

bool ErrorSink::avisa(const QString &texto, ui::MessageKind tipo, const QString &titulo) const
{
    if (modo() == ModoRecusa::Levanta)
        levanta(texto);
    ui::dialogs().message(tipo, m_prefixo + texto, ui::Buttons::Ok, titulo);
    return false;
}

void ErrorSink::levanta(const QString &texto) const
{
    throw shell::Error(m_prefixo + texto);
}

HeadlessSinkScope::HeadlessSinkScope()
{
    ++escopos();
}

HeadlessSinkScope::~HeadlessSinkScope()
{
    --escopos();
}

bool semUsuario()
{
    return escopos() > 0;
}

} // namespace xmlimport
