/*
 * Reads, converts, checks and writes one column's value for the row its Query stands on. A Field
 * holds no value itself: it passes its index to the Query, which answers with a held QVariant,
 * with the server's text, or with neither for NULL. The typed getters parse that text directly
 * where the kind allows and otherwise go through value(). Setters hand the value to the Query,
 * while coerce, converted and checkLimits turn a value into the field's kind or refuse it with a
 * UsageError.
 */
#include "field.h"

#include "displayformat.h"
#include "error.h"
#include "query.h"
#include "queryprivate.h"
#include "statementtext.h"

#include <platform/text/formats.h>

#include <QFile>
#include <QLocale>

#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

namespace db {

// m_lowerName is taken from m_name, because name has been moved from by then; m_name must stay
// declared first.
Field::Field(Query *query, QString name, FieldKind kind, int index, bool calculated)
    : m_query(query), m_name(std::move(name)), m_lowerName(m_name.toLower()), m_kind(kind),
      m_index(index), m_calculated(calculated)
{}

QString Field::className() const
{
    switch (m_kind) {
    case FieldKind::String:
        return QStringLiteral("TStringField");
    case FieldKind::DateTime:
        return QStringLiteral("TDateTimeField");
    case FieldKind::Float:
        return QStringLiteral("TFloatField");
    case FieldKind::Integer:
        return QStringLiteral("TIntegerField");
    case FieldKind::Memo:
        return QStringLiteral("TMemoField");
    case FieldKind::Blob:
        return QStringLiteral("TBlobField");
    case FieldKind::Boolean:
        return QStringLiteral("TBooleanField");
    }
    return QString();
}

QVariant Field::value() const
{
    return m_query->currentValue(m_index);
}

bool Field::isNull() const
{
    return m_query->currentIsNull(m_index);
}

QVariant Field::oldValue() const
{
    return m_query->oldValueOf(m_index);
}

QString Field::format(const QVariant &v, bool display) const
{
    // This precedes the format checks, so DisplayFormat has no effect on the text of String and
    // Memo fields.
    if (v.typeId() == QMetaType::QString &&
        (m_kind == FieldKind::String || m_kind == FieldKind::Memo))
        return *static_cast<const QString *>(v.constData()); // a text is shown as it is held
    if (v.isNull())
        return QString();
    switch (m_kind) {
    case FieldKind::Float:
    case FieldKind::Integer:
        if (display && !m_displayFormat.isEmpty())
            return text::formatFloat(m_displayFormat, v.toDouble());
        if (m_kind == FieldKind::Integer)
            return QString::number(v.toLongLong());
        return text::formatFloat(QString(), v.toDouble());
    case FieldKind::DateTime:
        if (display && !m_displayFormat.isEmpty())
            return text::formatDateTime(m_displayFormat, v.toDateTime());
        return text::formatDateTime(QString(), v.toDateTime());
    case FieldKind::Boolean:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldKind::Blob:
        // Each byte becomes one character, so binary data isn't decoded as UTF-8 and no byte is
        // lost.
        return QString::fromLatin1(v.toByteArray());
    default:
        return v.toString();
    }
}

namespace {

// A fetched number column's text read as the row's value reads it (detail::decode).
double fetchedFloat(const char *text, int length)
{
    // from_chars ignores the locale and needs no closing NUL, which is why the length is passed.
    // Text it can't read leaves d at 0.
    double d = 0;
    std::from_chars(text, text + length, d);
    return d;
}

int fetchedInteger(const char *text, int length)
{
    int i = 0;
    std::from_chars(text, text + length, i);
    return i;
}

} // namespace

// A fetched row's value is read from the server's text where the kind allows, without making
// the QVariant value() would make and drop.
QString Field::readText(bool display) const
{
    // held wins over text: a value kept as a QVariant is used first, then the server's text, and a
    // cell with neither is NULL and reads as an empty string.
    const Query::Cell cell = m_query->currentCell(m_index);
    if (cell.held) {
        // what format gives a held text of a text field and a cell with no value, here with no
        // call: the reads of a row being built
        const int type = detail::heldTypeId(*cell.held);
        if (type == QMetaType::QString &&
            (m_kind == FieldKind::String || m_kind == FieldKind::Memo))
            return *static_cast<const QString *>(cell.held->constData());
        if (type == QMetaType::UnknownType)
            return QString();
        return format(*cell.held, display);
    }
    if (!cell.text)
        return QString();
    switch (m_kind) {
    case FieldKind::String:
    case FieldKind::Memo:
        return QString::fromUtf8(cell.text, cell.length);
    case FieldKind::Float:
    case FieldKind::Integer: {
        const bool integer = m_kind == FieldKind::Integer;
        const double d =
            integer ? fetchedInteger(cell.text, cell.length) : fetchedFloat(cell.text, cell.length);
        if (display && !m_displayFormat.isEmpty())
            return text::formatFloat(m_displayFormat, d);
        if (integer)
            return QString::number(qlonglong(d));
        return text::formatFloat(QString(), d);
    }
    default:
        return format(value(), display);
    }
}

QString Field::asString() const
{
    return readText(false);
}

QString Field::displayText() const
{
    return readText(true);
}

// Null reads as 0. A text is parsed by coerceNumber, so an empty one also gives 0 and one that is
// no number throws a UsageError naming the field's caption.
double Field::numberOf(const QVariant &v) const
{
    // the type asked once: a row's unwritten cell (no value at all) is the usual other case
    const int type = v.data_ptr().typeId();
    if (type == QMetaType::Double)
        return *static_cast<const double *>(v.constData());
    if (type == QMetaType::UnknownType || v.isNull())
        return 0;
    if (type == QMetaType::QString)
        return coerceNumber(v.toString(), displayLabel()).toDouble();
    return v.toDouble();
}

double Field::asFloat() const
{
    const Query::Cell cell = m_query->currentCell(m_index);
    if (cell.held) {
        // a number written to the row, as numberOf reads it first (the reads of a row being
        // built): in place, no call
        if (detail::heldTypeId(*cell.held) == QMetaType::Double)
            return *static_cast<const double *>(cell.held->constData());
        return numberOf(*cell.held);
    }
    if (!cell.text)
        return 0;
    switch (m_kind) {
    case FieldKind::Float:
        return fetchedFloat(cell.text, cell.length);
    case FieldKind::Integer:
        return fetchedInteger(cell.text, cell.length);
    case FieldKind::String:
    case FieldKind::Memo:
        // A text column is read as if its content had been typed, so "1,5" gives 1.5 and a
        // non-number throws.
        return coerceNumber(QString::fromUtf8(cell.text, cell.length), displayLabel()).toDouble();
    default:
        return numberOf(value());
    }
}

int Field::asInteger() const
{
    // Rounds as asLargeInt does: a Float of 2.5 gives 3.
    return int(asLargeInt());
}

qint64 Field::asLargeInt() const
{
    const Query::Cell cell = m_query->currentCell(m_index);
    if (cell.text && m_kind == FieldKind::Integer)
        return fetchedInteger(cell.text, cell.length);
    if (cell.text && m_kind == FieldKind::Float)
        return qRound64(fetchedFloat(cell.text, cell.length));
    // The remaining cells, held or of another kind, are gathered in one variant; a cell with
    // neither stays invalid and gives 0 below.
    const QVariant v = cell.held ? *cell.held : cell.text ? value() : QVariant();
    if (v.isNull())
        return 0;
    // Doubles and texts are rounded through numberOf, so a held text "2,5" gives 3, where
    // toLongLong would not read the comma.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::QString)
        return qRound64(numberOf(v));
    return v.toLongLong();
}

QDateTime Field::asDateTime() const
{
    const QVariant v = value();
    if (v.isNull())
        return QDateTime();
    if (v.typeId() == QMetaType::QString)
        return coerceDateTime(v.toString(), displayLabel()).toDateTime();
    return v.toDateTime();
}

bool Field::asBoolean() const
{
    const QVariant v = value();
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        // The first letter decides after trimming: "true", "Yes" and "Sim" are true, "Não" is
        // false. QVariant's own toBool would take "N" as true, since it treats only empty, "0" and
        // "false" texts as false.
        const QString s = v.toString().trimmed().toUpper();
        return s.startsWith(QLatin1Char('T')) || s.startsWith(QLatin1Char('Y')) ||
               s.startsWith(QLatin1Char('S')) || s == QLatin1String("1");
    }
    if (v.typeId() == QMetaType::Double)
        return v.toDouble() != 0;
    return v.toBool();
}

