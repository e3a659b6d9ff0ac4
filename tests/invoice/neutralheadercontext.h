#pragma once

// The routines of a header's context that stand-in headers of tests leave neutral: unified
// generation, no configuration row, items tab shown, nothing saved or re-opened, every
// distribution accepted. The warehouse check is the headers' own rule, over the database.

#include <invoice/header/context/generationpolicy.h>
#include <invoice/header/context/headercontext.h>

namespace tests {

class NeutralHeaderContext : public header::HeaderContext
{
public:
    const header::GenerationPolicy &policy() const override
    {
        return header::GenerationPolicy::unified();
    }
    db::Query *configNorva() override { return nullptr; }
    bool itemsTabVisible() override { return true; }
    void gravaDocumento() override {}
    void reabreItens() override {}
    bool Verifica_RateioItem() override { return true; }
    void BeforePostItemEntrada() override {}
    void habilitaDesabilitaCampos() override {}
};

} // namespace tests
