#pragma once

// The mapping forms under test: the classic one and the unified one over the same core.

#include <xmlimport/U_Nota_Entrada_DE_PARA_Produtos_V3.h>
#include <xmlimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h>

#include <framework/lookups/C_PesquisaGlobal5.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_screentest.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/form.h>

#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace formtest {

/// The current share of a distribution table (in edit too): the texts of campos, then its value
/// with two decimals, joined by "|".
inline QString parcelaAtual(const db::Query *t, std::initializer_list<const char *> campos)
{
    QStringList textos;
    for (const char *campo : campos)
        textos << t->fieldByName(QString::fromLatin1(campo)).asString();
    textos << QString::number(t->fieldByName(QStringLiteral("Valor")).asFloat(), 'f', 2);
    return textos.join(u'|');
}

/// Every share of a distribution table, whatever its filter (given back afterwards), in the form
/// of parcelaAtual.
inline QStringList parcelasDe(db::Query *t, std::initializer_list<const char *> campos)
{
    const bool filtrada = t->filtered();
    t->setFiltered(false);
    QStringList linhas;
    for (t->first(); !t->eof(); t->next())
        linhas << parcelaAtual(t, campos);
    t->setFiltered(filtrada);
    return linhas;
}

/// The unified form on an NF-e.
class UnifiedForm : public TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo
{
public:
    explicit UnifiedForm(QWidget *owner = nullptr) : TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo(owner)
    {
        nEspecie = QStringLiteral("NFE");
    }
};

/// Rows a test puts in as a completed load left them: while it lives the table's field events
/// are set aside (a written material is not completed again from the database).
class SemEventosDeCampo
{
public:
    explicit SemEventosDeCampo(db::Query *tabela) : m_tabela(tabela)
    {
        for (db::Field *f : tabela->fields()) {
            m_eventos.emplace_back(std::move(f->onValidate), std::move(f->onChange));
            f->onValidate = nullptr;
            f->onChange = nullptr;
        }
    }
    ~SemEventosDeCampo()
    {
        for (size_t i = 0; i < m_eventos.size(); ++i) {
            m_tabela->fields()[i]->onValidate = std::move(m_eventos[i].first);
            m_tabela->fields()[i]->onChange = std::move(m_eventos[i].second);
        }
    }
    SemEventosDeCampo(const SemEventosDeCampo &) = delete;
    SemEventosDeCampo &operator=(const SemEventosDeCampo &) = delete;

private:
    db::Query *m_tabela;
    std::vector<std::pair<std::function<void(db::Field &, const QVariant &)>,
                          std::function<void(db::Field &)>>>
        m_eventos;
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
    /// A row of t with these fields, posted.
    static void linha(db::Query *t, const QVariantMap &campos)
    {
        t->append();
        for (auto i = campos.begin(); i != campos.end(); ++i)
            t->fieldByName(i.key()).setValue(i.value());
        t->post();
    }

    std::unique_ptr<db::Database> m_db;
    std::unique_ptr<TF_PesquisaGlobal5> m_lookup;
};

} // namespace formtest
