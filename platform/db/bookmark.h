#pragma once

#include <QtGlobal>

namespace db {

/// A saved position in a dataset (GetBookmark). Valid while the dataset is not reopened and the
/// row still exists (Query::bookmarkValid).
struct Bookmark
{
    quint64 generation = 0; ///< 0 = no bookmark
    qint32 row = 0;         ///< row identity inside the dataset
    bool isNull() const { return generation == 0; }
};

} // namespace db
