/*
 * Loads the list of entry notes and supplies the rules for editing its rows. A caller binds
 * company, situations and dates with setListParameters and opens the query; the events then pick
 * the SQL blocks, open the parameter queries and format the fields. A new row gets its key and
 * defaults on insert, and posting passes through the header editor's hooks. The company list
 * supplies the company for the parameters and for new rows, with the session's company standing in
 * when none is selected.
 */
#include "notaentradadataset.h"

#include <platform/db/datasource.h>
#include <platform/db/error.h>
#include <platform/db/query.h>
#include <platform/db/updatesql.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/refusal.h>
#include <shell/U_NORVA.h>

namespace browse {

namespace {

QString flag(bool on)
{
    return on ? QStringLiteral("S") : QStringLiteral("N");
}

QDateTime midnight(const QDate &d)
{
    return QDateTime(d, QTime(0, 0));
}

} // namespace

// The values are positional, one for each of the eight flags in declaration order. A ninth flag
// not added here would take its own default instead of true.
SituationFlags SituationFlags::all()
{
    return {true, true, true, true, true, true, true, true};
}

// With an owner, the queries are its children and not this object's, yet the event handlers
// capture this object: the queries must not be opened, scrolled or edited once it is gone. Without
// an owner, this object becomes their parent.
NotaEntradaDataSet::NotaEntradaDataSet(Generation generation, QObject *owner)
    : QObject(owner), m_generation(generation)
{
    setObjectName(QStringLiteral("NotaEntradaDataSet"));
    // The components belong to the form that shows them (found there by name).
    if (!owner)
        owner = this;
    m_notaEntrada = new db::Query(owner);
    m_notaEntrada->setObjectName(QStringLiteral("Q_Nota_Entrada"));
    m_updNotaEntrada = new db::UpdateSql(owner);
    m_updNotaEntrada->setObjectName(QStringLiteral("Upd_Nota_Entrada"));
    m_updNotaEntrada->setInsertSql(notaEntradaInsertSql());
    m_updNotaEntrada->setModifySql(notaEntradaModifySql());
    m_updNotaEntrada->setDeleteSql(notaEntradaDeleteSql());
    m_notaEntrada->setSql(notaEntradaListSql(generation));
    m_notaEntrada->setCachedUpdates(true);
    m_notaEntrada->setUpdateObject(m_updNotaEntrada);
    m_dsNotaEntrada = new db::DataSource(owner);
    m_dsNotaEntrada->setObjectName(QStringLiteral("DS_Nota_Entrada"));
    m_dsNotaEntrada->setDataSet(m_notaEntrada);

    m_empresa = new db::Query(owner);
    m_empresa->setObjectName(QStringLiteral("Q_Empresa"));
    m_empresa->setSql(empresaListSql());
    m_dsEmpresa = new db::DataSource(owner);
    m_dsEmpresa->setObjectName(QStringLiteral("DSEmpresa"));
    m_dsEmpresa->setDataSet(m_empresa);

    m_notaEntradaParametro = new db::Query(owner);
    m_notaEntradaParametro->setObjectName(QStringLiteral("Q_NotaEntradaParametro"));
    // Only the unified text selects UTILIZA_CONSOLE_DIVERGENCIA, which is why
    // readDivergenceConsoleAtCreation looks the field up with findField and takes its absence as
    // false.
    m_notaEntradaParametro->setSql(
        generation == Generation::Unified
            ? QStringLiteral(
                  "SELECT /*PRG #1753*/ MASCARA_NUMERO_DOCUMENTO, PERMITE_VARIAS_ORDENS_COMPRA, "
                  "UTILIZA_CONSOLE_DIVERGENCIA\n"
                  "  FROM NORVA_MAT.NOTA_ENTRADA_PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA")
            : QStringLiteral(
                  "SELECT /*PRG #1753*/ MASCARA_NUMERO_DOCUMENTO, PERMITE_VARIAS_ORDENS_COMPRA\n"
                  "  FROM NORVA_MAT.NOTA_ENTRADA_PARAMETROS WHERE CODIGO_EMPRESA = "
                  ":CODIGO_EMPRESA"));
    m_configNorva = new db::Query(owner);
    m_configNorva->setObjectName(QStringLiteral("Q_ConfigNorva"));
    m_configNorva->setSql(QStringLiteral(
        "SELECT /*PRG #1753*/ CODIGO_PAIS_EMPRESA, CALCULO_FATURAMENTO FROM NORVA.CONFIG_NORVA"));

    m_notaEntrada->beforeOpen = [this](db::Query &q) { beforeOpen(q); };
    m_notaEntrada->afterOpen = [this](db::Query &q) { afterOpen(q); };
    m_notaEntrada->afterScroll = [this](db::Query &q) { afterScroll(q); };
    m_notaEntrada->afterInsert = [this](db::Query &q) { afterInsert(q); };
    m_notaEntrada->beforePost = [this](db::Query &q) { beforePost(q); };
    m_notaEntrada->afterPost = [this](db::Query &q) { afterPost(q); };
    m_notaEntrada->beforeDelete = [this](db::Query &q) { beforeDelete(q); };
}

double NotaEntradaDataSet::selectedCompany() const
{
    if (!m_empresa->isActive() || m_empresa->isEmpty())
        return 0;
    return m_empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat();
}

// 0 works as "no single company", whether it comes from the "<Todas>" row or from a closed or
// empty list. A new row and the parameter query need one real company, so they use this method
// instead of selectedCompany.
double NotaEntradaDataSet::companyOrCurrent() const
{
    const double selected = selectedCompany();
    return selected != 0 ? selected : EmpresaAtual().toDouble();
}

void NotaEntradaDataSet::setListParameters(double company, const SituationFlags &flags,
                                           const QDate &dataInicial, const QDate &dataFinal)
{
    db::Query &q = *m_notaEntrada;
    q.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(company);
    setSituationFlags(flags);
    // Key 0 means no search by key, which lets beforeOpen keep the date block.
    q.paramByName(QStringLiteral("CHAVE")).setAsFloat(0);
    // A cleared date box (the classic range switched off) binds no date.
    for (const auto &[name, date] :
         {std::pair{"DATA_INICIAL", dataInicial}, std::pair{"DATA_FINAL", dataFinal}}) {
        db::Param &p = q.paramByName(QLatin1String(name));
        // The type is set before the validity check, so a parameter left without a value is
        // declared a date too.
        p.setDataType(db::DataType::DateTime);
        // Both bounds go in at 00:00, so a final date of 31 March reaches the SQL as the first
        // instant of that day.
        if (date.isValid())
            p.setAsDateTime(midnight(date));
        else
            p.clear();
    }
    // The date switch is reset here, so a caller that wants the range ignored must call
    // setEliminarFiltroData(true) after this method, not before it.
    if (m_generation == Generation::Unified) {
        setEliminarFiltroData(false);
        db::Param &seq = q.paramByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"));
        seq.setDataType(db::DataType::Float);
        seq.clear();
    }
}

void NotaEntradaDataSet::setSituationFlags(const SituationFlags &flags)
{
    db::Query &q = *m_notaEntrada;
    q.paramByName(QStringLiteral("ABERTA")).setAsString(flag(flags.aberta));
    q.paramByName(QStringLiteral("DIVERGENTE")).setAsString(flag(flags.divergente));
    q.paramByName(QStringLiteral("ADVERTENCIA")).setAsString(flag(flags.advertencia));
    q.paramByName(QStringLiteral("CANCELADA")).setAsString(flag(flags.cancelada));
    q.paramByName(QStringLiteral("DENEGADA")).setAsString(flag(flags.denegada));
    q.paramByName(QStringLiteral("FECHADA")).setAsString(flag(flags.fechada));
    // The classic generation ignores agAnalise and analisado; their parameters are bound for the
    // unified one only.
    if (m_generation == Generation::Unified) {
        q.paramByName(QStringLiteral("AG_ANALISE")).setAsString(flag(flags.agAnalise));
        q.paramByName(QStringLiteral("ANALISADO")).setAsString(flag(flags.analisado));
    }
}

void NotaEntradaDataSet::setEliminarFiltroData(bool eliminar)
{
    m_notaEntrada->paramByName(QStringLiteral("ELIMINAR_FILTRO_DATA"))
        .setAsInteger(eliminar ? 1 : 0);
}

// Uses the first row of the company list when the list was closed, otherwise its current row. The
// result is true only if that company has a parameter row with the value 1. The company list is
// closed at the end even if it was open on entry, so a caller that needs it must open it again.
bool NotaEntradaDataSet::readDivergenceConsoleAtCreation()
{
    if (!m_empresa->isActive())
        m_empresa->open();
    double company = m_empresa->isEmpty()
                         ? 0
                         : m_empresa->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat();
    // An empty list and the "<Todas>" row both give 0, for which the session's company stands in.
    if (company == 0)
        company = EmpresaAtual().toDouble();
    openParametro(company);
    bool console = false;
    if (db::Field *f =
            m_notaEntradaParametro->findField(QStringLiteral("UTILIZA_CONSOLE_DIVERGENCIA")))
        console = !m_notaEntradaParametro->isEmpty() && f->asFloat() == 1;
    m_empresa->close();
    m_notaEntradaParametro->close();
    return console;
}

QString NotaEntradaDataSet::readCalculoFaturamento()
{
    // Closing first forces a new read, so a value changed since the last one is seen. The query
    // stays open afterwards, and afterOpen then uses it as it is.
    m_configNorva->close();
    m_configNorva->open();
    return m_configNorva->isEmpty()
               ? QString()
               : m_configNorva->fieldByName(QStringLiteral("CALCULO_FATURAMENTO")).asString();
}

// The query is closed before the company is bound, so that the open runs for the new company and
// does not keep the previous one's row. A company without parameters leaves it open but empty,
// which callers must test.
void NotaEntradaDataSet::openParametro(double company)
{
    m_notaEntradaParametro->close();
    m_notaEntradaParametro->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(company);
    m_notaEntradaParametro->open();
}

void NotaEntradaDataSet::beforeOpen(db::Query &q)
{
    // A null parameter converts to 0 and so counts as no key.
    const double chave = q.paramByName(QStringLiteral("CHAVE")).value().toDouble();
    const QStringList data{QStringLiteral("DATA")};
    // the blocks switched as one change of the text; the date block goes straight to its state
    // (switching it off and on again rewrote the whole text twice at every open)
    q.sql().beginUpdate();
    const bool datesApply = !dateRangeEnabled || dateRangeEnabled();
    // The date block is on only for key 0 with the range applying. A key of 123 turns it off, so a
    // document is found whatever its entry date.
    AlternaBlocosSQL(q, data, chave == 0 && datesApply);
    if (chave != 0)
        AlternaBlocosSQL(q, {QStringLiteral("CHAVE")}, true);
    q.sql().endUpdate();
    if (m_generation == Generation::Unified) {
        // Done after the blocks are switched, so that direction and type are in place for the text
        // about to be opened, also when the parameter holds no value.
        db::Param &seq = q.paramByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"));
        seq.setDirection(db::ParamDirection::Input);
        seq.setDataType(db::DataType::Float);
    }
}

void NotaEntradaDataSet::afterOpen(db::Query &q)
{
    // Opened once and kept, so later openings of the list reuse the configuration already read.
    if (!m_configNorva->isActive())
        m_configNorva->open();
    openParametro(companyOrCurrent());
    const bool paraguai =
        !m_configNorva->isEmpty() &&
        m_configNorva->fieldByName(QStringLiteral("CODIGO_PAIS_EMPRESA")).asFloat() == 5860;
    // The mask comes from the selected company or, for "<Todas>", from the session's, and that one
    // mask then formats the document number in every row. Without a parameter row the field keeps
    // its format.
    if (paraguai && !m_notaEntradaParametro->isEmpty()) {
        const QString mascara =
            m_notaEntradaParametro->fieldByName(QStringLiteral("MASCARA_NUMERO_DOCUMENTO"))
                .asString();
        db::Field &numero = q.fieldByName(QStringLiteral("NOTA_ENTRADA"));
        numero.setDisplayFormat(mascara);
        numero.setEditMask(mascara);
    }
    for (const char *name : {"TOTAL_PRODUTOS", "DESCONTOS", "FRETE", "DESPESAS_ACESSORIAS",
                             "VALOR_TOTAL", "VALOR_IPI", "VALOR_SERVICO", "VALOR_TITULO"})
        q.fieldByName(QLatin1String(name)).setDisplayFormat(QStringLiteral("###,###,##0.00"));
    for (const char *name :
         {"SUBSTITUICAO_ICMS", "PESO_BRUTO", "PESO_LIQUIDO", "QUANTIDADE_VOLUMES"})
        q.fieldByName(QLatin1String(name)).setDisplayFormat(QStringLiteral(",0.00"));
    // The groups add up to the 44 digits of an access key: 2 + 4 + 14 (the CNPJ, with its own
    // punctuation) + 2 + 3 + 9 + 9 + 1.
    q.fieldByName(QStringLiteral("CHAVE_ACESSO_NFE"))
        .setEditMask(QStringLiteral("99-9999-99.999.999/9999-99-99-999-999999999-999999999-9;0;_"));
    // Messages about a typed value name the field as the header shows it.
    static const std::pair<const char *, const char *> labels[] = {
        {"CODIGO_EMPRESA", "Empresa"},
        {"DATA_ENTRADA", "Entrada"},
        {"DATA_EMISSAO", "Emissão"},
        {"SEQUENCIAL_CATEGORIA_ENTRADA", "Categoria"},
        {"CODIGO_FORNECEDOR", "Fornecedor"},
        {"CODIGO_CLIENTE", "Cliente"},
        {"SERIE", "Série"},
        {"NOTA_ENTRADA", "Documento"},
        {"VALOR_TOTAL", "Valor Total"},
    };
    // findField allows for a field that the list's SQL does not select: it is skipped.
    for (const auto &[name, label] : labels)
        if (db::Field *f = q.findField(QLatin1String(name)))
            f->setDisplayLabel(QString::fromUtf8(label));
}

void NotaEntradaDataSet::afterScroll(db::Query &q)
{
    if (m_generation != Generation::Unified || !hooks.showImportedKey)
        return;
    // An empty list passes false, so the mark of the row shown before does not stay on screen.
    hooks.showImportedKey(!q.isEmpty() &&
                          q.fieldByName(QStringLiteral("IMPORTADA")).asFloat() == 1);
}

// Fills a new row before the user sees it. The company comes first, because the company name,
// state, country and default series depend on it.
void NotaEntradaDataSet::afterInsert(db::Query &q)
{
    q.fieldByName(QStringLiteral("Tipo_frete")).setAsString(QStringLiteral("C"));
    // The key is drawn at insert rather than at save, so it is known while the row is edited.
    // PostgreSQL does not give sequence values back, so an abandoned insert leaves a gap in the
    // numbers.
    q.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"))
        .setValue(q.database().value(
            QStringLiteral("SELECT nextval('NORVA_MAT.SQ_NOTA_ENTRADA') SEQUENCIAL FROM DUAL ")));
    // companyOrCurrent would take a closed list as "<Todas>" and return the session's company, so
    // the list has to be open first.
    if (!m_empresa->isActive())
        m_empresa->open();
    const double company = companyOrCurrent();
    q.fieldByName(QStringLiteral("codigo_empresa")).setAsFloat(company);
    // The join with the country table means that a company without a matching country gives no
    // row. Name, state and country then stay unset, and codigoPais stays 0, so no series is
    // preset.
    const auto row = q.database().optionalRow(
        QStringLiteral(
            "SELECT E.RAZAO_SOCIAL, E.UF, P.CODIGO_PAIS FROM NORVA_FIS.EMPRESA E, NORVA_FIS.PAIS P"
            " WHERE E.ID_PAIS = P.ID_PAIS AND E.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
        {{QStringLiteral("CODIGO_EMPRESA"), company}});
    int codigoPais = 0;
    if (row) {
        q.fieldByName(QStringLiteral("razao_social_empresa"))
            .setValue(row->value(QStringLiteral("razao_social")));
        q.fieldByName(QStringLiteral("uf_empresa")).setValue(row->value(QStringLiteral("uf")));
        codigoPais = row->value(QStringLiteral("codigo_pais")).toInt();
        q.fieldByName(QStringLiteral("codigo_pais")).setAsInteger(codigoPais);
    }
    if (codigoPais == 598)
        q.fieldByName(QStringLiteral("serie")).setAsString(QStringLiteral("A"));
    q.fieldByName(QStringLiteral("conferida")).setAsString(QStringLiteral("N"));
    // The time is dropped: a note started at 15:40 gets 00:00 of that day, the same form in which
    // setListParameters binds the range.
    q.fieldByName(QStringLiteral("data_entrada"))
        .setAsDateTime(midnight(DataHoraServidor().date()));
    q.fieldByName(QStringLiteral("Senha"))
        .setAsFloat(ProximoSequencial(QStringLiteral("Norva_Mat.SQ_Senha_Nota")));
    // These amounts start at 0 instead of null; TOTAL_PRODUTOS and VALOR_TOTAL are not among them
    // and get no default here.
    for (const char *name : {"substituicao_icms", "frete", "descontos", "despesas_acessorias",
                             "valor_ipi", "valor_servico"})
        q.fieldByName(QLatin1String(name)).setAsFloat(0);
    // Code and description are separate fields and must be set together: afterPost decides by the
    // description, not by the code.
    q.fieldByName(QStringLiteral("situacao")).setAsString(QStringLiteral("A"));
    q.fieldByName(QStringLiteral("descricao_situacao")).setAsString(QStringLiteral("ABERTA"));
    q.fieldByName(QStringLiteral("origem")).setAsString(QStringLiteral("M"));
    q.fieldByName(QStringLiteral("transferencia")).setAsFloat(0);
    q.fieldByName(QStringLiteral("codigo_indice")).setAsFloat(1);
    q.fieldByName(QStringLiteral("importada")).setAsFloat(0);
    q.fieldByName(QStringLiteral("TIPO_DOCUMENTOS_RELACIONADOS")).setAsString(QStringLiteral("NE"));
    q.fieldByName(QStringLiteral("rateio_manual")).setAsFloat(0);
    q.fieldByName(QStringLiteral("voucher")).setAsFloat(0);
    q.fieldByName(QStringLiteral("voucher_utilizado")).setAsFloat(0);
    // A new note starts with the supplier side bound.
    if (m_generation == Generation::Unified && hooks.bindParties)
        hooks.bindParties(0);
}

void NotaEntradaDataSet::beforePost(db::Query &q)
{
    if (hooks.beforePost)
        hooks.beforePost(q);
}

// Runs after each post, not just the first, so the lock hooks must bear being called again. A
// category or company still null stays editable.
void NotaEntradaDataSet::afterPost(db::Query &q)
{
    if (!q.fieldByName(QStringLiteral("sequencial_categoria_entrada")).isNull() &&
        hooks.lockCategory)
        hooks.lockCategory();
    if (!q.fieldByName(QStringLiteral("codigo_empresa")).isNull() && hooks.lockCompany)
        hooks.lockCompany();
    const db::Field &imprime = q.fieldByName(QStringLiteral("IMPRIME_NOTA"));
    const db::Field &boletim = q.fieldByName(QStringLiteral("ID_BOLETIM_OCORRENCIA_DEV"));
    // All three conditions must hold: the note is closed, IMPRIME_NOTA is null or 0, and a report
    // is linked. A closed note with IMPRIME_NOTA null and report 57 sets report 57 to 'I'; with
    // IMPRIME_NOTA 1 the report is left alone. Posting again writes the same value.
    if (q.fieldByName(QStringLiteral("DESCRICAO_SITUACAO")).asString() ==
            QLatin1String("FECHADA") &&
        (imprime.isNull() || imprime.asFloat() == 0) && !boletim.isNull()) {
        // Part of the save transaction: committed or rolled back with it.
        q.database().exec(
            QStringLiteral("UPDATE /*PRG #1753*/ NORVA_ven.boletim_ocorrencia_dev\n"
                           "SET situacao = 'I'\n"
                           "WHERE id_boletim_ocorrencia_dev = :id_boletim_ocorrencia_dev"),
            {{QStringLiteral("id_boletim_ocorrencia_dev"), boletim.asFloat()}});
    }
}

// One delivered purchase order row pointing at the note is enough to refuse. The handler returns
// nothing to the query, so the refusal itself has to stop the deletion.
void NotaEntradaDataSet::beforeDelete(db::Query &q)
{
    const QVariant existe = q.database().value(
        QStringLiteral("SELECT count(*) FROM (SELECT *  \n  FROM NORVA_mat.ordem_compra_entregue \n"
                       " WHERE sequencial_nota_entrada = :p_sequencial_nota_entrada) X"),
        {{QStringLiteral("p_sequencial_nota_entrada"),
          q.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).asFloat()}});
    if (existe.toInt() > 0) {
        ui::refuse(ui::MessageKind::Error,
                   QStringLiteral("NÃO FOI POSSÍVEL EXCLUIR A NOTA PORQUE POSSUI ORDEM DE COMPRA. "
                                  "EXCLUA A ORDEM DE COMPRA ANTES DE EXCLUIR A NOTA"));
    }
}

} // namespace browse
