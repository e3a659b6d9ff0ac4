#pragma once

// The payables host form as the header editors reach it. The form lives in payables/, above this
// folder: it registers its factory here (payables::registerTituloPagar, called by the module and
// by tests) and a header creates one host per payables action through createTituloPagar, works
// through its title query and its title editor, and releases it when the action ends.

#include <platform/db/error.h>

#include <QString>

#include <functional>

class QWidget;
class TF_DetailGrid2;
class TF_EntryGrid2;
namespace db {
class Query;
}
namespace ui {
class DBRadioGroup;
class SpeedButton;
} // namespace ui

namespace header {

/// The title editor of a host (`F_Titulo_Pagar_Detalhe`).
class TituloPagarDetalheServices
{
public:
    virtual ~TituloPagarDetalheServices() = default;
    /// The record editor (B_Novo, Novo1, ShowModal, ExcluiRegistro ...).
    virtual TF_DetailGrid2 *editor() = 0;

    /// True: the editor edits; false: it only shows the title.
    bool AtivaOuDesativa = false;
    /// Set by an invoice header that opens the title of a closed invoice; locks the editor.
    bool v_nota_entrada_fechado = false;
    /// Set by a No to the save question at close; the invoice headers read it.
    bool nao_gravou = false;
    ui::DBRadioGroup *RG_Origem = nullptr;
};

/// The host form `F_Titulo_Pagar` (never shown).
class TituloPagarHost
{
public:
    virtual ~TituloPagarHost() = default;
    /// The form itself, a browse (SQL_INICIAL_Filtro ...); the header releases it when its action
    /// ends.
    virtual TF_EntryGrid2 *form() = 0;
    /// The title query (cached updates; parameters chave, empresa, Usuario, aberto, liquidado,
    /// vencido) and the company list, which the header opens first.
    virtual db::Query *tituloPagar() = 0;
    virtual db::Query *empresas() = 0;
    virtual TituloPagarDetalheServices *detalhe() = 0;
    /// The change command, clicked as the user would.
    virtual ui::SpeedButton *botaoAltera() = 0;
    /// For a caller that posts and applies the title itself: runs, in the caller's unit of work,
    /// what the post left due (the title's cost distribution), right after ApplyUpdates and
    /// before the commit. Nothing when nothing is due.
    virtual void aposAplicar() = 0;

    /// True while a header adds a title.
    bool titulo = false;
    /// Set by the header before it removes a title; read by nothing.
    QString v_origem;
    /// The title query's SQL as designed.
    QString sql_titulo_pagar;
};

/// Creates a host with owner into the global `F_Titulo_Pagar` and returns it.
using TituloPagarFactory = std::function<TituloPagarHost *(QWidget *owner)>;

// Kept in this header so that the header's library needs no source of ours.

namespace detail {
inline TituloPagarFactory &tituloPagarFactory()
{
    static TituloPagarFactory factory;
    return factory;
}
} // namespace detail

/// Installs (or replaces) the factory of the host.
inline void registerTituloPagarFactory(TituloPagarFactory factory)
{
    detail::tituloPagarFactory() = std::move(factory);
}

/// A new host from the registered factory. @throw db::UsageError when none is registered.
inline TituloPagarHost *createTituloPagar(QWidget *owner)
{
    if (!detail::tituloPagarFactory())
        throw db::UsageError(QStringLiteral("Título a pagar sem fábrica registrada"));
    return detail::tituloPagarFactory()(owner);
}

} // namespace header
