// The title editor's show as the user meets it: each opening (a header's closed invoice, a tax
// line's title, approved and seen titles under payment approval, the legacy billing method with
// the due date a day away, a title with payment history, a contract title, a header adding a
// title, a view-only change) gives its enabled, visible and read-only states, compared as one
// rendering per opening; and the currency captions after the editor was shown twice.
#include "fixture.h"

#include <payables/U_Titulo_Pagar.h>
#include <payables/U_Titulo_Pagar_Detalhe.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/form.h>
#include <platform/ui/label.h>
#include <platform/ui/menuitem.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/ui/toolbar.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbtext.h>

#include <tests/support/golden.h>
#include <tests/support/ui_driver.h>

#include <QAction>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using payablestest::HeaderStandIn;
using payablestest::PayablesTest;

QString cor(int c)
{
    switch (c) {
    case ui::clWindow:
        return QStringLiteral("janela");
    case ui::clBtnFace:
        return QStringLiteral("botão");
    case ui::clMenu:
        return QStringLiteral("menu");
    default:
        return QString::number(c, 16);
    }
}

/// Every named control of the editor (its sub-forms left out) and its menu items, one per line:
/// enabled, visible, read-only and colour; the tabs with their caption; the tool bar with its
/// positions; the currency captions.
QString estados(TF_Titulo_Pagar_Detalhe &editor)
{
    std::map<QString, QString> linhas;
    std::vector<QObject *> pendentes = {&editor};
    while (!pendentes.empty()) {
        QObject *o = pendentes.back();
        pendentes.pop_back();
        for (QObject *filho : o->children()) {
            if (qobject_cast<ui::Form *>(filho))
                continue;
            pendentes.push_back(filho);
            const QString nome = filho->objectName();
            if (nome.isEmpty() || nome.startsWith(QLatin1String("qt_")))
                continue;
            QString linha;
            if (auto *acao = qobject_cast<QAction *>(filho)) {
                linha = QStringLiteral("menu %1%2 atalho=%3")
                            .arg(acao->isEnabled() ? QStringLiteral("habilitado")
                                                   : QStringLiteral("desabilitado"),
                                 acao->isVisible() ? QString() : QStringLiteral(" oculto"),
                                 acao->shortcut().toString());
            } else if (auto *w = qobject_cast<QWidget *>(filho); w && ui::control(w)) {
                ui::Control *c = ui::control(w);
                linha = QStringLiteral("%1%2%3 cor=%4")
                            .arg(ui::ownEnabled(w) ? QStringLiteral("habilitado")
                                                   : QStringLiteral("desabilitado"),
                                 w->isHidden() && !qobject_cast<ui::TabSheet *>(w)
                                     ? QStringLiteral(" oculto")
                                     : QString(),
                                 c->isReadOnly() ? QStringLiteral(" somente-leitura") : QString(),
                                 cor(c->color()));
                if (auto *aba = qobject_cast<ui::TabSheet *>(w))
                    linha += QStringLiteral(" aba=%1 \"%2\"")
                                 .arg(aba->tabVisible() ? QStringLiteral("visível")
                                                        : QStringLiteral("oculta"),
                                      aba->caption());
                else if (qobject_cast<ui::SpeedButton *>(w) &&
                         w->parent() == static_cast<QObject *>(editor.ToolBar1))
                    linha += QStringLiteral(" x=%1").arg(w->x());
            } else {
                continue;
            }
            linhas[nome] = linha;
        }
    }
    QString out;
    for (const auto &[nome, linha] : linhas)
        out += nome + QStringLiteral(": ") + linha + QLatin1Char('\n');
    for (ui::Label *l : {editor.lbMoedaNacional, editor.lbMoedaEstrangeira, editor.LbEstrangeira1,
                         editor.LbEstrangeira2, editor.Label6})
        out += QStringLiteral("legenda %1: \"%2\"\n").arg(l->objectName(), l->caption());
    out += QStringLiteral("Em Aberto: \"%1\" no topo %2\n")
               .arg(editor.DBText11->caption())
               .arg(editor.DBText11->y());
    return out;
}

class Exibicao : public PayablesTest
{
protected:
    void SetUp() override
    {
        PayablesTest::SetUp();
        exec(QStringLiteral(R"(
UPDATE norva.config_norva SET moeda_estrangeira1 = 2, aprovacao_pagamento = 0;
INSERT INTO norva_fin.indice (codigo_indice, descricao, cifra) VALUES (2, 'DOLAR', 'US$');
INSERT INTO norva_fin.cotacao (codigo_indice, data, valor) VALUES (2, '2020-01-01', 5);
)"));
        criaHost();
    }

    TF_Titulo_Pagar_Detalhe &editor() { return *F_Titulo_Pagar_Detalhe; }
    db::Query &q() { return *host->tituloPagar(); }

    /// The states while the editor is open, then its close.
    QString mostraPeloComandoAltera(double chave)
    {
        abre(chave);
        QString out;
        ui::test::duringModal([&] { ui::test::click(host->botaoAltera()); }, {[&] {
                                  out = estados(editor());
                                  if (q().state() != db::DataSetState::Browse)
                                      q().cancel();
                                  editor().close();
                              }});
        return out;
    }
};

struct Abertura
{
    const char *nome;
    const char *sql; // run before the opening
    double chave;
    bool notaFechada = false;
};

void PrintTo(const Abertura &a, std::ostream *os)
{
    *os << a.nome;
}

class Aberturas : public Exibicao, public ::testing::WithParamInterface<Abertura>
{
};

TEST_P(Aberturas, TheChangeCommandShowsTheStatesOfTheOpening)
{
    const Abertura &a = GetParam();
    if (*a.sql)
        exec(QString::fromUtf8(a.sql));
    editor().v_nota_entrada_fechado = a.notaFechada;
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("payables"),
                                     QStringLiteral("exibicao_") + QString::fromLatin1(a.nome),
                                     mostraPeloComandoAltera(a.chave)));
}

