/*
 * Names an editor properties object and tags it with the class name that belongs to its kind.
 */
#include "grideditproperties.h"

#include <platform/ui/vclclass.h>

namespace ui {

namespace {

const char *classOf(GridEditProperties::Kind kind)
{
    switch (kind) {
    case GridEditProperties::Kind::Button:
        return "TcxEditRepositoryButtonItem";
    case GridEditProperties::Kind::HyperLink:
        return "TcxEditRepositoryHyperLinkItem";
    case GridEditProperties::Kind::Memo:
        return "TcxEditRepositoryMemoItem";
    case GridEditProperties::Kind::Lookup:
        return "TcxEditRepositoryLookupComboBoxItem";
    // Text breaks out to the last return, which also serves a value outside the enum, so the
    // function never ends without a result.
    case GridEditProperties::Kind::Text:
        break;
    }
    return "TcxEditRepositoryTextItem";
}

} // namespace

GridEditProperties::GridEditProperties(QObject *parent, const QString &name, Kind kind)
    : QObject(parent), m_kind(kind)
{
    setObjectName(name);
    setVclClass(this, classOf(kind));
}

} // namespace ui
