#pragma once

#include <QFlags>

namespace db {

/// The kind of a field, following the Oracle types the system assumes.
enum class FieldKind {
    String,   ///< varchar/char/text results (TStringField)
    DateTime, ///< date and timestamp (TDateTimeField)
    Float,    ///< numeric, float, int8 (TFloatField; values as double)
    Integer,  ///< int2/int4 (TIntegerField)
    Memo,     ///< a column of the `clob` domain (TMemoField)
    Blob,     ///< bytea (TBlobField)
    Boolean,  ///< boolean (TBooleanField)
};

/// The declared type of a parameter (Delphi's DataType); Unknown takes the value's own type.
enum class DataType { Unknown, String, Integer, Float, DateTime, Blob, Boolean, Memo };

enum class ParamDirection { Input, Output, InputOutput };

/// The state of a dataset.
enum class DataSetState { Inactive, Browse, Edit, Insert };

/// The cached-update status of a row.
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

enum class LocateOption { CaseInsensitive = 1, PartialKey = 2 };
Q_DECLARE_FLAGS(LocateOptions, LocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(LocateOptions)

} // namespace db
