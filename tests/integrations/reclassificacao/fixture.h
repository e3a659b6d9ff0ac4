#pragma once

// Documents of every kind the reclassification webhook posts, in the binary's database: a
// production table of reclassification (10), an incoming invoice with its product reception (30),
// a billed load list (70) and a deboning (80); with their near misses (20, 40, 50).

#include <QString>

namespace reclassificacaotest {

/// Empties the tables the fixture fills and writes its rows again.
void loadDocuments();

/// The console's API "QuintaraWebhooks" at url (NULL when empty) with the Basic credentials
/// kUsuario/kSenha, and its resource "Reclassificacao" at the service path "reclassificacao".
void configureWebhook(const QString &url);

inline constexpr const char *kUsuario = "usuario-do-webhook";
inline constexpr const char *kSenha = "senha-secreta-do-webhook";

} // namespace reclassificacaotest