QByteArray Field::asBytes() const
{
    const QVariant v = value();
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}

namespace {

// Kept out of line so that the inlined check in its callers doesn't carry the message building.
[[noreturn, gnu::cold, gnu::noinline]] void refuseUnsendable(int bad, const Field &f)
{
    throw UsageError(
        QStringLiteral("O texto do campo %1 contém o caractere %2, que não pode ser gravado.")
            .arg(f.displayLabel(), detail::unsendableCharacterName(bad)));
}

// in its callers' frames: every text a row is written passes here
[[gnu::always_inline]] inline void checkSendable(const QString &s, const Field &f)
{
    // A quick first test settles texts with nothing suspicious; only the rest get the exact scan,
    // which returns a negative number when it finds nothing to refuse.
    if (!detail::maySendBadly(s))
        return;
    if (const int bad = detail::unsendableCharacter(s); bad >= 0)
        refuseUnsendable(bad, f);
}

} // namespace

void Field::setRequired(bool r)
{
    m_required = r;
    // The flag is only raised here: lowering it when one field stops being required could hide
    // another that still is.
    if (r)
        m_query->m_mayRequire = true;
}

// Lets the inline given() in the header reach checkSendable, which is local to this file.
void Field::checkText(const QString &text) const
{
    checkSendable(text, *this);
}

