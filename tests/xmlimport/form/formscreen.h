#pragma once

// The mapping forms under test: the classic one and the unified one over the same core.

#include <xmlimport/U_Nota_Entrada_DE_PARA_Produtos_V3.h>
#include <xmlimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h>

#include <framework/lookups/C_PesquisaGlobal5.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_screentest.h>

#include <platform/db/database.h>
#include <platform/ui/form.h>

#include <memory>

namespace formtest {

/// The unified form on an NF-e.
class UnifiedForm : public TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo
{
public:
    explicit UnifiedForm(QWidget *owner = nullptr) : TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo(owner)
    {
        nEspecie = QStringLiteral("NFE");
    }
};

/// The offscreen screens, the test database as "Data_Base" and the shared lookup dialog.
class FormScreen : public ui::test::ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_db = tests::openDatabase();
        m_lookup.reset(ui::createForm<TF_PesquisaGlobal5>(nullptr));
        F_PesquisaGlobal5 = m_lookup.get();
    }
    void TearDown() override
    {
        ScreenTest::TearDown();
        F_PesquisaGlobal5 = nullptr;
        m_lookup.reset();
        m_db.reset();
    }
    db::Database &database() { return *m_db; }

    std::unique_ptr<db::Database> m_db;
    std::unique_ptr<TF_PesquisaGlobal5> m_lookup;
};

} // namespace formtest
