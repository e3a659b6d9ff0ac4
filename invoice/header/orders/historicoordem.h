#pragma once

// The order-item history form lives above the header (invoice/subforms): it registers its factory
// here and the header creates it for one showing, opens its list and releases it.

#include <platform/db/error.h>

#include <QVariant>

#include <functional>
#include <memory>

namespace header {

class HeaderContext;

/// What the header reaches of the history form.
class HistoricoOrdemServices
{
public:
    virtual ~HistoricoOrdemServices() = default;
    /// Opens `Q_Notas`: the documents that delivered the order item.
    virtual void abre(const QVariant &ano, const QVariant &numero, const QVariant &material) = 0;
    /// Shown modally.
    virtual void mostra() = 0;
};

/// Creates the form with no owner; the header deletes it after the showing.
using HistoricoOrdemFactory = std::function<HistoricoOrdemServices *(HeaderContext &)>;

namespace detail {
inline HistoricoOrdemFactory &historicoOrdemFactorySlot()
{
    static HistoricoOrdemFactory factory;
    return factory;
}
} // namespace detail

inline void registerHistoricoOrdemFactory(HistoricoOrdemFactory factory)
{
    detail::historicoOrdemFactorySlot() = std::move(factory);
}

/// @throw db::UsageError when nobody registered the form.
inline std::unique_ptr<HistoricoOrdemServices> createHistoricoOrdem(HeaderContext &header)
{
    const HistoricoOrdemFactory &factory = detail::historicoOrdemFactorySlot();
    HistoricoOrdemServices *form = factory ? factory(header) : nullptr;
    if (!form)
        throw db::UsageError(QStringLiteral("Histórico da ordem de compra não registrado."));
    return std::unique_ptr<HistoricoOrdemServices>(form);
}

} // namespace header
