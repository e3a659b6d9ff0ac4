#pragma once

// The automatic entry-tax rules as the item editor's material exit applies them: the result of
// one rule lookup.

#include <QVariantList>

namespace items {

/// One rule lookup's answer: the chosen rule's columns in the rule family's order, or the single
/// element 0 when no rule was found (also after a database error).
using TRetornaRegra = QVariantList;

} // namespace items
