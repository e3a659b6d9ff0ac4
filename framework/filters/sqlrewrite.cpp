/*
 * Builds and rewrites the SQL text of the browses by string work alone; no query is run here. The
 * first helpers quote names and turn typed text into literals, and the later groups use them for
 * title sorts, the free-text filter, the criteria filter and the word search. Several rewrites
 * find earlier additions by the markers kClausulaWhere and kClausulaOrderBy and cut or replace
 * from there, so the markers must stay in the text for the next rewrite. Typed values that cannot
 * be read come back as an empty optional or a CriterionFailure.
 */
#include <framework/filters/sqlrewrite.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/ui/formats.h>

#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace framework {

QString columnName(const QString &campo)
{
    return db::Database::quoteName(campo);
}

QString columnAsText(const QString &campo)
{
    // The cast lets LIKE, Upper and Lower work on number and date columns too.
    return QStringLiteral("CAST(%1 AS VARCHAR)").arg(columnName(campo));
}

ValueKind valueKindOf(const db::Field &field)
{
    const QString cls = field.className();
    if (cls == QLatin1String("TStringField"))
        return ValueKind::Text;
    if (cls == QLatin1String("TDateTimeField"))
        return ValueKind::Date;
    // Fields of any other class count as Number, so their typed values must pass numberLiteral.
    return ValueKind::Number;
}

QString textLiteral(const QString &valor)
{
    return db::Database::quoteLiteral(valor);
}

std::optional<QString> dateLiteral(const QString &digitado)
{
    const auto date = ui::parseDateTime(digitado.trimmed());
    if (!date)
        return std::nullopt;
    // Only the date part is kept, so a typed time is dropped: 5 March 2024 at 14:30 gives
    // TO_DATE('05/03/2024', 'DD-MM-YYYY').
    return QStringLiteral("TO_DATE('%1', 'DD-MM-YYYY')")
        .arg(date->date().toString(QStringLiteral("dd/MM/yyyy")));
}

// A comma or a point may be the decimal sign, and points may also group thousands. The grouped
// form is tried first: "1.234" becomes 1234 and "1.234,56" becomes 1234.56, while "1.5" fails it
// and stays 1.5.
std::optional<QString> numberLiteral(const QString &digitado)
{
    static const QRegularExpression plain(QStringLiteral(R"(^([+-]?)(\d*)(?:[.,](\d+))?$)"));
    static const QRegularExpression grouped(
        QStringLiteral(R"(^([+-]?)(\d{1,3}(?:\.\d{3})+)(?:,(\d+))?$)"));
    QString text = digitado.trimmed();
    text.remove(QLatin1Char(' '));
    auto m = grouped.match(text);
    if (!m.hasMatch())
        m = plain.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QString whole = m.captured(2).remove(QLatin1Char('.'));
    const QString fraction = m.captured(3);
    // The plain pattern also matches an empty text or a lone sign, which are refused here; ",5"
    // passes and gets a zero in front, giving 0.5.
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    QString out = (m.captured(1) == QLatin1String("-") ? QStringLiteral("-") : QString()) + whole;
    if (!fraction.isEmpty())
        out += QLatin1Char('.') + fraction;
    return out;
}

QString likeSql(const QString &padrao, const QString &palavra)
{
    // In PostgreSQL an empty escape turns escaping off, so a typed backslash matches itself; % and
    // _ still act as wildcards.
    return palavra + QLatin1Char(' ') + padrao + QStringLiteral(" ESCAPE ''");
}

std::optional<QString> literalSql(ValueKind tipo, const QString &digitado)
{
    const QString valor = digitado.trimmed();
    switch (tipo) {
    case ValueKind::Text:
        return textLiteral(valor);
    case ValueKind::Date:
        return dateLiteral(valor);
    case ValueKind::Number:
        return numberLiteral(valor);
    }
    return std::nullopt;
}

static bool isIdentifierChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

