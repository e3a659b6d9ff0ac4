/*
 * Gives the module its database helpers: single-value reads, keyed lookups, sequences, audit log,
 * SQL text editing and the inputs of the item ICMS calculation. Most reads go through novaQuery,
 * which ties a new query to the Data_Base connection, while configuration and keyed value lookups
 * use firstValue on the database itself. Names that cannot be bound as parameters pass
 * checkedIdentifier or checkedColumnExpression before they join the SQL text; values are bound.
 * The Data_Base connection must therefore be registered before these helpers run.
 */
#include "U_NORVA.h"

#include "U_NORVA_Texto.h"
#include "error.h"

#include <platform/db/database.h>
#include <platform/db/error.h>
#include <platform/db/query.h>

#include <QRegularExpression>
#include <QSet>

// Off until other code sets it; GravaLogAuditoria writes nothing while it is false.
bool LogAuditoriaAtivo = false;

namespace shell {

// The query comes back closed, so the caller can bind its parameters before open or execSql.
std::unique_ptr<db::Query> novaQuery(const QString &sql)
{
    auto q = std::make_unique<db::Query>();
    q->setDatabaseName(QStringLiteral("Data_Base"));
    q->setSql(sql);
    return q;
}

db::Database &baseDeDados()
{
    // Throws instead of returning null, so callers can chain on the reference without a check.
    db::Database *base = db::Database::byName(QStringLiteral("Data_Base"));
    if (!base)
        throw db::UsageError(QStringLiteral("Banco de dados 'Data_Base' não encontrado"));
    return *base;
}

} // namespace shell

namespace {

using shell::novaQuery;

// The field is found by name, so campo must match the alias in the SELECT. No row gives an invalid
// QVariant, which counts as null and converts to 0 or an empty string in the callers.
QVariant primeiroValor(const QString &sql, const QString &campo)
{
    auto q = novaQuery(sql);
    q->open();
    if (q->isEmpty())
        return QVariant();
    return q->fieldByName(campo).value();
}

} // namespace

namespace shell {

namespace {

bool nomeSimples(QStringView s)
{
    // Compares plain ASCII ranges, because QChar::isLetter would also accept accented letters.
    const auto letra = [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    };
    if (s.isEmpty() || !letra(s.front()))
        return false;
    for (QChar c : s.mid(1))
        if (!letra(c) && !(c >= u'0' && c <= u'9') && c != u'$' && c != u'#')
            return false;
    return true;
}

// A name, or a schema and a name: letters, digits, "_", "$" and "#", not starting with a digit.
bool identificador(QStringView s)
{
    // Only the first dot splits the name. In "A.B.C" the right half is "B.C", whose dot
    // nomeSimples refuses; ".X" fails on its empty left half.
    const qsizetype ponto = s.indexOf(u'.');
    return ponto < 0 ? nomeSimples(s) : nomeSimples(s.left(ponto)) && nomeSimples(s.mid(ponto + 1));
}

} // namespace

// Throws on a bad name and otherwise returns the text with its outer blanks removed. With
// allowList, "A, B" passes because each part is trimmed before the check, while "A,,B" fails on
// the empty part. A comma without allowList is refused like any other foreign character.
QString checkedIdentifier(const QString &name, bool allowList)
{
    // Checked by hand, not by a pattern: the configuration is read this way at every item post.
    const QStringList parts = allowList ? name.split(QLatin1Char(',')) : QStringList{name};
    for (const QString &part : parts) {
        if (!identificador(QStringView(part).trimmed()))
            throw db::UsageError(
                QStringLiteral("Nome inválido para o banco de dados: \"%1\"").arg(name));
    }
    return name.trimmed();
}

} // namespace shell

QVariant LeConfiguracao(const QString &coluna)
{
    // A column name cannot be a bound parameter, so it is checked before it is joined to the
    // statement.
    const QString c = shell::checkedIdentifier(coluna);
    // A statement of its own, no dataset made and destroyed at each read.
    return shell::baseDeDados().firstValue(QStringLiteral("SELECT ") + c +
                                           QStringLiteral(" FROM NORVA.CONFIG_NORVA"));
}

