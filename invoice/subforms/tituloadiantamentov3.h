#pragma once

// The advance picker of the current-layout mapping form: which of the supplier's open advances
// enter the document's payables. The picker registers its factory here; the mapping form's loader
// creates it per use, shows it modally and releases it.

#include <functional>
#include <memory>

class QWidget;

namespace db {
class DataSource;
class Query;
} // namespace db
namespace ui {
class Form;
}

namespace subforms {

/// What the picker works on, all of the mapping form.
struct AdiantamentosDaNota
{
    /// `Q_Titulo_Adiantamento` (the picker re-opens it) and its source `DS_Titulo_Adiantamento`.
    db::Query *titulos = nullptr;
    db::DataSource *fonte = nullptr;
    /// The payables table `RxMTitulos` the chosen advances go into.
    db::Query *RxMTitulos = nullptr;
    /// The document total.
    double valorTotalNota = 0;
};

using TituloAdiantamentoV3Factory =
    std::function<std::unique_ptr<ui::Form>(QWidget *owner, const AdiantamentosDaNota &)>;

namespace detail {
inline TituloAdiantamentoV3Factory &tituloAdiantamentoV3Slot()
{
    static TituloAdiantamentoV3Factory factory;
    return factory;
}
} // namespace detail

inline void registerTituloAdiantamentoV3Factory(TituloAdiantamentoV3Factory factory)
{
    detail::tituloAdiantamentoV3Slot() = std::move(factory);
}

/// The picker over advances; none when no picker is registered.
inline std::unique_ptr<ui::Form> createTituloAdiantamentoV3(QWidget *owner,
                                                            const AdiantamentosDaNota &advances)
{
    const TituloAdiantamentoV3Factory &factory = detail::tituloAdiantamentoV3Slot();
    return factory ? factory(owner, advances) : nullptr;
}

} // namespace subforms
