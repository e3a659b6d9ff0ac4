#pragma once

// Internal to platform/db: the row store of Query.

#include "query.h"

#include <cmath>
#include <cstring>

namespace db {

namespace detail {

// A text of no NUL and no UTF-16 half has nothing to refuse: told in one branch-free pass (a
// write's common case); the exact answer, and the caption, only when one is there.
[[gnu::always_inline]] inline bool maySendBadly(const QString &s)
{
    const char16_t *p = reinterpret_cast<const char16_t *>(s.constData());
    const qsizetype n = s.size();
    qsizetype i = 0;
    // four characters a step: a lane of zero in the characters (a NUL) or in their top five
    // bits compared with a half's (0xD800 to 0xDFFF)
    constexpr quint64 ones = 0x0001000100010001ULL, highs = 0x8000800080008000ULL;
    constexpr quint64 top = 0xF800F800F800F800ULL, half = 0xD800D800D800D800ULL;
    quint64 suspect = 0;
    for (; i + 4 <= n; i += 4) {
        quint64 w;
        std::memcpy(&w, p + i, sizeof w);
        const quint64 h = (w & top) ^ half;
        suspect |= ((w - ones) & ~w & highs) | ((h - ones) & ~h & highs);
    }
    for (; i < n; ++i)
        suspect |= quint64(p[i] == 0) | quint64((p[i] & 0xF800) == 0xD800);
    return suspect != 0;
}

// The variant's type where it keeps it, with no call (QVariant::typeId may ask the library for
// the id of a type not yet registered: -1 here, for the caller's whole way to ask).
[[gnu::always_inline]] inline int heldTypeId(const QVariant &v)
{
    const QtPrivate::QMetaTypeInterface *type = v.data_ptr().typeInterface();
    if (!type)
        return QMetaType::UnknownType;
    const int id = type->typeId.loadRelaxed();
    return id != 0 ? id : -1;
}

// What Field::given keeps as given or takes as the NULL it is, with nothing to do: a value of
// the field's own type that no check could refuse (a text with nothing unsendable, a finite
// number of a field without a column precision), or a value of no type.
[[gnu::always_inline]] inline bool takesAsItIs(const Field &f, const QVariant &v, int type)
{
    if (type == QMetaType::UnknownType)
        return true;
    switch (f.kind()) {
    case FieldKind::Float:
        return type == QMetaType::Double &&
               std::isfinite(*static_cast<const double *>(v.constData())) &&
               !(f.size() > 0 && f.scale() >= 0 && f.scale() <= f.size());
    case FieldKind::Integer:
        return type == QMetaType::Int;
    case FieldKind::String:
    case FieldKind::Memo:
        return type == QMetaType::QString &&
               !static_cast<const QString *>(v.constData())->isEmpty() &&
               !maySendBadly(*static_cast<const QString *>(v.constData()));
    default:
        return false;
    }
}

} // namespace detail

struct Query::Column
{
    FieldKind kind;
    unsigned type;
    int modifier;    // PQfmod: size and scale
    QByteArray name; // as the server sent it
};

struct Query::Record
{
    int source = -1;            // row of the result it came from, -1 for an inserted row
    std::vector<QVariant> base; // values as fetched when they differ from the result's row
    std::vector<QVariant> cur;  // current values
    UpdateStatus status = UpdateStatus::Unmodified;
    quint64 seq = 0;      // order of the first pending change
    bool posted = true;   // false while an inserted row is still being edited
    bool removed = false; // an inserted row cancelled or deleted
    // accepted for an open save unit only: how the row was pending before, to be pending again
    // when the unit rolls back
    bool inUnit = false;
    UpdateStatus unitStatus = UpdateStatus::Unmodified;
    std::vector<QVariant> unitBase;
    quint64 unitSeq = 0;
    // The server's text of stored values that the row's old values do not tell exactly (a value
    // a statement computed: NVL, CASE), by column, as its update checks bind them; a NULL is a
    // null array. While the row is as fetched (base empty) the result's row tells the others.
    std::vector<std::pair<int, QByteArray>> stored;
    // what the last apply's statement returned of the row, kept when the row is accepted
    std::vector<std::pair<int, QByteArray>> returned;
    std::vector<std::pair<int, QByteArray>> unitStored;
};

} // namespace db