QVariant EmpresaAtual()
{
    QVariant v = primeiroValor(QStringLiteral("select PKG_NORVA.Get_Empresa() EMPRESA from dual"),
                               QStringLiteral("EMPRESA"));
    // Null is kept as null, since toInt would turn it into company 0.
    return v.isNull() ? v : QVariant(v.toInt());
}

// Upper-cased by the server, so GravaLogAuditoria can compare it with "NORVA" whatever the case of
// the login.
QString UsuarioAtual()
{
    return primeiroValor(QStringLiteral("select upper(session_user) \"USER\" from dual"),
                         QStringLiteral("USER"))
        .toString();
}

int CodigoUsuarioAtual()
{
    return primeiroValor(QStringLiteral("select uid() \"CODIGO_USER\" from dual"),
                         QStringLiteral("CODIGO_USER"))
        .toInt();
}

// The database's clock, not this computer's; ExibeFormulario compares the two when no server clock
// was set. The quoted alias keeps its mixed case for the field lookup.
QDateTime DataHoraServidor()
{
    return primeiroValor(QStringLiteral("SELECT SYSDATE() \"Data\" FROM DUAL"),
                         QStringLiteral("Data"))
        .toDateTime();
}

QString NomeEmpresa(double codigo)
{
    // Zero and negative codes mean all companies and are answered without a query; an unknown
    // positive code gives an empty string.
    if (codigo <= 0)
        return QStringLiteral("<Todas>");
    auto q = novaQuery(QStringLiteral(
        "select RAZAO_SOCIAL NOME from NORVA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"));
    q->paramByName(QStringLiteral("empresa")).setAsFloat(codigo);
    q->open();
    return q->isEmpty() ? QString() : q->fieldByName(QStringLiteral("NOME")).asString().toUpper();
}

