#pragma once

// The justification dialog of a discharge lives above the header (invoice/subforms): it registers
// its factory here and the header creates it per use, shows it modally and releases it.

#include <platform/db/error.h>
#include <platform/ui/form.h>

#include <QString>

#include <functional>

namespace header {

/// What the discharge reaches of the justification dialog.
class JustificativaServices
{
public:
    virtual ~JustificativaServices() = default;
    virtual ui::Form *form() = 0;
    /// The typed justification, read after OK.
    virtual QString justificativa() const = 0;
};

/// Creates the dialog owned by the application into its global instance.
using JustificativaFactory = std::function<JustificativaServices *()>;

namespace detail {
inline JustificativaFactory &justificativaFactorySlot()
{
    static JustificativaFactory factory;
    return factory;
}
} // namespace detail

inline void registerJustificativaFactory(JustificativaFactory factory)
{
    detail::justificativaFactorySlot() = std::move(factory);
}

/// @throw db::UsageError when nobody registered the dialog.
inline JustificativaServices *createJustificativa()
{
    const JustificativaFactory &factory = detail::justificativaFactorySlot();
    JustificativaServices *dialog = factory ? factory() : nullptr;
    if (!dialog)
        throw db::UsageError(QStringLiteral("Diálogo de justificativa não registrado."));
    return dialog;
}

} // namespace header
