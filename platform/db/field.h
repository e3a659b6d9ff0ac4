#pragma once

#include "types.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cmath>
#include <functional>

namespace db {

class Query;

/// A column of a dataset (or a calculated field added by code). Reads and writes go to the
/// dataset's current row (the edit buffer in edit/insert state). Owned by its Query; a Field
/// object stays the same across reopenings of the same SQL as long as the column name stays.
class Field
{
public:
    Field(Query *query, QString name, FieldKind kind, int index, bool calculated = false);
    Field(const Field &) = delete;
    Field &operator=(const Field &) = delete;

    Query *dataSet() const { return m_query; }
    /// The column name as the server returned it (unquoted names in lower case).
    const QString &fieldName() const { return m_name; }
    /// The name in lower case, as fields are found and watched by name.
    const QString &lowerName() const { return m_lowerName; }
    /// Position among the dataset's fields (0-based).
    int index() const { return m_index; }
    FieldKind kind() const { return m_kind; }
    /// The original class name: "TStringField", "TDateTimeField", "TFloatField",
    /// "TIntegerField", "TMemoField", "TBlobField", "TBooleanField".
    QString className() const;
    bool isCalculated() const { return m_calculated; }
    bool isBlob() const { return m_kind == FieldKind::Blob || m_kind == FieldKind::Memo; }
    bool isNumeric() const { return m_kind == FieldKind::Float || m_kind == FieldKind::Integer; }

    // --- values of the current row ---
    QVariant value() const;
    /// True when the value is NULL; reads the NULL flag without converting the value.
    bool isNull() const;
    /// The text form (numbers and dates in the default QLocale, as FloatToStr/DateTimeToStr).
    QString asString() const;
    double asFloat() const;
    int asInteger() const;
    qint64 asLargeInt() const;
    QDateTime asDateTime() const;
    bool asBoolean() const;
    QByteArray asBytes() const;
    /// The value formatted with DisplayFormat (the text a grid shows).
    QString displayText() const;

    /// The value as fetched (before any change in the cache); null for an inserted row.
    QVariant oldValue() const;
    /// The value being edited (the current value outside edit/insert).
    QVariant newValue() const { return value(); }

    /// Setters: the dataset must be in edit or insert state (a data-aware control calls
    /// DataSource::edit() first). An empty text stores NULL (Oracle).
    /// @throw UsageError when the dataset is not in edit/insert state or the field is read-only;
    ///        UsageError with a Portuguese message when the text is no valid value of the kind.
    void setValue(const QVariant &value);
    /// The same, a value given away moved into the row, not copied.
    void setValue(QVariant &&value);
    void setAsString(const QString &value);
    /// The same as setValue of the number.
    void setAsFloat(double value);
    void setAsInteger(qint64 value) { setValue(value); }
    void setAsDateTime(const QDateTime &value) { setValue(value); }
    void setAsBoolean(bool value) { setValue(value); }
    void setAsBytes(const QByteArray &value) { setValue(value); }
    void clear() { setValue(QVariant()); }

    /// Blob data from and to a file. @throw UsageError when the file cannot be read/written.
    void loadFromFile(const QString &path);
    void saveToFile(const QString &path) const;

    /// Set when the field was written in the current edit/insert (blobs: TBlobField.Modified);
    /// cleared by edit, insert, post and cancel.
    bool isModified() const;
    void setModified(bool modified);

    // --- properties changeable at run time ---
    const QString &displayFormat() const { return m_displayFormat; }
    /// Controls showing the field take a new format at once, as when it is set after the open.
    void setDisplayFormat(const QString &f);
    const QString &editMask() const { return m_editMask; }
    void setEditMask(const QString &m) { m_editMask = m; }
    /// The caption (defaults to the field name).
    QString displayLabel() const { return m_displayLabel.isEmpty() ? m_name : m_displayLabel; }
    void setDisplayLabel(const QString &l) { m_displayLabel = l; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool v) { m_visible = v; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool r) { m_readOnly = r; }
    bool isRequired() const { return m_required; }
    void setRequired(bool r);
    /// Declared length of a varchar/char column (0 when unbounded); the precision of a numeric.
    int size() const { return m_size; }
    void setSize(int s) { m_size = s; }
    /// Scale of a numeric column (-1 when unconstrained).
    int scale() const { return m_scale; }
    /// Width in characters a grid may use (DisplayWidth).
    int displayWidth() const;
    void setDisplayWidth(int w) { m_displayWidth = w; }

