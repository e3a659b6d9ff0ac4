/*
 * Keeps one editor factory per generation and calls it on request, so the browse needs no
 * knowledge of the concrete editor.
 */
#include "headereditor.h"

#include <stdexcept>

namespace browse {

namespace {

HeaderEditorFactory &factoryOf(Generation generation)
{
    // Function statics exist from the first call on, so registration does not depend on static
    // initialisation order.
    static HeaderEditorFactory classic;
    static HeaderEditorFactory unified;
    return generation == Generation::Classic ? classic : unified;
}

} // namespace

void setHeaderEditorFactory(Generation generation, HeaderEditorFactory factory)
{
    // A second registration replaces the first.
    factoryOf(generation) = std::move(factory);
}

HeaderEditor *createHeaderEditor(Generation generation, QWidget *owner, BrowseContext &browse)
{
    const HeaderEditorFactory &factory = factoryOf(generation);
    if (!factory)
        throw std::logic_error("no header editor registered for the browse");
    return factory(owner, browse);
}

} // namespace browse
