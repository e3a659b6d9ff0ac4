#pragma once

// What the title editor's cost distribution and its line editor share: the texts of
// payables::custosql opened with their values bound, and the refusal of a check.

#include <platform/ui/dialogs.h>

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <utility>

class QWidget;
namespace db {
class Query;
}

namespace payables::custo {

using Binds = std::initializer_list<std::pair<const char *, QVariant>>;

/// The text opened with its values bound (by name), on the shared connection.
std::unique_ptr<db::Query> abre(const char *sql, Binds binds);
/// The first column of the first row; Null without a row.
QVariant primeiro(const char *sql, Binds binds);
/// The first column as a whole number (0 without a row or for Null).
int numero(const char *sql, Binds binds);
/// The message, then the silent abort (db::Abort).
[[noreturn]] void recusa(ui::MessageKind kind, const QString &texto);
/// Gives the focus back to the control once the event loop runs (inside an exit the focus is
/// still on its way out).
void devolveFoco(QWidget *controle);
/// Two codes as a row holds them: both empty, or the same number.
bool mesmoCodigo(const QVariant &a, const QVariant &b);

} // namespace payables::custo
