// "Adiciona" on the distribution page of an item of a document of 300 items with 3,000 lines (ten
// per item): the item stored by the intermediate post, the totals read again, the line editor
// opened on a new line, the line saved with its checks and the lines read again; against the same
// statements with the same values replayed by a bare libpq loop, prepared once as the layer keeps
// them, in the same run. The line added is removed outside the timing. Run with the libpq
// environment of a private server (. $NORVA_PG_DIR/env); works in a clone of the template of its
// own, dropped at the end.

#include "itembench.h"

#include <invoice/header/context/services/subformservices.h>
#include <invoice/items/U_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo.h>
#include <invoice/items/itemeditor.h>

#include <platform/db/column.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>

#include <bench/support/answeringdialogs.h>
#include <bench/support/replay.h>
#include <tests/support/ui_driver.h>

#include <QApplication>
#include <QTimer>

#include <memory>
#include <stdexcept>

namespace {

constexpr double kDoc = 300;

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

// Document 300 of a category that distributes every item, 300 items of 150.00 and ten lines of
// 10.00 on each.
const char *kFill = R"SQL(
UPDATE norva_mat.categoria_nota_entrada SET objeto_custo_item_nota_entrada = 1 WHERE sequencial_categoria_entrada = 1;
INSERT INTO norva_mat.material (codigo_material, nome) SELECT 1000 + m, 'Material ' || m FROM generate_series(1, 300) m;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado, ativo) SELECT 1000 + m, 1, 1 FROM generate_series(1, 300) m;
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, serie, especie, sequencial_categoria_entrada,
       situacao, origem, codigo_indice, codigo_fornecedor, data_emissao, data_entrada, valor_total, total_produtos,
       descontos, valor_servico, importada, id_modelo_documento_efd)
VALUES (300, 1, 300, '1', 'NFE', 1, 'A', 'M', 1, 10, current_date, current_date, 45000, 45000, 0, 0, 0, 1);
INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, sequencial_nota_entrada, codigo_material, codigo_almoxarifado,
       quantidade, quantidade_und, quantidade_conversao, valor_unitario, valor_unitario_item, valor_mercadoria, valor_total,
       codigo_natureza_operacao)
SELECT 300000 + i, 300, 1000 + i, 1, 10, 10, 10, 15, 15, 150, 150, 1102 FROM generate_series(1, 300) i;
INSERT INTO norva_mat.objeto_custo_item_entrada (id_objeto_custo_item_entrada, sequencial_nota_entrada, codigo_material,
       codigo_almoxarifado, valor)
SELECT nextval('norva_mat.sq_objeto_custo_item_entrada'), 300, 1000 + i, 1, 10
  FROM generate_series(1, 300) i, generate_series(1, 10) l;
ANALYZE;
)SQL";

// The header on document 300 with the item editor "Modifica" on its first item, the
// distribution page shown.
struct Pagina : bench::UnifiedHeader
{
    items::ItemEditor *item = nullptr;
    Pagina() : bench::UnifiedHeader(*g_db, kDoc)
    {
        if (form->subForms() && form->subForms()->item())
            item = dynamic_cast<items::ItemEditor *>(form->subForms()->item()->editor());
        if (!item)
            throw std::runtime_error("the header has no item editor");
    }

    // Runs inside with the item editor shown on the first item, then leaves it discarding the row.
    // One step only: the line editor is driven below without a step runner of its own, so no
    // later step of this one may run while the line editor is the active modal.
    void noItem(const std::function<void()> &inside)
    {
        ui::test::duringModal([&] { item->AlteraRegistro(&items); }, {[&] {
                                  if (!item->isShowingModal())
                                      throw std::runtime_error("the item editor did not open");
                                  item->TabSheet2->show();
                                  inside();
                                  if (items.state() != db::DataSetState::Browse)
                                      items.cancel();
                                  item->B_Sair->click();
                              }});
    }

    // "Adiciona", a line of 0.01 saved in the line editor, which is then closed. The line editor
    // is driven by a timer of its own modal loop, as the user's click leaves it: a host form shown
    // modally around the click (as duringModal does) would block and unblock every window once
    // more per run, work no user's click does. The line is typed once the line editor is the
    // active window (a timer due at once would close it before it ever came up), and the item
    // editor is made active again after it, as the window manager does.
    void adiciona()
    {
        auto *linha = item->F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe;
        bool aberto = false;
        bool rodou = false;
        int esperas = 0;
        QTimer passo;
        passo.setSingleShot(true);
        QObject::connect(&passo, &QTimer::timeout, [&] {
            rodou = true;
            aberto = linha->isShowingModal();
            // typed once the line editor is the active window, as the user types
            if (aberto && !linha->isActiveWindow() && ++esperas < 100) {
                passo.start(0);
                return;
            }
            if (!aberto)
                return;
            db::column(*item->Q_Objeto_Custo_Empenho, "VALOR").setAsFloat(0.01);
            linha->B_Grava->click();
            if (linha->isShowingModal())
                linha->B_Sair->click();
        });
        passo.start(0);
        item->b_add_obj_custo_empenho->click();
        passo.stop();
        // the window manager's part: the item editor active again once the line editor closes
        if (!QApplication::activeWindow())
            item->activateWindow();
        if (!rodou || !aberto)
            throw std::runtime_error("the line editor did not open");
    }
};

// The lines added by a run, removed outside the timing.
void removeAdded()
{
    tests::adminExec(QStringLiteral(
        "DELETE FROM norva_mat.objeto_custo_item_entrada WHERE sequencial_nota_entrada = 300 "
        "AND valor = 0.01"));
}

void BM_Adiciona(benchmark::State &state)
{
    ui::setDialogs(std::make_shared<bench::AnsweringDialogs>(ui::ModalResult::Ok));
    Pagina p;
    p.noItem([&] {
        // a run that wrote no line measures nothing
        p.adiciona();
        if (g_db->value(QStringLiteral("SELECT count(*) FROM norva_mat.objeto_custo_item_entrada "
                                       "WHERE sequencial_nota_entrada = 300"))
                .toInt() != 3001)
            throw std::runtime_error("\"Adiciona\" wrote no line");
        removeAdded();
        for (auto _ : state) {
            p.adiciona();
            state.PauseTiming();
            removeAdded();
            p.item->Q_Objeto_Custo_Empenho->close();
            p.item->Q_Objeto_Custo_Empenho->open();
            state.ResumeTiming();
        }
    });
    state.counters["lines"] = 3000;
}
BENCHMARK(BM_Adiciona)->Apply(bench::wholeRuns);

void BM_ReplayAdiciona(benchmark::State &state)
{
    ui::setDialogs(std::make_shared<bench::AnsweringDialogs>(ui::ModalResult::Ok));
    Pagina p;
    p.noItem([&] {
        p.adiciona();
        p.adiciona();
        removeAdded();
        const bench::Replay replay = bench::replayOf(*g_db, g_bare, [&] { p.adiciona(); });
        removeAdded();
        for (auto _ : state) {
            replay.run();
            state.PauseTiming();
            removeAdded();
            state.ResumeTiming();
        }
        state.counters["statements"] = double(replay.statements());
    });
}
BENCHMARK(BM_ReplayAdiciona)->Apply(bench::wholeRuns);

} // namespace

int main(int argc, char **argv)
{
    return bench::runHeaderBenchmarks(argc, argv, bench::onDocumentBaseRows(kFill), g_db, g_bare);
}
