#pragma once

// The part of the header context both generations take from the browse that made them.

#include "headercontext.h"

namespace browse {
class BrowseContext;
}
class TF_DetailGrid2;

namespace header {

class BrowseBoundContext : public virtual HeaderContext
{
public:
    explicit BrowseBoundContext(browse::BrowseContext &browse) : m_browse(browse) {}

    db::Query *documento() override;
    db::DataSource *dsDocumento() override;
    db::Query *configNorva() override;
    browse::BrowseContext *browseContext() override { return &m_browse; }

protected:
    browse::BrowseContext &m_browse;
};

/// `Grava` of the editor on the document row (put into edit first when needed), and the row back
/// into edit after the save.
void gravaEmEdicao(TF_DetailGrid2 &editor, db::Query &documento);

} // namespace header
