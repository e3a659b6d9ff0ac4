#pragma once

// The browse's master dataset `Q_Nota_Entrada` with `Upd_Nota_Entrada` and `DS_Nota_Entrada`, the
// company list `Q_Empresa` and the parameter queries, with the dataset's events: the named
// blocks before opening, the formats after, the defaults of a new row, the after-post marks and
// the deletion guard. The header editor is reached only through the hooks.

#include "notaentradasql.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <functional>

namespace db {
class DataSource;
class Query;
class UpdateSql;
} // namespace db

namespace browse {

/// What the dataset asks of the header editor (unset hooks do nothing).
struct HeaderEditorHooks
{
    /// After the first save: the category (`DBEdit28`, `b_categoria`) cannot change.
    std::function<void()> lockCategory;
    /// After the first save: the company (`DBEdit5`, `b_empresa`) cannot change.
    std::function<void()> lockCompany;
    /// `HabilitaFornecedorOuCliente` with 0 (supplier) or 1 (customer).
    std::function<void(int)> bindParties;
    /// `imgChaveValidaSefaz` shown for an imported row.
    std::function<void(bool)> showImportedKey;
    /// The master save validation of the row about to be posted; aborts on a refusal.
    std::function<void(db::Query &)> beforePost;
};

/// The situation flags of the list, "S" or "N" each.
struct SituationFlags
{
    bool aberta = true;
    bool divergente = true;
    bool advertencia = true;
    bool cancelada = false;
    bool denegada = false;
    bool agAnalise = true;
    bool analisado = true;
    bool fechada = false;

    static SituationFlags all();
};

class NotaEntradaDataSet : public QObject
{
    Q_OBJECT
public:
    /// The components are created as children of owner with their fixed names.
    NotaEntradaDataSet(Generation generation, QObject *owner);

    Generation generation() const { return m_generation; }
    db::Query &notaEntrada() const { return *m_notaEntrada; }
    db::UpdateSql &updNotaEntrada() const { return *m_updNotaEntrada; }
    db::DataSource &dsNotaEntrada() const { return *m_dsNotaEntrada; }
    db::Query &empresa() const { return *m_empresa; }
    db::DataSource &dsEmpresa() const { return *m_dsEmpresa; }
    db::Query &notaEntradaParametro() const { return *m_notaEntradaParametro; }
    db::Query &configNorva() const { return *m_configNorva; }

    HeaderEditorHooks hooks;
    /// Classic only: whether the entry-date range applies (`CheckBox6`); unset = always.
    std::function<bool()> dateRangeEnabled;

    /// The company of the company list's current row (0 = "<Todas>"; 0 when the list is closed or
    /// empty).
    double selectedCompany() const;
    /// The selected company, or the session's current company for "<Todas>".
    double companyOrCurrent() const;

    /// The list's parameters: company, flags, dates (date parts), key 0 and, in the unified
    /// browse, the date switch off and no single document.
    void setListParameters(double company, const SituationFlags &flags, const QDate &dataInicial,
                           const QDate &dataFinal);
    void setSituationFlags(const SituationFlags &flags);
    /// Unified: the date range off (1) or on (0) whatever the key.
    void setEliminarFiltroData(bool eliminar);

    /// `utiliza_console_divergencia` of the company chosen first in the company list (creation);
    /// both queries are closed again.
    bool readDivergenceConsoleAtCreation();

    /// `CALCULO_FATURAMENTO` of the configuration, re-read.
    QString readCalculoFaturamento();

private:
    void beforeOpen(db::Query &q);
    void afterOpen(db::Query &q);
    void afterScroll(db::Query &q);
    void afterInsert(db::Query &q);
    void beforePost(db::Query &q);
    void afterPost(db::Query &q);
    void beforeDelete(db::Query &q);
    void openParametro(double company);

    Generation m_generation;
    db::Query *m_notaEntrada = nullptr;
    db::UpdateSql *m_updNotaEntrada = nullptr;
    db::DataSource *m_dsNotaEntrada = nullptr;
    db::Query *m_empresa = nullptr;
    db::DataSource *m_dsEmpresa = nullptr;
    db::Query *m_notaEntradaParametro = nullptr;
    db::Query *m_configNorva = nullptr;
};

} // namespace browse
