#pragma once

// The master save validation of a document row: the one gate every stored document header passes,
// from either browse and either header generation. It runs in the row's before-post, inside the
// save's unit: a refusal shows its message and aborts silently, the row stays as typed and the
// unit rolls back (with the table lock and the drawn number).

#include <QSet>
#include <QString>
#include <QVariant>

namespace db {
class Database;
class Query;
} // namespace db

/// What the origin of a complement document is looked up by (fields in the system's order).
struct TRetornoNFOrigem
{
    double codigo_empresa = 0;
    double sequencial_nota_entrada = 0;
    /// The supplier code, or the customer code for a return category.
    double cod_cli_for = 0;
    /// The category's return flag.
    int devolucao = 0;
    double Nota_Entrada = 0;
    QString Serie;
    double Nota_Complemento = 0;
    QString Serie_Complemento;
};

namespace header {

class HeaderContext;

/// The first origin of a chain of complement documents: each step looks up the document whose
/// number and series are the current one's complement reference; the chain ends when none is
/// found or when it comes back to a document already visited. The argument itself when its
/// reference finds nothing.
TRetornoNFOrigem BuscaNFOrigem(db::Database &db, const TRetornoNFOrigem &origem);

/// A document of the key is stored. A document being typed is new until its first save commits,
/// whatever its dataset's state after a failed save put the row back into edit.
bool documentoGravado(db::Database &db, const QVariant &chave);

/// The access-key edit is enabled and the row's model is electronic (`ELETRONICO` = 1).
bool DocumentoEletronico(HeaderContext &header);

/// While one is alive, each message of the master save is shown once per document: a close run
/// without the header on screen (the import's) saves the row several times, each save meeting the
/// same messages. Scopes nest; without one every message is shown.
class MensagensUmaVez
{
public:
    MensagensUmaVez();
    ~MensagensUmaVez();
    MensagensUmaVez(const MensagensUmaVez &) = delete;
    MensagensUmaVez &operator=(const MensagensUmaVez &) = delete;

    /// The message is to be shown: always without a scope, else the first time the scope meets
    /// it for the document.
    static bool mostra(const QVariant &documento, const QString &texto);

private:
    QSet<QString> m_mostradas;
    MensagensUmaVez *m_anterior;
};

/// `Q_Nota_EntradaBeforePost`: checks and completes the row about to be posted. @throw db::Abort
/// after the refusal's message (or a No); shell::ConversionError for a producer series that is no
/// number; db::Error when a statement fails.
void Q_Nota_EntradaBeforePost(HeaderContext &header, db::Query &row);

} // namespace header