namespace {

// The position of the quote that closes the literal or quoted name opening at i, or -1 when it
// never closes (it would swallow what the framework appends).
int fimDoTextoEntreAspas(const QString &s, int i)
{
    // s[i] must be the opening quote. For 'a''b' with i = 0 the pair at 2 and 3 is skipped and 5
    // is returned.
    const QChar quote = s[i];
    const int n = int(s.size());
    // E'...' takes backslash escapes; plain literals do not (standard_conforming_strings)
    const bool escapes = quote == QLatin1Char('\'') && i > 0 &&
                         s[i - 1].toLower() == QLatin1Char('e') &&
                         (i < 2 || !isIdentifierChar(s[i - 2]));
    for (++i; i < n; ++i) {
        // The prefix must be a word of its own: in date'...' the e belongs to date, so a backslash
        // there is plain text.
        if (escapes && s[i] == QLatin1Char('\\')) {
            ++i;
        } else if (s[i] == quote) {
            if (i + 1 < n && s[i + 1] == quote)
                ++i;
            else
                return i;
        }
    }
    return -1;
}

bool abreAspas(QChar c)
{
    return c == QLatin1Char('\'') || c == QLatin1Char('"');
}

// What the server reads as code in a typed condition (closed literals only): every string
// literal and quoted name is one placeholder character, neither blank, nor part of a word, nor a
// parenthesis.
QString codigoDe(const QString &condicao)
{
    // A blank would not do: in "('x' SELECT" the backward search in refuseTypedCondition would
    // skip over the literal and take the SELECT for the start of a sub-select.
    static constexpr QChar kValor = QChar(0x1);
    QString out;
    for (int i = 0; i < condicao.size(); ++i) {
        if (!abreAspas(condicao[i])) {
            out += condicao[i];
            continue;
        }
        i = fimDoTextoEntreAspas(condicao, i);
        if (i < 0)
            break;
        out += kValor;
    }
    return out;
}

} // namespace

// Quoted parts are stepped over, so 'a;b' passes while a;b gives 1. An unclosed quote gives its
// own position, so a result of 0 or more means the text is to be refused.
int separatorOrCommentPosition(const QString &condicao)
{
    const int n = int(condicao.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = condicao[i];
        const QChar next = i + 1 < n ? condicao[i + 1] : QChar();
        if (abreAspas(c)) {
            const int end = fimDoTextoEntreAspas(condicao, i);
            if (end < 0)
                return i;
            i = end;
        } else if (c == QLatin1Char(';') || c == QLatin1Char('$') ||
                   (c == QLatin1Char('-') && next == QLatin1Char('-')) ||
                   (c == QLatin1Char('/') && next == QLatin1Char('*')) ||
                   (c == QLatin1Char('*') && next == QLatin1Char('/'))) {
            // A $ can open a dollar-quoted string in PostgreSQL, which this scan does not follow,
            // so it is refused outright.
            return i;
        }
    }
    return -1;
}