// The logo is optional: a missing row, a null column, unreadable image data and a failed query all
// end as nullopt, so the caller has one case to handle and no exception derived from
// std::exception.
std::optional<QImage> LogotipoEmpresa()
{
    try {
        auto q = novaQuery(QStringLiteral("SELECT LOGOTIPO FROM NORVA_FIS.EMPRESA WHERE "
                                          "CODIGO_EMPRESA = PKG_NORVA.GET_EMPRESA()"));
        q->open();
        if (q->isEmpty() || q->fieldByName(QStringLiteral("LOGOTIPO")).isNull())
            return std::nullopt;
        QImage img;
        // No format is named, so Qt detects it from the data.
        if (!img.loadFromData(q->fieldByName(QStringLiteral("LOGOTIPO")).asBytes()))
            return std::nullopt;
        return img;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

QString RamoAtividadeEmpresa(double codigo)
{
    auto q = novaQuery(QStringLiteral(
        "SELECT RAMO_ATIVIDADE FROM NORVA_FIS.EMPRESA WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"));
    q->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(codigo);
    q->open();
    return q->isEmpty() ? QString() : q->fieldByName(QStringLiteral("RAMO_ATIVIDADE")).asString();
}

QString NomeInstalacao()
{
    // An aggregate without GROUP BY returns one row even from an empty table; its null then
    // becomes an empty string.
    return primeiroValor(QStringLiteral("select UPPER(min(name)) NAME from NORVA.parameters"),
                         QStringLiteral("NAME"))
        .toString();
}

namespace {

// The column text of BuscaValor: an identifier, a number, or a call of one of the functions the
// lookups use over such texts ("COUNT(1)", "NVL(MAX(VALOR), 0)"); nothing else reaches the SQL.
class ColumnExpression
{
public:
    explicit ColumnExpression(const QString &text) : m_text(text) {}

    // The whole text must be used up. In "VALOR x" expression() accepts VALOR and stops, and the
    // leftover x makes the result false.
    bool valid()
    {
        if (!expression())
            return false;
        skipBlanks();
        return m_at == m_text.size();
    }

private:
    // Recursive descent from m_at, moving it past what was accepted. For "NVL(MAX(VALOR), 0)" it
    // reads NVL and the parenthesis, calls itself for MAX(VALOR), takes the comma, calls itself
    // for 0 and ends at the last parenthesis. On false, m_at may be left in the middle of the
    // text, so the object cannot be used again.
    bool expression(int depth = 0)
    {
        skipBlanks();
        // Depth starts at 0, so eight nested calls are accepted and the argument of a ninth is
        // refused, which bounds the recursion. Running out of text also fails here, as in
        // "NVL(A,".
        if (depth > 8 || m_at >= m_text.size())
            return false;
        if (m_text[m_at].isDigit())
            return number();
        static const QRegularExpression name(
            QStringLiteral("[A-Za-z_][A-Za-z0-9_$#]*(\\.[A-Za-z_][A-Za-z0-9_$#]*)?"));
        // The pattern allows one dot, so a column may carry a table or schema name.
        const auto m = matchHere(name);
        if (!m.hasMatch())
            return false;
        m_at += m.capturedLength();
        skipBlanks();
        // No parenthesis follows, so this is a plain name, and valid() or the enclosing call
        // judges what comes next.
        if (m_at >= m_text.size() || m_text[m_at] != QLatin1Char('('))
            return true;
        static const QStringList functions{"COUNT", "MAX",   "MIN",  "SUM",    "NVL",
                                           "UPPER", "LOWER", "TRIM", "SUBSTR", "TO_CHAR"};
        // The whole captured name is compared, so a function with a schema before it is refused
        // even if its last part is in the list.
        if (!functions.contains(m.captured().toUpper()))
            return false;
        ++m_at;
        // One round for each argument. At least one is required: in "COUNT()" the inner call meets
        // the closing parenthesis and fails.
        for (;;) {
            if (!expression(depth + 1))
                return false;
            skipBlanks();
            if (m_at >= m_text.size())
                return false;
            const QChar c = m_text[m_at++];
            if (c == QLatin1Char(')'))
                return true;
            if (c != QLatin1Char(','))
                return false;
        }
    }

    // Anchored at m_at; an unanchored search would skip ahead over characters that no rule has
    // accepted.
    QRegularExpressionMatch matchHere(const QRegularExpression &re) const
    {
        return re.match(m_text, m_at, QRegularExpression::NormalMatch,
                        QRegularExpression::AnchorAtOffsetMatchOption);
    }

    bool number()
    {
        // The lookahead refuses a number that runs into a name or a second dot, such as "12abc" or
        // "1.5.2". Digits are in its set so that backtracking cannot accept just the 1 of "12abc".
        static const QRegularExpression digits(QStringLiteral("\\d+(\\.\\d+)?(?![A-Za-z0-9_$#.])"));
        const auto m = matchHere(digits);
        // Without a match the captured length is 0 and the position stays put.
        m_at += m.capturedLength();
        return m.hasMatch();
    }

    void skipBlanks()
    {
        while (m_at < m_text.size() && m_text[m_at].isSpace())
            ++m_at;
    }

    // A reference, not a copy: the text must outlive this object, as it does in
    // checkedColumnExpression.
    const QString &m_text;
    qsizetype m_at = 0;
};

QString checkedColumnExpression(const QString &text)
{
    // The code asks for the same few columns at every item: each text is parsed once.
    static QSet<QString> aceitas;
    if (!aceitas.contains(text)) {
        if (!ColumnExpression(text).valid())
            throw db::UsageError(
                QStringLiteral("Nome inválido para o banco de dados: \"%1\"").arg(text));
        // Keeps the set from growing without limit. Emptying it costs only a new parse of texts
        // that are asked for again.
        if (aceitas.size() >= 256)
            aceitas.clear();
        aceitas.insert(text);
    }
    return text.trimmed();
}

// columns: already checked (or a text of the code).
QString textoChaveDe(const QString &tabela, const QString &colunas, const QString &chave,
                     const QString &filtro)
{
    // The key value is left as parameter :1 for the caller to bind. The result has the form SELECT
    // NOME FROM T WHERE ID = :1, followed by AND (A = 1 OR B = 2) if there is a filter.
    QString sql = QStringLiteral("SELECT ") + colunas + QStringLiteral(" FROM ") +
                  shell::checkedIdentifier(tabela) + QStringLiteral(" WHERE ") +
                  shell::checkedIdentifier(chave) + QStringLiteral(" = :1");
    // The parentheses keep an OR inside the filter from escaping the key condition.
    if (!filtro.isEmpty())
        sql += QStringLiteral("\nAND (") + filtro + QStringLiteral(")");
    return sql;
}

// A kept statement of the session, not a dataset made and destroyed at each lookup: the item
// routines look up the same few codes at every item.
QVariant primeiroValorPorChave(const QString &sql, const QVariant &valor)
{
    // The key travels as text and the server converts it to the key column's type.
    return shell::baseDeDados().firstValue(
        sql, {{QStringLiteral("1"), valor.isNull() ? QString() : valor.toString()}});
}

} // namespace

QVariant BuscaValor(const QString &tabela, const QString &campo, const QString &chave,
                    const QVariant &valor, const QString &filtro)
{
    return primeiroValorPorChave(
        textoChaveDe(tabela, checkedColumnExpression(campo), chave, filtro), valor);
}

// The column comes as a ColunaDoCodigo, so its text goes in without the parse that the other
// overload makes.
QVariant BuscaValor(const QString &tabela, shell::ColunaDoCodigo campo, const QString &chave,
                    const QVariant &valor, const QString &filtro)
{
    return primeiroValorPorChave(
        textoChaveDe(tabela, QString::fromUtf8(campo.texto()), chave, filtro), valor);
}

// Copies the first row into a parameter list that outlives the query. The result is null when no
// row matches, so callers must test it before use.
std::unique_ptr<db::Params> BuscaRegistro(const QString &tabela, const QString &campos,
                                          const QString &chave, const QVariant &valor,
                                          const QString &filtro)
{
    auto q = novaQuery(textoChaveDe(tabela, shell::checkedIdentifier(campos, true), chave, filtro));
    // Bound with the type of the variant, whereas BuscaValor sends its key as text.
    q->paramByName(QStringLiteral("1")).setValue(valor);
    q->open();
    if (q->isEmpty())
        return nullptr;
    auto result = std::make_unique<db::Params>();
    for (db::Field *f : q->fields()) {
        // String is the starting type, and the cases below replace it for the other kinds.
        db::DataType t = db::DataType::String;
        switch (f->kind()) {
        case db::FieldKind::Float:
            t = db::DataType::Float;
            break;
        case db::FieldKind::Integer:
            t = db::DataType::Integer;
            break;
        case db::FieldKind::DateTime:
            t = db::DataType::DateTime;
            break;
        case db::FieldKind::Blob:
            t = db::DataType::Blob;
            break;
        case db::FieldKind::Memo:
            t = db::DataType::Memo;
            break;
        case db::FieldKind::Boolean:
            t = db::DataType::Boolean;
            break;
        case db::FieldKind::String:
            break;
        }
        // The value travels as text beside its type, and a null field is passed on as an empty
        // string.
        result->add(f->fieldName(), t, db::ParamDirection::InputOutput,
                    f->isNull() ? QString() : f->asString());
    }
    return result;
}

// The decode picks the column by the tax amount: exactly 0 reads operacao_st_dief_sem, anything
// else reads operacao_st_dief. No matching row gives an invalid QVariant.
QVariant BuscaOperacaoSTDief(const QString &tipos, double valorImposto, double cfop)
{
    auto q =
        novaQuery(QStringLiteral(" SELECT decode(:p_valorImposto, 0, o.operacao_st_dief_sem, "
                                 "o.operacao_st_dief) operacao_st_dief"
                                 " FROM NORVA_mat.natureza_operacao o WHERE o.tipo_natureza in (") +
                  tipos + QStringLiteral(")") +
                  QStringLiteral(" AND o.codigo_natureza_operacao = :p_codigo_natureza"));
    q->paramByName(QStringLiteral("p_valorImposto")).setAsFloat(valorImposto);
    q->paramByName(QStringLiteral("p_codigo_natureza")).setAsFloat(cfop);
    q->open();
    return q->isEmpty() ? QVariant() : q->fieldByName(QStringLiteral("operacao_st_dief")).value();
}

// Each successful call uses up a number, and PostgreSQL does not give it back on rollback, so gaps
// are normal. A refused name and a failed query alike reach the caller as the same shell::Error.
double ProximoSequencial(const QString &nome)
{
    const QString n = nome.trimmed();
    try {
        auto q = novaQuery(
            QStringLiteral("SELECT nextval(CAST(:nome AS regclass)) SEQUENCIAL FROM DUAL"));
        q->paramByName(QStringLiteral("nome")).setAsString(shell::checkedIdentifier(n));
        q->open();
        return q->fieldByName(QStringLiteral("SEQUENCIAL")).asFloat();
    } catch (const std::exception &) {
        throw shell::Error(QStringLiteral("Sequence ") + n + QStringLiteral(" não existe!"));
    }
}

void GravaLogAuditoria(QString &log, const QString &acao, const QString &form)
{
    const QVariant ativa = LeConfiguracao(QStringLiteral("ativa_log_auditoria"));
    // Goes on only when the configured value is 0; null or any other number ends the call before
    // the user is queried.
    if (ativa.isNull() || ativa.toDouble() != 0)
        return;
    if (UsuarioAtual() == QLatin1String("NORVA") || !LogAuditoriaAtivo)
        return;
    db::Database *database = db::Database::byName(QStringLiteral("Data_Base"));
    if (!database)
        throw db::UsageError(QStringLiteral("Banco de dados \"Data_Base\" não encontrado"));
    // Only the insert is covered: errors from the configuration and user reads above still reach
    // the caller.
    try {
        database->runBlock(
            QStringLiteral("insert into NORVA.LOG_NORVA (USUARIO, DATA, FORM, ACTION, OBSERVACAO)\n"
                           "    values (upper(session_user), sysdate(), :form, :action, :log );\n"
                           "  commit;"),
            db::Binds{{QStringLiteral("form"), form},
                      {QStringLiteral("action"), acao},
                      {QStringLiteral("log"), log}});
    } catch (const db::Error &) {
        // The audit never stops the action that wrote it.
    }
}

void LimpaClausulaIn(int chave)
{
    auto q = novaQuery(QStringLiteral("DELETE FROM NORVA.CLAUSULA_IN WHERE CHAVE = :Chave"));
    q->paramByName(QStringLiteral("Chave")).setAsInteger(chave);
    q->execSql();
}

// Adds one row for each call, under a key that LimpaClausulaIn later uses to delete the whole
// group.
void InsereClausulaIn(int chave, const QVariant &valor)
{
    QString coluna;
    // The type of the variant chooses the column, and the fragment also closes the column list.
    // Types not named here, such as 64-bit integers, booleans and an invalid variant, end in the
    // exception before any SQL runs.
    switch (valor.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::UChar:
        coluna = QStringLiteral("NUMERO ) ");
        break;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        coluna = QStringLiteral("DATA )");
        break;
    case QMetaType::QString:
        coluna = QStringLiteral("CARACTER ) ");
        break;
    default:
        throw shell::Error(QStringLiteral("Tipo de dado inválido!"));
    }
    auto q = novaQuery(QStringLiteral("INSERT INTO NORVA.CLAUSULA_IN ( CHAVE , ") + coluna +
                       QStringLiteral("VALUES ( :CHAVE , :DADOS )"));
    q->paramByName(QStringLiteral("CHAVE")).setAsInteger(chave);
    // Bound with its own type: the text form of a number or date would depend on the locale.
    q->paramByName(QStringLiteral("DADOS")).setValue(valor);
    q->execSql();
}

// One pass from left to right that does not look again at inserted text, so a replacement may
// contain the searched text: ":" to "::" turns "a:b" into "a::b" and stops.
QString SubstituiTexto(const QString &texto, const QString &antigo, const QString &novo)
{
    // An empty search text would be found at the same position forever and the loop below would
    // not end.
    if (antigo.isEmpty())
        return texto;
    QString result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = texto.indexOf(antigo, from, Qt::CaseSensitive);
        if (at < 0)
            break;
        result += QStringView(texto).mid(from, at - from);
        result += novo;
        from = at + antigo.size();
    }
    result += QStringView(texto).mid(from);
    return result;
}

// Works line by line, so a search text that spans a line break is not found.
void SubstituiTextoSQL(db::Query &query, const QString &antigo, const QString &novo)
{
    QStringList lines = query.sql().lines();
    for (QString &line : lines)
        line = SubstituiTexto(line, antigo, novo);
    query.sql().setLines(lines);
}

void AlternaBlocosSQL(db::Query &query, const QStringList &blocos, bool ligar)
{
    QString text = query.sql().text();
    for (const QString &x : blocos) {
        const QString inativoIni = QStringLiteral("/*") + x + QStringLiteral("(R)");
        const QString inativoFim = x + QStringLiteral("(R)*/");
        const QString ativoIni = QStringLiteral("/*") + x + QStringLiteral("(I)*/");
        const QString ativoFim = QStringLiteral("/*") + x + QStringLiteral("(F)*/");
        const QString &procIni = ligar ? inativoIni : ativoIni;
        const QString &procFim = ligar ? inativoFim : ativoFim;
        const QString &novoIni = ligar ? ativoIni : inativoIni;
        const QString &novoFim = ligar ? ativoFim : inativoFim;
        // Repeats because one name may mark several blocks. Each pass replaces the markers it
        // searched for with the other pair, so the loop runs out of matches.
        for (;;) {
            const qsizetype ini = text.indexOf(procIni);
            const qsizetype fimAt = text.indexOf(procFim);
            if (ini < 0 || fimAt < 0)
                break;
            const qsizetype fim = fimAt + procFim.size();
            if (fim <= ini)
                break; // a closing marker before the opening one: nothing sensible to switch
            QString bloco = text.mid(ini, fim - ini);
            bloco = SubstituiTexto(bloco, procIni, novoIni);
            bloco = SubstituiTexto(bloco, procFim, novoFim);
            // Colons are doubled while the block is off and halved when it is on. A cast survives
            // the round trip: "::" becomes "::::" and then "::" again.
            bloco = ligar ? SubstituiTexto(bloco, QStringLiteral("::"), QStringLiteral(":"))
                          : SubstituiTexto(bloco, QStringLiteral(":"), QStringLiteral("::"));
            text = text.left(ini) + bloco + text.mid(fim);
        }
    }
    query.sql().setText(text);
}

// The caller's pointer changes only after open succeeds; if it throws, the new query is freed and
// the pointer keeps its old value. From then on the caller owns the query, and the returned
// pointer is that same object.
db::Query *AbreQuery(db::Query *&query, const QString &sql)
{
    auto q = novaQuery(QString());
    q->sql().clear();
    q->sql().add(sql);
    q->open();
    query = q.release();
    return query;
}

void ReabreMantendoPosicao(db::Query &query, const QString & /*campo*/)
{
    // A bookmark names a row of one opening; the row number is what survives a reopen.
    const int recNo = query.recNo();
    query.close();
    query.open();
    // With row 7 current and only 5 rows after the reopen, the position is left where open put it.
    // The number is kept, not the record, so inserted or deleted rows can bring a different one
    // under it.
    if (!query.isEmpty() && recNo > 0 && recNo <= query.recordCount())
        query.setRecNo(recNo);
}

// Tells whether the current row holds changes not yet posted. A null, closed or empty query counts
// as unchanged.
bool RegistroAlterado(const db::Query *query)
{
    if (!query || !query->isActive() || query->isEmpty())
        return false;
    const db::DataSetState state = query->state();
    for (db::Field *f : query->fields()) {
        if (f->kind() == db::FieldKind::Blob || f->kind() == db::FieldKind::Memo) {
            // Large fields are judged by their modified flag, in any state, and their contents are
            // not compared.
            if (f->isModified())
                return true;
        } else if (state == db::DataSetState::Edit) {
            // Compares the formatted texts, so a value typed over and then restored does not count
            // as a change.
            if (f->format(f->newValue(), false) != f->format(f->oldValue(), false))
                return true;
        } else if (state == db::DataSetState::Insert) {
            // A new row has no old values to compare, so one filled field is enough, even if a
            // default filled it.
            if (!f->isNull())
                return true;
        }
    }
    return false;
}

bool VerificaPermissao(const QString &, const QString &)
{
    return true;
}

// Hands over the session parameters and removes them, so a second call returns only rows written
// since. A row named *BDE*LANGUAGE with value 2 becomes "LANGUAGE=2"; DBSync splits the lines
// again at the same CR LF.
QString LeParametrosSessao()
{
    auto q = novaQuery(QStringLiteral(
        "select * from norva.norva_session where name like '*BDE*%' order by n_value"));
    q->open();
    QStringList lines;
    for (q->first(); !q->eof(); q->next()) {
        lines << SubstituiTexto(q->fieldByName(QStringLiteral("NAME")).asString(),
                                QStringLiteral("*BDE*"), QString()) +
                     QLatin1Char('=') + q->fieldByName(QStringLiteral("C_VALUE")).asString();
    }
    // The same query object is used for the delete, so the cursor is closed before its SQL
    // changes.
    q->close();
    // One statement, no COMMIT of its own: it commits by itself when the host's session has no
    // open transaction and is part of the host's transaction when it has one.
    q->setSql(QStringLiteral("delete from norva.norva_session where name like '*BDE*%'"));
    q->execSql();
    return lines.join(QStringLiteral("\r\n"));
}

namespace shell::icmssql {

// What is left of the note's discount and expenses after the other items and the current one. With
// a discount of 100, other items at 60 and this item at 39.99, the difference is 0.01. The current
// item is left out of the sum because its values come in as parameters. Being an aggregate, it
// returns a row even when the WHERE keeps none, with the sums taken as 0.
const char *const DiferencaRateio =
    "SELECT NVL(:p_desconto_nota, 0) - (NVL(SUM(i.desconto_nota), 0) + :p_valor_desconto) "
    "diferenca_desconto,\n"
    "       NVL(:p_acrescimo_nota, 0) - (NVL(SUM(i.despesas_acessorias), 0) + "
    ":p_valor_acrescimo) diferenca_despesas_acessorias\n"
    "  FROM NORVA_MAT.ITEM_ENTRADA i\n"
    "  JOIN NORVA_MAT.NOTA_ENTRADA n ON n.sequencial_nota_entrada = "
    "i.sequencial_nota_entrada\n"
    " WHERE i.sequencial_nota_entrada = :p_sequencial_nota_entrada\n"
    "   AND i.sequencial_item_entrada <> :p_sequencial_item_entrada\n"
    "   AND (NVL(:p_desconto_nota, 0) > 0 OR NVL(:p_acrescimo_nota, 0) > 0)";
// Sorted by falling total, so the first row is the item with the largest value; the caller reads
// only that one.
const char *const MaiorItemDaNota =
    "select sequencial_item_entrada from NORVA_mat.item_entrada where "
    "sequencial_nota_entrada = :sequencial_nota_entrada order by valor_total desc";
const char *const IndiceNota = "select n.codigo_indice from NORVA_mat.nota_entrada n where "
                               "n.sequencial_nota_entrada = :p_sequencial_nota_entrada";

} // namespace shell::icmssql

// Gathers what the calculation needs from the database into a context and passes it to the
// overload that does the arithmetic. Results come back through the reference parameters, which go
// on unchanged.
void CalculaICMSItem(double &Aliquota, double &Reducao, double &Base, double DescontoNota,
                     double ValorItem, double TotalNota, double DespesasNota, double Frete,
                     double IPI, double TipoTributacao, double AjustaRateio, double &DescontoItem,
                     double &DespesasItem, double &ValorICMS, double AtualizaBase,
                     double CalculaValor, double SequencialNota, double SequencialItem,
                     double NaoConsideraDesconto, double Transferencia, double PercentualDiferido)
{
    shell::IcmsItemContext contexto;
    const QVariant pais = LeConfiguracao(QStringLiteral("codigo_pais_empresa"));
    contexto.codigoPaisEmpresa = pais.isNull() ? 0 : pais.toInt();
    // The index of the note is read only for this country code and when CalculaValor is 1;
    // otherwise notaEmMoedaNacional keeps its initial value and the query is saved.
    if (contexto.codigoPaisEmpresa == 5860 && CalculaValor == 1) {
        auto q = novaQuery(QString::fromUtf8(shell::icmssql::IndiceNota));
        q->paramByName(QStringLiteral("p_sequencial_nota_entrada")).setAsFloat(SequencialNota);
        q->open();
        const QVariant indice = q->isEmpty() ? QVariant() : q->field(0).value();
        const QVariant moeda = LeConfiguracao(QStringLiteral("moeda_nacional"));
        contexto.notaEmMoedaNacional =
            !indice.isNull() && !moeda.isNull() && indice.toDouble() == moeda.toDouble();
    }
    // Handed over as a function, so the query runs only if the calculation asks for it. Nothing is
    // captured; the values arrive in the argument.
    contexto.diferencaRateio =
        [](const shell::ApportionmentQuery &a) -> std::optional<shell::ApportionmentDifference> {
        auto q = novaQuery(QString::fromUtf8(shell::icmssql::DiferencaRateio));
        q->paramByName(QStringLiteral("p_desconto_nota")).setAsFloat(a.descontoNota);
        q->paramByName(QStringLiteral("p_valor_desconto")).setAsFloat(a.valorDesconto);
        q->paramByName(QStringLiteral("p_acrescimo_nota")).setAsFloat(a.acrescimoNota);
        q->paramByName(QStringLiteral("p_valor_acrescimo")).setAsFloat(a.valorAcrescimo);
        q->paramByName(QStringLiteral("p_sequencial_nota_entrada"))
            .setAsFloat(a.sequencialNotaEntrada);
        q->paramByName(QStringLiteral("p_sequencial_item_entrada"))
            .setAsFloat(a.sequencialItemEntrada);
        q->open();
        if (q->isEmpty())
            return std::nullopt;
        // Read by position: column 0 is the discount and column 1 the expenses, in the order of
        // the SELECT in DiferencaRateio.
        return shell::ApportionmentDifference{q->field(0).asFloat(), q->field(1).asFloat()};
    };
    contexto.maiorItemDaNota = [](double sequencialNota) -> std::optional<double> {
        auto q = novaQuery(QString::fromUtf8(shell::icmssql::MaiorItemDaNota));
        q->paramByName(QStringLiteral("sequencial_nota_entrada")).setAsFloat(sequencialNota);
        q->open();
        // A note without items gives nullopt, which the calculation can tell apart from an item
        // number.
        if (q->isEmpty())
            return std::nullopt;
        return q->field(0).asFloat();
    };
    // The extra last argument selects the other overload; without it this function would call
    // itself.
    CalculaICMSItem(Aliquota, Reducao, Base, DescontoNota, ValorItem, TotalNota, DespesasNota,
                    Frete, IPI, TipoTributacao, AjustaRateio, DescontoItem, DespesasItem, ValorICMS,
                    AtualizaBase, CalculaValor, SequencialNota, SequencialItem,
                    NaoConsideraDesconto, Transferencia, PercentualDiferido, contexto);
}
