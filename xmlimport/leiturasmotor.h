#pragma once

// The reads of one mapping-engine run. The engine and the material completion it sets off write
// nothing the reads depend on, so while a run is on each distinct statement and values is read
// from the database once; outside a run every read goes to the database.

#include <platform/db/database.h>

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace db {
class Batch;
class Query;
} // namespace db

namespace xmlimport {

/// texts as the text of a PostgreSQL array literal ("{...}"): each element quoted, a null text as
/// NULL.
QString arrayDeTextos(const QStringList &textos);

/// Whether two texts are the same; the same text shared (a statement or a name given again) is
/// known without comparing its characters. (Inline: the rows' handlers ask it per row.)
inline bool mesmoTexto(const QString &a, const QString &b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

/// A statement's text, converted once: the engine's rows read it per row, and the run's cache
/// knows it again by its shared data.
template <const char *const &Sql> const QString &textoSql()
{
    static const QString texto = QString::fromUtf8(Sql);
    return texto;
}

class LeiturasMotor
{
public:
    LeiturasMotor();
    ~LeiturasMotor();
    LeiturasMotor(const LeiturasMotor &) = delete;
    LeiturasMotor &operator=(const LeiturasMotor &) = delete;

    /// The first row of consulta opened with valores (its parameters by name), column name ->
    /// value; nothing when it returns no row. Within a run, the same query with its statement and
    /// values read before gives the row read then, and consulta keeps the state of its last real
    /// open.
    /// @throw db::Error
    std::optional<QVariantMap> primeiraLinha(db::Query &consulta, const db::Binds &valores);

    /// Within a run: the rows consulta would read with each of valores, read by lote in one
    /// statement and kept as consulta's own reads. lote's first column is the position (from 1)
    /// in valores of the values a row answers, the others are consulta's columns; its first row
    /// of a position is consulta's first row, a position without rows reads nothing. Outside a
    /// run nothing is read.
    /// @throw db::Error
    void antecipa(db::Query &consulta, const QList<db::Binds> &valores, db::Query &lote,
                  const db::Binds &valoresLote);

    /// Within a run: consulta's first row for each of valores (distinct, every one with the same
    /// names, numbers and texts), read in one statement that runs consulta's own text once per
    /// values (a lateral join over the values' arrays) and kept as consulta's reads. Values
    /// already read are left out. Outside a run nothing is read.
    /// @throw db::Error
    void antecipa(db::Query &consulta, const QList<db::Binds> &valores);

    /// Within a run: as the antecipa above, lote given by its text (run on consulta's database).
    /// @throw db::Error
    void antecipa(db::Query &consulta, const QList<db::Binds> &valores, const QString &lote,
                  const db::Binds &valoresLote);

    /// Within a run, gathered (Juntas): consulta's own statement with each of valores not read
    /// yet, sent by envia, its first row kept as consulta's read with them; outside Juntas nothing
    /// is read (the rows read them). For a statement that reads few values apart: the same text
    /// and values the rows would send.
    void antecipaCada(db::Query &consulta, const QList<db::Binds> &valores);
    /// As antecipaCada, for the reads a row may not come to ask (the grid's checks of the values
    /// it is to be given): should one of them fail, the others are sent again without them and
    /// the row that asks reads it itself, meeting the failure where it did before.
    void antecipaDispensavel(db::Query &consulta, const QList<db::Binds> &valores);

    /// Within a run: the row kept for consulta with valores (nullptr when it is not read yet).
    /// Reads nothing.
    const std::optional<QVariantMap> *guardada(const db::Query &consulta, const db::Binds &valores);

    /// Read-aheads that wait for no answer of each other, gathered: while one is open (within a
    /// run), antecipa reads nothing but adds its statement to those envia sends together in one
    /// round trip. What is not sent when the outermost closes is dropped (nothing kept of it).
    class Juntas
    {
    public:
        explicit Juntas(LeiturasMotor &leituras);
        ~Juntas();
        Juntas(const Juntas &) = delete;
        Juntas &operator=(const Juntas &) = delete;

    private:
        LeiturasMotor &m_leituras;
    };
    /// Sends the read-aheads gathered (a db::Batch) and keeps each as antecipa keeps it; a read
    /// whose query changed its statement since is dropped. Nothing gathered sends nothing.
    /// @throw db::Error of the first read that failed (nothing of its batch kept)
    void envia();
    /// envia in two halves: the read-aheads sent without waiting (one database's: those of
    /// several are sent and read at once), for the caller to do work that touches no database
    /// while the server answers; the answers read and kept by recebe, or by whichever of this
    /// object's reads comes first (the end of the run drops them).
    /// @throw db::Error when the connection cannot be had
    void despacha();
    /// @throw db::Error of the first read sent by despacha that failed (nothing of it kept)
    void recebe();

    /// The statement antecipa sends for sql (a query's text) and valores (every one with the same
    /// names, numbers and texts): its first column the position (from 1) in valores of the
    /// values a row answers, the others sql's columns, each position's first row the one sql
    /// reads with them. Nothing when the values cannot travel as arrays.
    struct Lote
    {
        QString sql;
        db::Binds valores;
    };
    static std::optional<Lote> lote(const QString &sql, const QList<db::Binds> &valores);

    bool emExecucao() const { return m_profundidade > 0; }
    /// The number of the run under way (each run its own), 0 outside a run: what a caller keeps
    /// of a run's reads is good while it is the same.
    quint64 execucao() const { return m_profundidade > 0 ? m_execucao : 0; }
    /// The statements sent to the database since the outermost run began.
    int leituras() const { return m_leituras; }

    /// One run: the cache lives from the outermost scope's start to its end (nested scopes join
    /// it).
    class Execucao
    {
    public:
        explicit Execucao(LeiturasMotor &leituras);
        ~Execucao();
        Execucao(const Execucao &) = delete;
        Execucao &operator=(const Execucao &) = delete;

    private:
        LeiturasMotor &m_leituras;
    };

private:
    int m_profundidade = 0;
    int m_leituras = 0;
    quint64 m_execucao = 0;
    /// The values a read was opened with, compared by name, type and value (no text is built
    /// from them: the binds are shared, not copied).
    struct Valores
    {
        db::Binds binds;
        size_t hash;
        bool operator==(const Valores &outros) const;
    };
    struct HashValores
    {
        size_t operator()(const Valores &v) const { return v.hash; }
    };
    /// What one query read in the run: its statement and, by values, the row.
    struct Lidas
    {
        QString sql;
        std::unordered_map<Valores, std::optional<QVariantMap>, HashValores> linhas;
        /// The values asked last and their row: rows in order ask for the same ones again.
        std::optional<db::Binds> ultimos;
        size_t hashUltimos = 0;
        std::optional<QVariantMap> ultimaLinha;
    };
    /// A read-ahead gathered: consulta's statement when it was asked, the values it answers and
    /// the statement that reads them.
    struct Pedido
    {
        db::Query *consulta;
        QString sql;
        QList<db::Binds> valores;
        QString lote;
        db::Binds valoresLote;
        /// lote is consulta's own statement: its rows have no position
        bool proprio = false;
        /// a read the rows may not ask: its failure is not the batch's (antecipaDispensavel)
        bool dispensavel = false;
        /// each of valores' hash, when known (made when kept otherwise)
        std::vector<size_t> hashes;
    };
    int m_juntas = 0;
    std::vector<Pedido> m_pedidos;
    /// What despacha sent and recebe reads.
    struct Remessa;
    std::unique_ptr<Remessa> m_remessa;
    /// The pedidos of several databases, one batch after the other.
    void enviaJa(std::vector<Pedido> pedidos);
    /// After pedidos' batch failed: false when all of them are needed; else the needed ones sent
    /// again (their own failure thrown), nothing kept of the others.
    bool reenviaSemDispensaveis(const std::vector<Pedido> &pedidos);
    /// Keeps the rows of lote (its names; the position first unless proprio, where every row is
    /// of the one values) as consulta's reads of valores; celula(row, column) reads a value of
    /// lote's linhasLote rows, only those of the rows kept.
    template <class Celula>
    void guardaLote(db::Query &consulta, const QList<db::Binds> &valores, const QStringList &nomes,
                    int linhasLote, const Celula &celula, bool proprio = false,
                    const std::vector<size_t> &hashes = {});
    /// Keeps what pedido's statement comando of lote read.
    void guardaDoLote(const Pedido &pedido, const db::Batch &lote, int comando);
    /// valores not read yet in the run by consulta, each once, with their hashes.
    QList<db::Binds> naoLidos(const db::Query &consulta, const QList<db::Binds> &valores,
                              std::vector<size_t> &hashes);
    /// consulta's reads in the run, started over when its statement changed.
    Lidas &lidasDe(const db::Query &consulta);
    /// Keeps, for each of valores (of hashes, when given), the row of linhas at its position
    /// (nothing without one).
    void guarda(db::Query &consulta, const QList<db::Binds> &valores,
                std::vector<std::optional<QVariantMap>> &linhas, const std::vector<size_t> &hashes);
    std::unordered_map<const db::Query *, Lidas> m_cache;
};

} // namespace xmlimport