std::optional<QString>
typedValueRefusal(const QString &sqlState, const QString &serverText, const QString &condicao,
                  const std::function<QString(const QString &coluna)> &legenda)
{
    // 22P02 reports text that cannot be read as the target type; 22007 and 22008 are the date and
    // time errors. With another state the function gives no message.
    const bool formato = sqlState == QLatin1String("22P02");
    const bool data = sqlState == QLatin1String("22007") || sqlState == QLatin1String("22008");
    if (!formato && !data)
        return std::nullopt;
    // 'invalid input syntax for type numeric: "12a"', 'date/time field value out of range: "x"'
    static const QRegularExpression servidor(
        QStringLiteral("^(?:invalid input syntax for type ([a-z ]+)|[^:\n]*): \"(.*)\"$"),
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = servidor.match(serverText);
    if (!m.hasMatch())
        return std::nullopt;
    // tipo is filled only by the "invalid input syntax" form; with the other form only sqlState
    // tells a date from a number.
    const QString tipo = m.captured(1);
    const QString valor = m.captured(2);
    const bool ehData =
        data || tipo.startsWith(QLatin1String("date")) || tipo.startsWith(QLatin1String("time"));
    // The column the literal holding the value is compared with, quoted or bare.
    static const QRegularExpression comparacao(QStringLiteral(
        "(?:\"((?:[^\"]|\"\")+)\"|([A-Za-z_][A-Za-z0-9_]*))\\s*(?:=|<>|!=|<=|>=|<|>)\\s*"
        "'((?:[^']|'')*)'"));
    QString campo;
    // The first comparison whose literal, with doubled quotes undone, equals the reported value
    // names the column: with "IDADE" = '12a' and 12a reported, legenda gets IDADE. Values used
    // with IN, LIKE or BETWEEN do not fit the pattern, and the message then says "no critério".
    for (auto it = comparacao.globalMatch(condicao); it.hasNext();) {
        const QRegularExpressionMatch c = it.next();
        if (QString(c.captured(3)).replace(QStringLiteral("''"), QStringLiteral("'")) != valor)
            continue;
        const QString coluna =
            c.captured(1).isEmpty()
                ? c.captured(2)
                : QString(c.captured(1)).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        campo = legenda(coluna);
        break;
    }
    const QString onde =
        campo.isEmpty() ? QStringLiteral("no critério") : QStringLiteral("para o campo ") + campo;
    // The three texts go in through one arg call, so a %2 typed in valor is not taken for a
    // placeholder.
    return QStringLiteral("O valor \"%1\" informado %2 não é %3.")
        .arg(valor, onde,
             ehData ? QStringLiteral("uma data válida") : QStringLiteral("um número válido"));
}

std::optional<QString> refuseTypedCondition(const QString &condicao)
{
    // This check comes first because codigoDe needs closed literals.
    if (separatorOrCommentPosition(condicao) >= 0)
        return QStringLiteral("O critério não pode conter \";\", \"$\" nem comentários.");
    const QString codigo = codigoDe(condicao);
    // The depth must not drop below zero at any point: "A=1) OR (B=2" has as many closings as
    // openings, yet it would end the parentheses that freeFilterSql puts around the condition. The
    // loop stops at -1, which the test below refuses.
    int profundidade = 0;
    for (QChar c : codigo) {
        if (c == QLatin1Char('('))
            ++profundidade;
        else if (c == QLatin1Char(')') && --profundidade < 0)
            break;
    }
    if (profundidade != 0)
        return QStringLiteral("Os parênteses do critério não se fecham corretamente.");

    static const QString kProibidas[] = {QStringLiteral("UNION"), QStringLiteral("INTERSECT"),
                                         QStringLiteral("EXCEPT"), QStringLiteral("INTO")};
    const int n = int(codigo.size());
    for (int i = 0; i < n;) {
        if (!isIdentifierChar(codigo[i])) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < n && isIdentifierChar(codigo[i]))
            ++i;
        // Whole words are compared, so a column such as UNION_ID passes.
        const QString w = codigo.mid(start, i - start).toUpper();
        bool proibida =
            std::find(std::begin(kProibidas), std::end(kProibidas), w) != std::end(kProibidas);
        if (w == QLatin1String("SELECT")) {
            // only as the first word of a sub-select: "(SELECT ..."
            int before = start - 1;
            while (before >= 0 && codigo[before].isSpace())
                --before;
            proibida = before < 0 || codigo[before] != QLatin1Char('(');
        }
        if (proibida)
            return QStringLiteral(
                "O critério não pode conter UNION, INTERSECT, EXCEPT, INTO nem SELECT "
                "fora de uma subconsulta entre parênteses.");
    }
    return std::nullopt;
}

// Writes the items as one text that fromCommaText can split again: A, b c and d"e give A,"b
// c","d""e". An empty item is written as "" so that it is not lost at the end; an empty list gives
// an empty text.
QString commaText(const QStringList &items)
{
    QStringList out;
    for (const QString &item : items) {
        bool quote = item.isEmpty();
        for (QChar c : item)
            if (c <= QLatin1Char(' ') || c == QLatin1Char(',') || c == QLatin1Char('"'))
                quote = true;
        if (quote) {
            QString q = item;
            q.replace(QLatin1Char('"'), QLatin1String("\"\""));
            out << QLatin1Char('"') + q + QLatin1Char('"');
        } else {
            out << item;
        }
    }
    return out.join(QLatin1Char(','));
}

