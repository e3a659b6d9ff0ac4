#pragma once

// The advance-title picker lives above the header (invoice/subforms): it registers its factory
// here and the header creates it for one add, opens its list, shows it only when the list has
// rows and releases it.

#include <platform/db/error.h>

#include <QVariant>

#include <functional>

namespace header {

class HeaderContext;

/// What the header reaches of the picker.
class TituloAdiantamentoServices
{
public:
    virtual ~TituloAdiantamentoServices() = default;
    /// Opens `Q_Titulo_Adiantamento` for the supplier's tax id and the company.
    virtual void abre(const QVariant &cgcFornecedor, const QVariant &codigoEmpresa) = 0;
    virtual bool temTitulos() const = 0;
    /// Shown modally; the titles the user chose are linked to the document before it returns.
    virtual void mostra() = 0;
};

/// Creates the picker owned by the application into its global instance; the header deletes it.
using TituloAdiantamentoFactory = std::function<TituloAdiantamentoServices *(HeaderContext &)>;

namespace detail {
inline TituloAdiantamentoFactory &tituloAdiantamentoFactorySlot()
{
    static TituloAdiantamentoFactory factory;
    return factory;
}
} // namespace detail

inline void registerTituloAdiantamentoFactory(TituloAdiantamentoFactory factory)
{
    detail::tituloAdiantamentoFactorySlot() = std::move(factory);
}

/// @throw db::UsageError when nobody registered the picker.
inline TituloAdiantamentoServices *createTituloAdiantamento(HeaderContext &header)
{
    const TituloAdiantamentoFactory &factory = detail::tituloAdiantamentoFactorySlot();
    TituloAdiantamentoServices *picker = factory ? factory(header) : nullptr;
    if (!picker)
        throw db::UsageError(QStringLiteral("Seleção de títulos de adiantamento não registrada."));
    return picker;
}

} // namespace header
