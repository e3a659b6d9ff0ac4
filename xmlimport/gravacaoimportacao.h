#pragma once

// The import save of the current-layout mapping form: one attempt writes the invoice, its merged
// items, cost objects, order links, payables and learned mappings in one unit. The steps below
// share what an attempt knows (Gravacao); where the saves of the other layouts and generations
// differ is a policy (PoliticaGravacao), not a copy of the core.

#include <QDate>
#include <QString>
#include <QVariant>

#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace db {
class Batch;
class Database;
class Query;
} // namespace db

namespace xmlimport {

class DeParaForm;
struct LeiturasItens;

/// Where the import saves differ. The unified save is the only one built; the classic V3 save
/// and the saves of the older layouts take their own values.
struct PoliticaGravacao
{
    /// Rows of one material merge only with the same remittance note.
    bool notaRemessaNaChave = true;
    /// The document's XML is stored inside the import's unit, whatever its size.
    bool xmlNaUnidade = true;
    /// After the commit the browse re-opens on the new invoice and the header's close runs.
    bool fechaNoCabecalho = true;

    static const PoliticaGravacao &unificada();
};

/// What the unit reads before it writes, asked in one round trip by the first step that needs it:
/// the invoice the company already entered with the access key (under the key's lock), the
/// entity's supplier (a purchase) or customer (a return) and whether the entity is active, the
/// freight's cities and the document model. Nothing the save writes changes them.
struct LeiturasIniciais
{
    /// `NOTA_ENTRADA`, `DATA_ENTRADA` of that invoice; nothing when none (or no key).
    std::optional<QVariantMap> chaveCadastrada;
    /// The first supplier or customer of the entity by code; null when none.
    QVariant parteDaEntidade;
    /// The entity's `ATIVA` as stored; null when none.
    QVariant entidadeAtiva;
    /// The cities of the freight's IBGE codes; null for an empty or unknown code.
    QVariant origemFrete, destinoFrete;
    /// The first row of `gravacaosql::ModeloDocumento` for the document's kind.
    std::optional<QVariantMap> modelo;
};

/// What the payables step reads: the user's local company for the invoice's company, the stored
/// `ATIVA` of each supplier of the grid (in first-seen order) and the keys of the titles it
/// creates.
struct LeiturasTitulos
{
    QVariant empresaLocal;
    QVariantList fornecedores, ativas;
    QVariantList chaves;
};

/// What the steps of one save attempt share. The core fills it from the form before the
/// transaction; the merge sets `ultimoAlmoxarifado`.
struct Gravacao
{
    Gravacao(DeParaForm &form, db::Database &database, const PoliticaGravacao &politica)
        : form(form), database(database), politica(politica)
    {}

    DeParaForm &form;
    db::Database &database;
    const PoliticaGravacao &politica;

    /// The new invoice's key (`SEQUENCIAL_NOTA_ENTRADA`); null until the header row is written.
    QVariant nota;
    double codigoEmpresa = 0;
    /// `NumeroNota`: the document number as read from the XML.
    QString numeroNota;
    /// `nNF`: put in front of the save's messages (empty: they begin with " - ").
    QString nNF;
    QDate dataEntrada;
    /// "NFe" or "CTe" (`TipoDocumentoImportacao`).
    QString tipoDocumento;
    /// `FSeqCategoriaEntrada`.
    QVariant categoria;
    /// The category's `DEVOLUCAO` and `NOTA_COMPLEMENTO` are 1.
    bool devolucao = false;
    bool complemento = false;
    /// `vImpostoEntradaAutomatico`.
    bool impostoAutomatico = false;
    /// `vRealizaApontamentoRetornoNotaRemessa` is 1.
    bool apontaNotaRemessa = false;
    /// `VALOR_TOTAL` of the header row (the ICMS and IPI base of a CT-e item).
    double valorTotalNota = 0;
    /// `nValotTotalNF`: the document total as a number.
    double nValotTotalNF = 0;
    /// `codFornec`: the invoice's supplier.
    double codigoFornecedor = 0;
    /// The Multi-CTe batch drives the form (`ImportacaoMultiCTe`).
    bool semUsuario = false;