QStringList fromCommaText(const QString &text)
{
    QStringList items;
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        while (i < n && text[i] <= QLatin1Char(' '))
            ++i;
        if (i >= n)
            break;
        QString item;
        if (text[i] == QLatin1Char('"')) {
            for (++i; i < n; ++i) {
                // A doubled quote adds one quote to the item and a single one ends it; what
                // follows up to the comma is skipped.
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"'))
                        ++i;
                    else {
                        ++i;
                        break;
                    }
                }
                item += text[i];
            }
            while (i < n && text[i] != QLatin1Char(','))
                ++i;
        } else {
            while (i < n && text[i] != QLatin1Char(',') && text[i] > QLatin1Char(' '))
                item += text[i++];
            while (i < n && text[i] != QLatin1Char(','))
                ++i;
        }
        items << item;
        // A trailing comma adds no item: "a," gives one, "a,,b" gives three.
        if (i < n && text[i] == QLatin1Char(','))
            ++i;
    }
    return items;
}

// --- title sorts ---

static int lastLineHolding(const QStringList &linhas, const QString &marker)
{
    // Searching backwards finds the marker written last when the text holds several.
    for (int i = int(linhas.size()) - 1; i >= 0; --i)
        if (linhas[i].contains(marker))
            return i;
    return -1;
}

static bool anyLineHolds(const QStringList &linhas, const QString &marker)
{
    return lastLineHolding(linhas, marker) >= 0;
}

// Everything from the first order marker on is replaced. Without a marker the statement is
// wrapped, so that the sort applies to its whole result: SELECT A FROM T becomes SELECT * FROM
// (SELECT A FROM T) X, followed by the marker and the ORDER BY.
QString sortByColumnSql(const QString &sql, const QString &campo)
{
    const int at = int(sql.indexOf(kClausulaOrderBy));
    QString prefix =
        at >= 0 ? sql.left(at) : QStringLiteral("SELECT * FROM (") + sql + QStringLiteral(") X");
    // An earlier sort left a line break before its marker; dropping it keeps repeated sorts from
    // adding blank lines.
    if (prefix.endsWith(QLatin1Char('\n')))
        prefix.chop(1);
    return prefix + QLatin1Char('\n') + kClausulaOrderBy + QStringLiteral("\nORDER BY ") +
           columnName(campo);
}

// Only an ascending sort on this very column turns to descending; another column, no sort or a
// descending one gives ascending.
QString toggleTitleSortSql(const QString &sql, const QString &campo)
{
    const bool ascending =
        sql.contains(QStringLiteral("ORDER BY ") + columnName(campo) + kOrderAsc);
    return sortByColumnSql(sql, campo) + (ascending ? kOrderDesc : kOrderAsc);
}

// Cuts linhas at the last ORDER BY marker line; true when there was one.
static bool cortaNaOrdem(QStringList &linhas)
{
    const int order = lastLineHolding(linhas, kClausulaOrderBy);
    if (order >= 0)
        linhas = linhas.mid(0, order);
    return order >= 0;
}

static QStringList ordenadas(QStringList linhas, const QString &campo, const QString &sufixo = {})
{
    linhas << kClausulaOrderBy << QStringLiteral("ORDER BY ") + columnName(campo) + sufixo;
    return linhas;
}

QStringList sortEntryGrid5ByTitleSql(const QStringList &linhas, const QString &campo,
                                     const QString &direcao)
{
    QStringList out = linhas;
    cortaNaOrdem(out);
    // If the text has no WHERE marker, one goes in ahead of the sort lines, so the markers stand
    // in the order WHERE, then ORDER BY.
    if (!anyLineHolds(out, kClausulaWhere))
        out << kClausulaWhere;
    return ordenadas(out, campo, direcao.isEmpty() ? QString() : QLatin1Char(' ') + direcao);
}

