#pragma once

// The chart of accounts the configuration chooses (`CONFIG_NORVA.plano_contas_unificado`), read
// once per show. Its readers test the value in three ways that disagree for a value other than 0
// and 1; each names its own test, so that none is rewritten as another.

#include <QVariantMap>

namespace header {

class PlanoContas
{
public:
    constexpr explicit PlanoContas(int valor = 0) : m_valor(valor) {}

    /// The configuration's value now (0 when it has no row or no value).
    static PlanoContas configurado();
    /// The value of a configuration row already read (its columns named in lower case).
    static PlanoContas daConfiguracao(const QVariantMap &linha);

    constexpr int valor() const { return m_valor; }
    /// The headers' test: 1 is the unified chart, any other value commitments.
    constexpr bool cabecalhoUnificado() const { return m_valor == 1; }
    /// The line editor's account rule, labels and cost-object restriction: exactly 1.
    constexpr bool regraDaConta() const { return m_valor == 1; }
    /// The line editor's statements and commitment message take their unified form: not 0.
    constexpr bool formaUnificada() const { return m_valor != 0; }
    /// The line editor derives the account from the commitment and cost object: exactly 0.
    constexpr bool derivaConta() const { return m_valor == 0; }

private:
    int m_valor;
};

} // namespace header