    /// Set by the merge: the warehouse of the last row that set a merged item's warehouse (the
    /// default warehouse of the cost-object rows).
    double ultimoAlmoxarifado = 0;
    /// Set by the item rows: some item credits IPI, ICMS, ICMS ST, PIS or COFINS.
    bool geraCustoMedio = false;
    /// Read once, by the first step that needs them.
    std::optional<LeiturasIniciais> leituras;
    std::optional<LeiturasTitulos> leiturasTitulos;
    /// The merged items' reads, when a step before the item rows asked them (pedeLeiturasItens).
    std::shared_ptr<LeiturasItens> leiturasItens;
    /// When set, the header row's statements are added to it instead of sent: aprendeEAgrupa
    /// sends them with its own, then calls `cabecalhoGravado`, which keeps their answers.
    db::Batch *loteDoCabecalho = nullptr;
    std::function<void()> cabecalhoGravado;
};

/// An entity's stored `ATIVA` as the system reads it: 0 for none, else its number.
/// @throw shell::ConversionError for a text that is no integer
int entidadeAtiva(const QVariant &ativa);

/// The number rule of the document's value texts: empty gives 0; otherwise every "." becomes ","
/// and the text is read with the decimal comma. A text that is no number gives 0.
double valorDoDocumento(const QString &texto);
/// A grid's display text of a value ("1.234,56"): the "." removed, read with the decimal comma; 0
/// when it is no number.
double valorExibido(const QString &texto);

/// The row being edited or inserted in tabela, posted.
void postaEmEdicao(db::Query &tabela);

/// The ICMS situation codes as they are kept and looked up: three characters, zero-padded on the
/// left ("40" as "040"); a longer one as it is. (IPI codes: codigoIpi.)
inline QString tresCaracteres(const QString &codigo)
{
    return codigo.rightJustified(3, QLatin1Char('0'));
}

/// Whether a mapping row's `AgruparMaterial` text is ticked ("True", as its check box writes it).
inline bool agrupaQuantidade(const QString &agruparMaterial)
{
    return agruparMaterial.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// ---- Merge and item rows (itensimportacao.cpp) ----

/// The mapping rows ordered by "ProdutoPara; AgruparMaterial" and merged into
/// `RxMemoryDataAux` (emptied first), one row per item. Sets `ultimoAlmoxarifado`.
/// @throw shell::Error (the quantity check), db::Error
void agrupaItens(Gravacao &g);
/// One `NORVA_MAT.ITEM_ENTRADA` row per merged item, in the order they were merged;
/// for a CT-e `gravaParametrosCte` after each. The warehouse check's refusal is db::Abort (shown)
/// or shell::Error (raised). An NF-e's rows, one statement, are added to depois when given (the
/// caller runs it), else sent. @throw db::Abort, shell::Error, db::Error
void gravaItens(Gravacao &g, db::Batch *depois = nullptr);
/// The item rows' reads (the stock rows of each warehouse and material, the keys, the units, the
/// situations) of the merged items added to lote; the function returned, called once lote ran,
/// keeps them in `Gravacao::leiturasItens` for gravaItens, which otherwise asks them itself.
std::function<void()> pedeLeiturasItens(Gravacao &g, db::Batch &lote);

// ---- Payables (titulosimportacao.cpp) ----

/// The titles of `RxMTitulos` in due-date order, the advance links, the cost block and
/// the approvals. @throw shell::Error, db::Error
void gravaTitulos(Gravacao &g);
/// The same, its last writes added to depois (the caller runs it) instead of sent. depois may
/// hold writes of the steps before: they are sent before anything of the payables is (with an
/// advance row, whose paid amount is checked, depois is then made anew) and before a refusal.
void gravaTitulosEm(Gravacao &g, std::optional<db::Batch> &depois);
/// The payables step's reads (the grid posted and put in due-date order) added to lote; the
/// function returned, called once lote ran, keeps them in `Gravacao::leiturasTitulos`.
std::function<void()> pedeLeiturasTitulos(Gravacao &g, db::Batch &lote);

// ---- Learned mappings (aprendizadoimportacao.cpp) ----

/// The supplier's code of each firm material (`MATERIAL_FORNECEDOR`). @throw db::Error
void aprendeCodigosFornecedor(Gravacao &g);
/// Unit factors and the four category mappings, one pass over the grid.
/// @throw shell::Error (a unit without conversion), db::Error
void aprendeConversoesEMapeamentos(Gravacao &g);
/// The two steps above sent together, with agrupaItens between them: the supplier codes are
/// gathered from the grid in its order before the merge sorts it, the unit factors and mappings
/// after, as the steps one by one gather them; the merged items' reads (pedeLeiturasItens) go with
/// them, and `Gravacao::loteDoCabecalho`'s statements before them (sent first when the supplier
/// codes or the merge stop the save). @throw as the three steps
void aprendeEAgrupa(Gravacao &g);

} // namespace xmlimport