QStringList sortDetailByTitleSql(const QStringList &linhas, const QString &campo)
{
    QStringList out = linhas;
    // The WHERE marker is added only when there was no sort to cut, so sorting a second time does
    // not add another.
    if (!cortaNaOrdem(out))
        out << kClausulaWhere;
    return ordenadas(out, campo);
}

QStringList sortLookupByTitleSql(const QStringList &linhas, const QString &campo)
{
    QStringList out = linhas;
    cortaNaOrdem(out);
    return ordenadas(out, campo);
}

// Works without markers: the text is cut at the first "where" and "order by" into head, condition
// and old sort, and then put together again.
QString toggleColumnOrderSql(const QString &sql, const QString &campo)
{
    const QString lower = sql.toLower();
    const int where = int(lower.indexOf(QLatin1String("where")));
    const int order = int(lower.indexOf(QLatin1String("order by")));
    QString head = sql;
    QString condition;
    if (where >= 0) {
        head = sql.left(where);
        const int end = order > where ? order : int(sql.size());
        // The 5 is the length of "where", as the 8 below is that of "order by".
        condition = sql.mid(where + 5, end - where - 5).trimmed();
    } else if (order >= 0) {
        head = sql.left(order);
    }
    const QString oldOrder = order >= 0 ? sql.mid(order + 8).trimmed() : QString();
    const QString column = columnName(campo);
    QString out = head;
    if (!condition.isEmpty())
        out += QStringLiteral(" where ") + condition;
    // An old sort on the bare column, without a direction, is dropped. Otherwise ascending turns
    // to descending, and anything else becomes ascending.
    if (oldOrder != column) {
        const bool ascending = sql.contains(QStringLiteral(" order by ") + column + kOrderAsc);
        out += QStringLiteral(" order by ") + column + (ascending ? kOrderDesc : kOrderAsc);
    }
    return out;
}

// --- free-text filter ---