INSTANTIATE_TEST_SUITE_P(
    Exibicao, Aberturas,
    ::testing::Values(
        Abertura{"titulo_nota_fechada", "", 9001, true},
        Abertura{"titulo_linha_imposto",
                 "UPDATE norva_fin.titulo_pagar SET sequencial_tributacao_entrada = 77, "
                 "origem = 'M' WHERE sequencial_titulo_pagar = 9001",
                 9001},
        // company 2 allows changing approved titles
        Abertura{"previsao_aprovada",
                 "UPDATE norva.config_norva SET aprovacao_pagamento = 1;"
                 "UPDATE norva_fin.titulo_pagar SET origem = 'P', situacao_aprovacao = 'A' "
                 "WHERE sequencial_titulo_pagar = 9007",
                 9007},
        Abertura{"despesa_vistada",
                 "UPDATE norva.config_norva SET aprovacao_pagamento = 1;"
                 "UPDATE norva_fin.titulo_pagar SET situacao_aprovacao = 'V' "
                 "WHERE sequencial_titulo_pagar = 9007",
                 9007},
        Abertura{"metodo_c_vencendo_amanha",
                 "UPDATE norva.config_norva SET calculo_faturamento = 'METODO_C';"
                 "UPDATE norva_fin.titulo_pagar SET situacao_aprovacao = 'A', "
                 "data_vencimento_original = TRUNC(sysdate()) + 1 "
                 "WHERE sequencial_titulo_pagar = 9001",
                 9001},
        Abertura{"com_historico_pagamento",
                 "INSERT INTO norva_fin.pagamento_titulo (sequencial_pagamento_titulo, "
                 "sequencial_titulo_pagar, data, valor_bruto, valor_liquido, moeda_pagamento) "
                 "VALUES (1, 9001, TRUNC(sysdate()), 40, 40, 1)",
                 9001},
        // with its supplier's contract, so that the opening's save of its portfolio value passes
        Abertura{"titulo_contrato",
                 "INSERT INTO norva_fin.tipo_contrato (id_tipo_contrato, tipo) VALUES (7, 'FO'); "
                 "INSERT INTO norva_fin.contrato (id_contrato, descricao, id_tipo_contrato, "
                 "codigo_fornecedor, codigo_empresa) VALUES (77, 'CONTRATO', 7, 100, 1); "
                 "UPDATE norva_fin.titulo_pagar "
                 "SET origem = 'T', id_contrato = 77 WHERE sequencial_titulo_pagar = 9001",
                 9001},
        // an approval row on a title of company 1, which refuses changes: view only
        Abertura{"somente_visualizacao",
                 "INSERT INTO norva_fin.titulo_pagar_aprovacao (sequencial_titulo_pagar, tipo, "
                 "usuario, data) VALUES (9001, 'A', 'APROVADOR', sysdate())",
                 9001}),
    [](const ::testing::TestParamInfo<Abertura> &info) { return std::string(info.param.nome); });

// A header adding a title hands it over with its due dates cleared when they did not come from
// the document's orders; its other actions leave them.
TEST_F(Exibicao, AHeaderAddingATitleClearsItsDueDatesUnlessTheOrdersGaveThem)
{
    struct Caso
    {
        const char *flag;
        const char *insereData;
        bool limpa;
    };
    for (const Caso &c : {Caso{"Adiciona", "", true}, Caso{"Adiciona", "S", false},
                          Caso{"AdicionaImpostoRetido", "", false}}) {
        SCOPED_TRACE(std::string(c.flag) + "/" + c.insereData);
        HeaderStandIn cabecalho(
            QStringLiteral("F_Nota_Entrada_Detalhe_Novo"),
            {500, 1, 100, {}, hoje(), 100, QStringLiteral("500"), QStringLiteral("NFE"), {}});
        cabecalho.fields().flag = QString::fromLatin1(c.flag);
        cabecalho.fields().InsereDataVencimentoTitulo = QString::fromLatin1(c.insereData);
        abre(0);
        novoTitulo();
        host->titulo = true;
        editor().AtivaOuDesativa = true;
        QVariant vencimento;
        ui::test::runModal(editor(), {[&] {
                               vencimento =
                                   q().fieldByName(QStringLiteral("DATA_VENCIMENTO")).value();
                               q().cancel();
                               editor().close();
                           }});
        EXPECT_EQ(vencimento.isNull(), c.limpa);
    }
}

// Shown twice, for a foreign-currency title paid in dollars: each caption keeps one symbol.
TEST_F(Exibicao, TwoShowsGiveEachCurrencyCaptionOneSymbol)
{
    exec(QStringLiteral(R"(
UPDATE norva_fin.titulo_pagar SET codigo_indice = 2 WHERE sequencial_titulo_pagar = 9001;
INSERT INTO norva_fin.pagamento_titulo (sequencial_pagamento_titulo, sequencial_titulo_pagar,
       data, valor_bruto, valor_liquido, moeda_pagamento, valor_cotacao)
VALUES (1, 9001, TRUNC(sysdate()), 10, 10, 2, 5);
)"));
    mostraPeloComandoAltera(9001);
    EXPECT_TRUE(tests::matchesGolden(QStringLiteral("payables"),
                                     QStringLiteral("exibicao_duas_vezes"),
                                     mostraPeloComandoAltera(9001)));
}

} // namespace
