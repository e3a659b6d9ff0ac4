#pragma once

// The mapping forms under test: the classic one, and the unified generation over the same core
// (its own class comes with the unified import).

#include <xmlimport/U_Nota_Entrada_DE_PARA_Produtos_V3.h>

#include <framework/lookups/C_PesquisaGlobal5.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_screentest.h>

#include <platform/db/database.h>
#include <platform/ui/form.h>

#include <memory>

namespace formtest {

class UnifiedForm : public xmlimport::DeParaForm
{
public:
    explicit UnifiedForm(QWidget *owner = nullptr)
        : xmlimport::DeParaForm(owner, QStringLiteral("F_Nota_Entrada_DE_PARA_Produtos_V3_Novo"),
                                xmlimport::Geracao::Unificada)
    {}
    QString especie = QStringLiteral("NFE");

protected:
    QString tipoDocumento() const override
    {
        return especie == QLatin1String("NFE") ? QStringLiteral("NFe") : QStringLiteral("CTe");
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