    /// Runs after the field's value was set (TField.OnChange). May throw.
    std::function<void(Field &)> onChange;
    /// Runs before the value is stored, with the new value (TField.OnValidate). May throw.
    std::function<void(Field &, const QVariant &)> onValidate;

    /// A value of this field as text: display = with DisplayFormat (grids), else as AsString.
    QString format(const QVariant &value, bool display) const;

    /// Converts value to the field's kind (used by the dataset; empty text -> NULL).
    /// @throw UsageError (Portuguese message naming displayLabel()) when the value is not valid
    ///        for the kind, is a number beyond the column's precision or range, or a text
    ///        holding a NUL character.
    QVariant coerce(const QVariant &value) const;
    QVariant coerce(QVariant &&value) const;
    /// coerce of a value given away, in its own place: a value of the field's own type stays
    /// where it is.
    void coerceInPlace(QVariant &value) const;

private:
    friend class Query;
    /// What a value of the field's own type needs: kept as given, or nothing (an empty text),
    /// checked where it stands; any other value is converted.
    enum class Given { Kept, Null, Converted };
    Given given(const QVariant &value, int type) const;
    // Refuses a text holding what cannot be sent (a NUL, half of a UTF-16 pair).
    void checkText(const QString &text) const;
    QVariant converted(const QVariant &value, int type) const;
    // Refuses a number the column cannot hold (its precision, or the integer's range), naming
    // the field by its caption.
    void checkRange(double value, const QVariant &given) const
    {
        // a finite number of a column without a precision has nothing to refuse
        if (!std::isfinite(value) || m_kind == FieldKind::Integer ||
            (m_size > 0 && m_scale >= 0 && m_scale <= m_size))
            checkLimits(value, given);
    }
    void checkLimits(double value, const QVariant &given) const;
    // asString (display false) and displayText.
    QString readText(bool display) const;
    // A value as asFloat reads it.
    double numberOf(const QVariant &value) const;
    Query *m_query;
    QString m_name;
    QString m_lowerName;
    FieldKind m_kind;
    int m_index;
    bool m_calculated;
    QString m_displayFormat;
    QString m_editMask;
    QString m_displayLabel;
    bool m_visible = true;
    bool m_readOnly = false;
    bool m_required = false;
    int m_size = 0;
    int m_scale = -1;
    int m_displayWidth = 0;
};

inline Field::Given Field::given(const QVariant &v, int type) const
{
    // no value at all (a field cleared) is null for every kind, as converted reads it
    if (type == QMetaType::UnknownType)
        return Given::Null;
    // a double or an int is never null, and a text is null only when empty
    switch (m_kind) {
    case FieldKind::Float:
        if (type == QMetaType::Double) {
            checkRange(*static_cast<const double *>(v.constData()), v);
            return Given::Kept;
        }
        break;
    case FieldKind::Integer:
        if (type == QMetaType::Int)
            return Given::Kept;
        break;
    case FieldKind::String:
    case FieldKind::Memo:
        if (type == QMetaType::QString) {
            const QString &text = *static_cast<const QString *>(v.constData());
            if (text.isEmpty())
                return Given::Null;
            checkText(text);
            return Given::Kept;
        }
        break;
    default:
        break;
    }
    return Given::Converted;
}

// in the header: each row's write of its own type keeps the value with no call of its own (the
// variant's type read where it keeps it: QVariant::typeId is a library call)
inline QVariant Field::coerce(QVariant &&v) const
{
    const int type = v.data_ptr().typeId();
    switch (given(v, type)) {
    case Given::Kept:
        return std::move(v);
    case Given::Null:
        return QVariant();
    case Given::Converted:
        break;
    }
    return converted(v, type);
}

inline void Field::coerceInPlace(QVariant &v) const
{
    const int type = v.data_ptr().typeId();
    switch (given(v, type)) {
    case Given::Kept:
        return;
    case Given::Null:
        if (type != QMetaType::UnknownType) // a value of no type is already what it becomes
            v = QVariant();
        return;
    case Given::Converted:
        v = converted(v, type);
        return;
    }
}

} // namespace db