QString filterOrderClause(const QStringList &ordem)
{
    if (ordem.isEmpty())
        return {};
    static const QRegularExpression desc(QStringLiteral("^(.*) desc$"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList columns;
    for (const QString &item : ordem) {
        // An item such as "NOME desc" is split, so that only NOME goes through columnName and the
        // direction stays outside.
        const auto m = desc.match(item);
        columns << (m.hasMatch() ? columnName(m.captured(1)) + QStringLiteral(" desc")
                                 : columnName(item));
    }
    return kClausulaOrderBy + QStringLiteral(" order by ") + columns.join(QLatin1Char(','));
}

FreeFilterSql freeFilterSql(const QString &base, const QString &condicao, const QString &extra,
                            const QStringList &ordem)
{
    const QString m = condicao.trimmed();
    const QString e = extra.trimmed();
    QString c;
    // The parentheses keep an OR in the typed condition together: A=1 OR B=2 with extra C=3 gives
    // (A=1 OR B=2) AND (C=3), so C=3 holds for both sides.
    if (!m.isEmpty() && !e.isEmpty())
        c = QStringLiteral("(") + m + QStringLiteral(") AND (") + e + QStringLiteral(")");
    else if (!m.isEmpty())
        c = QStringLiteral("(") + m + QStringLiteral(")");
    else if (!e.isEmpty())
        c = QStringLiteral("(") + e + QStringLiteral(")");
    const QString s = filterOrderClause(ordem);
    const QString from = QStringLiteral("SELECT * FROM ( ") + base + QStringLiteral(") X");
    FreeFilterSql out;
    // The test text carries the same condition and sort, but 1 = 0 makes it return no rows, so
    // opening it only shows whether the server accepts the text.
    out.teste = from +
                (c.isEmpty() ? QStringLiteral(" where 1 = 0")
                             : QStringLiteral(" where ") + c + QStringLiteral(" and 1 = 0")) +
                s;
    out.resultado = from + (c.isEmpty() ? QString() : QStringLiteral(" where ") + c) + s;
    return out;
}

// --- criteria filter ---

namespace {

struct Operador
{
    const char *nome;
    const char *sql;
};

// The three operators that map to LIKE differ in where criterionSql puts the % signs.
const Operador kOperadores[] = {
    {"CONTENDO", "LIKE"},   {"DENTRO", "IN"}, {"DIFERENTE", "<>"},   {"ENTRE", "BETWEEN"},
    {"FINALIZADO", "LIKE"}, {"IGUAL", "="},   {"INICIADO", "LIKE"},  {"MAIOR", ">"},
    {"MAIOR IGUAL", ">="},  {"MENOR", "<"},   {"MENOR IGUAL", "<="}, {"NULO", "IS NULL"},
};

const Operador *operadorPorNome(const QString &nome)
{
    for (const Operador &o : kOperadores)
        if (nome == QLatin1String(o.nome))
            return &o;
    return nullptr;
}

} // namespace

QStringList criterionOperators()
{
    QStringList names;
    for (const Operador &o : kOperadores)
        names << QString::fromLatin1(o.nome);
    return names;
}

CriterionSql
criterionSql(const QStringList &linhas, const QList<Criterion> &criterios,
             const std::function<std::optional<ValueKind>(const QString &)> &tipoDoCampo)
{
    CriterionSql out;
    out.linhas = linhas;
    // a marker on the first line is the screen's own text, not a rewrite
    const int where = lastLineHolding(out.linhas, kClausulaWhere);
    const int order = lastLineHolding(out.linhas, kClausulaOrderBy);
    // The sort is cut before the condition. A WHERE marker that stood after it has gone with it,
    // which the size test below detects.
    if (order > 0) {
        out.ordem = out.linhas.mid(order);
        out.linhas = out.linhas.mid(0, order);
    }
    if (where > 0 && where < out.linhas.size())
        out.linhas = out.linhas.mid(0, where);

    for (int i = 0; i < criterios.size(); ++i) {
        const Criterion &c = criterios[i];
        const QString conector = c.conector.trimmed();
        const QString campo = c.campo.trimmed();
        const Operador *op = operadorPorNome(c.operador.trimmed());
        const auto tipo = tipoDoCampo(campo);
        // The first row that cannot be converted ends the whole conversion, even a row left blank;
        // the caller must then test falha or ok() before using the lines.
        if (!op || !tipo) {
            out.falha = CriterionFailure::InvalidValue;
            return out;
        }
        const QString nome = QString::fromLatin1(op->nome);
        const bool like = QLatin1String(op->sql) == QLatin1String("LIKE");
        auto literal = [&](const QString &v) -> std::optional<QString> {
            auto l = literalSql(*tipo, v);
            if (!l)
                out.falha = *tipo == ValueKind::Date ? CriterionFailure::InvalidDate
                                                     : CriterionFailure::InvalidValue;
            return l;
        };
        QString valor;
        if (like) {
            const QString v = c.valor1.trimmed();
            // With AB typed, INICIADO gives AB%, FINALIZADO gives %AB and CONTENDO gives %AB%.
            const QString pattern = nome == QLatin1String("INICIADO") ? v + QLatin1Char('%')
                                    : nome == QLatin1String("FINALIZADO")
                                        ? QLatin1Char('%') + v
                                        : QLatin1Char('%') + v + QLatin1Char('%');
            valor = textLiteral(pattern);
        } else if (nome == QLatin1String("ENTRE")) {
            const auto a = literal(c.valor1);
            // The second value is tried only after the first was read, so falha reports the first
            // problem.
            const auto b = a ? literal(c.valor2) : std::nullopt;
            if (!a || !b)
                return out;
            valor = *a + QStringLiteral(" AND ") + *b;
        } else if (nome == QLatin1String("DENTRO")) {
            QStringList list;
            // The comma separates items here and cannot be a decimal sign: for a number field
            // "1,5" gives (1,5), two values. One unreadable item refuses the whole list.
            for (const QString &item : c.valor1.split(QLatin1Char(','))) {
                const auto l = literal(item);
                if (!l)
                    return out;
                list << *l;
            }
            valor = QLatin1Char('(') + list.join(QLatin1Char(',')) + QLatin1Char(')');
        } else if (nome != QLatin1String("NULO")) {
            const auto l = literal(c.valor1);
            if (!l)
                return out;
            valor = *l;
        }
        if (i == 0)
            out.linhas << kClausulaWhere << QStringLiteral("WHERE ");
        // The connector joins a row to the one before it, so that of the first row is ignored;
        // anything but OU counts as AND.
        const QString juncao = i == 0                            ? QString()
                               : conector == QLatin1String("OU") ? QStringLiteral("OR")
                                                                 : QStringLiteral("AND");
        out.linhas << juncao + QStringLiteral("  ") +
                          (like ? columnAsText(campo) + QLatin1Char(' ') + likeSql(valor)
                                : columnName(campo) + QLatin1Char(' ') + QLatin1String(op->sql) +
                                      QLatin1Char(' ') + valor);
    }
    out.teste = out.linhas;
    // Without criteria no WHERE line was written, so the test text brings its own.
    out.teste << (criterios.isEmpty() ? QStringLiteral("WHERE 1 = 0")
                                      : QStringLiteral("AND 1 = 0"));
    return out;
}

// --- word search ---

static bool isLikeOperator(const QString &operador)
{
    return operador == QLatin1String("Contendo") || operador == QLatin1String("Iniciado") ||
           operador == QLatin1String("Finalizado");
}

QString Predicado(const QString &operador, const QString &valor)
{
    const QString v = valor.trimmed();
    if (operador == QLatin1String("Contendo"))
        return likeSql(textLiteral(QLatin1Char('%') + v + QLatin1Char('%'))) + QLatin1Char(' ');
    if (operador == QLatin1String("Iniciado"))
        return likeSql(textLiteral(v + QLatin1Char('%'))) + QLatin1Char(' ');
    if (operador == QLatin1String("Finalizado"))
        return likeSql(textLiteral(QLatin1Char('%') + v)) + QLatin1Char(' ');
    // Other operators go into the SQL as they are, so operador must be valid SQL here, such as =
    // or <>.
    return operador + QLatin1Char(' ') + textLiteral(v) + QLatin1Char(' ');
}

QString lookupCondition(LetterCase caixa, const QString &campo, const QString &operador,
                        const QString &texto)
{
    QString expression;
    QString value = texto;
    // For Upper and Lower the column and the typed text are folded the same way, so letter case
    // does not matter. AsTyped casts to text only for LIKE; with other operators the column is
    // compared in its own type.
    switch (caixa) {
    case LetterCase::Upper:
        value = texto.toUpper();
        expression = QStringLiteral("Upper(") + columnAsText(campo) + QLatin1Char(')');
        break;
    case LetterCase::Lower:
        value = texto.toLower();
        expression = QStringLiteral("Lower(") + columnAsText(campo) + QLatin1Char(')');
        break;
    case LetterCase::AsTyped:
        expression = isLikeOperator(operador) ? columnAsText(campo) : columnName(campo);
        break;
    }
    return QStringLiteral("WHERE ") + expression + QLatin1Char(' ') + Predicado(operador, value);
}

QStringList insertLookupCondition(const QStringList &linhas, const QString &condicao,
                                  const QStringList &extra)
{
    QStringList out = linhas;
    const int where = lastLineHolding(out, kClausulaWhere);
    const int order = lastLineHolding(out, kClausulaOrderBy);
    int at = int(out.size());
    if (where >= 0 && order >= 0) {
        at = std::min(where, order);
        const int end = std::max(where, order);
        out.erase(out.begin() + at, out.begin() + end);
    } else if (where >= 0) {
        at = where;
        // With no sort after it, the old condition reaches to the end of the text.
        out = out.mid(0, where);
    } else if (order >= 0) {
        at = order;
    }
    // The marker is written again with the condition, so that the next search replaces this one
    // instead of adding to it.
    QStringList added{kClausulaWhere, condicao};
    added << extra;
    for (int i = 0; i < added.size(); ++i)
        out.insert(at + i, added[i]);
    return out;
}

} // namespace framework