QVariant Field::coerce(const QVariant &v) const
{
    // the variant's type read once, and a value of the field's own type checked where it stands
    // and kept as given
    const int type = v.data_ptr().typeId();
    switch (given(v, type)) {
    case Given::Kept:
        return v;
    case Given::Null:
        return QVariant();
    case Given::Converted:
        break;
    }
    return converted(v, type);
}

// The path for values that given() couldn't settle, such as a text for a Float field or a double
// for an Integer one.
QVariant Field::converted(const QVariant &v, int type) const
{
    if (v.isNull())
        return QVariant();
    switch (m_kind) {
    case FieldKind::String:
    case FieldKind::Memo: {
        QString s;
        if (type == QMetaType::Double)
            s = text::formatFloat(QString(), v.toDouble());
        else if (type == QMetaType::QDateTime)
            s = text::formatDateTime(QString(), v.toDateTime());
        else
            s = v.toString();
        checkSendable(s, *this);
        return s.isEmpty() ? QVariant() : QVariant(s);
    }
    case FieldKind::Float:
    case FieldKind::Integer: {
        QVariant d;
        if (type == QMetaType::QString) {
            d = coerceNumber(v.toString(), displayLabel());
            // An empty text is NULL and must leave before checkRange, which would otherwise see it
            // as 0.
            if (d.isNull())
                return d;
        } else if (m_kind == FieldKind::Integer && type != QMetaType::Double) {
            bool ok = false;
            const qint64 i = v.toLongLong(&ok);
            d = ok ? QVariant(double(i)) : QVariant(v.toDouble());
        } else {
            d = QVariant(v.toDouble());
        }
        // Checked before the cast below, because 3000000000 doesn't fit an int and would be stored
        // as another number. A value that passes is rounded for an Integer field, so 2.5 becomes
        // 3.
        checkRange(d.toDouble(), v);
        if (m_kind == FieldKind::Integer)
            return QVariant(int(qRound64(d.toDouble())));
        return d;
    }
    case FieldKind::DateTime: {
        if (type == QMetaType::QDateTime) {
            checkDateRange(*static_cast<const QDateTime *>(v.constData()), displayLabel());
            return v;
        }
        const QDateTime d = type == QMetaType::QString
                                ? coerceDateTime(v.toString(), displayLabel()).toDateTime()
                            : type == QMetaType::QDate ? v.toDate().startOfDay()
                                                       : v.toDateTime();
        checkDateRange(d, displayLabel());
        if (type == QMetaType::QString && d.isNull())
            return QVariant(); // an empty text
        return QVariant(d);
    }
    case FieldKind::Blob:
        if (type == QMetaType::QString)
            return QVariant(v.toString().toUtf8());
        return QVariant(v.toByteArray());
    case FieldKind::Boolean:
        return QVariant(v.toBool());
    }
    return v;
}

namespace {

// 10^n: the powers a double holds exactly from a table (the values std::pow gives), the others
// through std::pow.
double powerOfTen(int n)
{
    // The table ends at 22 because 5^22 is the largest power of five below 2^53, so 10^23 has no
    // exact double.
    static constexpr double exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    return n >= 0 && n < int(std::size(exact)) ? exact[n] : std::pow(10.0, n);
}

} // namespace

