#pragma once

// What the title editor's cost distribution and its line editor share: counts of the texts of
// payables::custosql, the refusal of a check and the focus given back after an exit.

#include "consulta.h"

#include <platform/ui/dialogs.h>
#include <platform/ui/refusal.h>

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <utility>

class QWidget;
namespace db {
class Query;
}

namespace payables {

/// Gives the focus back to the control once the event loop runs (inside an exit the focus is
/// still on its way out).
void devolveFoco(QWidget *controle);

} // namespace payables

namespace payables::custo {

using payables::abre;
using payables::Binds;
using payables::devolveFoco;
using payables::primeiro;

/// The first column as a whole number (0 without a row or for Null).
int numero(const char *sql, Binds binds);
/// Two codes as a row holds them: both empty, or the same number.
bool mesmoCodigo(const QVariant &a, const QVariant &b);

} // namespace payables::custo