void Field::checkLimits(double d, const QVariant &given) const
{
    // the value as the message shows it, written only for a refusal
    const auto text = [&] {
        return given.typeId() == QMetaType::QString
                   ? given.toString().trimmed()
                   : QString::number(d, 'f', m_scale > 0 ? m_scale : 0);
    };
    // This comes first because NaN compares false with everything and would slip past the limits
    // below.
    if (!std::isfinite(d))
        throw UsageError(QStringLiteral("'%1' não é um valor numérico válido para o campo %2")
                             .arg(text(), displayLabel()));
    if (m_kind == FieldKind::Integer) {
        // The half allows for the rounding done when the value is converted: 2147483647.4 becomes
        // 2147483647 and passes, while 2147483647.5 would become 2147483648 and is refused.
        if (d >= std::numeric_limits<int>::max() + 0.5 || d < std::numeric_limits<int>::min() - 0.5)
            throw UsageError(
                QStringLiteral(
                    "O valor %1 está fora do limite do campo %2 (de %3 a %4); nada foi gravado.")
                    .arg(text(), displayLabel())
                    .arg(std::numeric_limits<int>::min())
                    .arg(std::numeric_limits<int>::max()));
        return;
    }
    // -1 stands for no refusal, since 0 is a real count: size 2 and scale 2 leave no digit before
    // the point.
    int digits = -1; // digits before the decimal point the column holds
    if (m_size > 0 && m_scale >= 0 && m_scale <= m_size) {
        // as the server rounds it to the column's scale
        const double factor = powerOfTen(m_scale);
        // With size 5 and scale 2 the limit is 10^3. 999.994 rounds to 999.99 and passes; 999.996
        // gives 99999.6, rounds to 100000, becomes 1000 and is refused with 3 digits.
        const double rounded = std::round(std::fabs(d) * factor) / factor;
        if (rounded >= powerOfTen(m_size - m_scale))
            digits = m_size - m_scale;
    }
    if (digits >= 0)
        throw UsageError(
            QStringLiteral(
                "O valor %1 é grande demais para o campo %2 (no máximo %3 dígitos antes da "
                "vírgula); nada foi gravado.")
                .arg(text(), displayLabel())
                .arg(digits));
}

void Field::setValue(const QVariant &v)
{
    m_query->setCurrentValue(*this, v);
}

void Field::setValue(QVariant &&v)
{
    m_query->setCurrentValue(*this, std::move(v));
}

void Field::setAsFloat(double value)
{
    m_query->setCurrentNumber(*this, value);
}

void Field::setAsString(const QString &v)
{
    setValue(v);
}

// A file that can't be opened throws before the row is touched. The whole content is read into
// memory, then decoded as UTF-8 for text kinds or passed on as raw bytes.
void Field::loadFromFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw UsageError(QStringLiteral("Não foi possível ler o arquivo '%1'").arg(path));
    const QByteArray data = f.readAll();
    if (m_kind == FieldKind::Memo || m_kind == FieldKind::String)
        setValue(QString::fromUtf8(data));
    else
        setValue(data);
    setModified(true);
}

// An existing file is replaced, and a NULL value leaves it empty. Memo and String texts are
// written as UTF-8, so loadFromFile can read them back.
void Field::saveToFile(const QString &path) const
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw UsageError(QStringLiteral("Não foi possível gravar o arquivo '%1'").arg(path));
    f.write(asBytes());
}

bool Field::isModified() const
{
    return m_query->fieldModified(m_index);
}

void Field::setModified(bool modified)
{
    m_query->setFieldModified(m_index, modified);
}

// A width set by code wins. Otherwise a String uses its declared length, or 20 when unbounded, and
// the other kinds fixed widths.
int Field::displayWidth() const
{
    if (m_displayWidth > 0)
        return m_displayWidth;
    switch (m_kind) {
    case FieldKind::String:
        return m_size > 0 ? m_size : 20;
    case FieldKind::DateTime:
        return 18;
    case FieldKind::Integer:
        return 10;
    default:
        return 10;
    }
}

void Field::setDisplayFormat(const QString &f)
{
    // An unchanged format returns early, so controls aren't told to refresh for nothing; a closed
    // query sends no signal either.
    if (f == m_displayFormat)
        return;
    m_displayFormat = f;
    if (m_query && m_query->isActive())
        Q_EMIT m_query->dataChanged(this);
}

} // namespace db
