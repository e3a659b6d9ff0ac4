// The unified loader's advances: which of the supplier's titles the advance query offers, the
// single advance and its question, the picker over several with its refusals, and the document's
// own payables after the advances (taken off in due-date order, so that they add up).
#include "loaderfixture.h"

#include <invoice/subforms/U_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3.h>

#include <tests/support/ui_driver.h>
#include <tests/support/ui_golden.h>
#include <tests/support/ui_layoutcheck.h>

#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbgrid.h>

#include <QHeaderView>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace ui::test;

namespace loadertest {
namespace {

// The questions the load asks when the supplier has advances to offer.
const QString kVariosAdiantamentos =
    QStringLiteral("Foram localizados adiantamentos lançados para esse fornecedor. Deseja "
                   "selecionar os títulos para adicionar na Nota Entrada?");
// Asked when a single title is offered. Yes to it adds that title straight away, without the
// picker, which the plural question above leads to.
const QString kUmAdiantamento =
    QStringLiteral("Foi localizado um título de adiantamento lançado para esse fornecedor. Deseja "
                   "adicionar esse título na Nota Entrada?");

/// An advance title: key, company, supplier, origin, due date, value, settled, approval.
QString titulo(int chave, int empresa, int fornecedor, const char *origem, const char *vencimento,
               const char *valor, bool liquidado = true, const char *aprovacao = "A",
               const char *adiantamento = "NULL")
{
    // The key fills both %1 places, so key 7001 gets the number AD-7001. Settlement date and
    // advance link stand unquoted in the template because they may be NULL; the date brings its
    // own quotes. Each statement ends in a semicolon and line break, so that several can be joined
    // into one adminExec call.
    return QStringLiteral("INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, "
                          "codigo_empresa, codigo_fornecedor, numero_titulo, origem, "
                          "data_emissao, data_vencimento, valor, data_baixa, "
                          "situacao_aprovacao, id_adiantamento_fornecedor) VALUES (%1, %2, %3, "
                          "'AD-%1', '%4', '2019-03-01', '%5', %6, %7, '%8', %9);\n")
        .arg(chave)
        .arg(empresa)
        .arg(fornecedor)
        .arg(QLatin1String(origem), QLatin1String(vencimento), QLatin1String(valor),
             liquidado ? QStringLiteral("'2019-03-02'") : QStringLiteral("NULL"),
             QLatin1String(aprovacao), QLatin1String(adiantamento));
}

/// The rows of the advance query: key|company|number|open|refund open|supplier|approved.
QString oferecidos(db::Query &q)
{
    // Rows are written in the order the query holds them, so the comparisons in the tests also pin
    // the sorting.
    QStringList linhas;
    for (int r = 0; r < q.rowCount(); ++r) {
        // Fields are found by name, which keeps the expected texts independent of the query's
        // column order.
        auto v = [&](const char *campo) {
            return q.valueAt(r, q.fieldByName(QString::fromLatin1(campo)).index()).toString();
        };
        // Values are taken raw, so an open value of 100 reads "100" and not "100,00"; the display
        // format needs a check of its own.
        linhas << QStringList{v("SEQUENCIAL_TITULO_PAGAR"), v("CODIGO_EMPRESA"),
                              v("NUMERO_TITULO"),           v("VALOR_ABERTO"),
                              v("RESSARCIMENTO_ABERTO"),    v("CODIGO_FORNECEDOR"),
                              v("SITUACAO_APROVACAO")}
                      .join(QLatin1Char('|'));
    }
    return linhas.join(QLatin1Char('\n'));
}

// Wraps the duplicates in one cobr element in the order given, so a test can put a later due date
// first and see that position does not decide the deduction.
QString cobr(std::initializer_list<QString> dups)
{
    QString s = QStringLiteral("<cobr>");
    for (const QString &d : dups)
        s += d;
    return s + QStringLiteral("</cobr>");
}

// Adds the load shared by the tests that only look at the advance query. They answer No, so no
// title is added and the query can be read after the load without running the form modally.
class Advances : public LoaderScreen
{
protected:
    /// A document of one duplicate of 1000.00 loaded, the question over several advances answered
    /// No.
    QPointer<UnifiedForm> carregaSemEscolher()
    {
        Nfe nfe;
        nfe.cobr = cobr({dup("1", "2019-06-01", "1000.00")});
        QPointer<UnifiedForm> f = unificada(xmlDe(nfe));
        // The question comes up inside CarregaDadosNotaFiscal, so the answer has to be registered
        // before that call. The plural text also means that a test using this helper must set up
        // at least two titles that will be offered.
        dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::No,
                                kVariosAdiantamentos);
        f->CarregaDadosNotaFiscal();
        return f;
    }
};

// Titles of the supplier, of its head office and branches, in the company, its branch, its head
// company and that one's other branch; their open value after what invoices took, what paid other
// titles and what the supplier paid back.
TEST_F(Advances, TheQueryOffersTheGroupsOpenAdvances)
{
    // The titles left out each miss one condition: 7005 lies in a company outside the group, 7006
    // has origin M, 7007 has nothing left open and 7009 belongs to another supplier. Titles 7002
    // and 7003 show that a branch supplier, a missing approval and origin T do not exclude a
    // title.
    tests::adminExec(
        titulo(7001, 1, 910, "A", "2019-04-01", "100") +
        titulo(7002, 2, 911, "A", "2019-04-02", "110", true, "N") +
        titulo(7003, 3, 910, "T", "2019-04-03", "120") +
        titulo(7004, 4, 910, "A", "2019-04-04", "130") +
        titulo(7005, 5, 910, "A", "2019-04-05", "140") +
        titulo(7006, 1, 910, "M", "2019-04-06", "150") +
        titulo(7007, 1, 910, "A", "2019-04-07", "160") +
        titulo(7008, 1, 910, "A", "2019-04-08", "500", true, "A", "7008") +
        titulo(7009, 1, 912, "A", "2019-04-09", "170") +
        QStringLiteral(
            // 7007 taken whole by an invoice; 7008 in part, paid another title, paid back 100
            "INSERT INTO norva_mat.vencimentos_nota VALUES (1, 7007, 160), (2, 7008, 200);\n"
            "INSERT INTO norva_fin.pagamento_tit_com_adiantamento "
            "(id_pagamento_tit_com_adiantamento,"
            " sequencial_titulo_pagar, sequencial_titulo_adiantamento, valor_pago) VALUES (7001, "
            "1, 7008, 50);\n"
            "INSERT INTO norva_fin.adiantamento_fornecedor (id_adiantamento_fornecedor, "
            "codigo_empresa,"
            " codigo_fornecedor, valor) VALUES (7008, 1, 910, 500);\n"
            "INSERT INTO norva_fin.titulo_receber (sequencial_titulo_receber, valor, "
            "id_adiantamento_fornecedor)"
            " VALUES (7008, 100, 7008);\n"
            "INSERT INTO norva_fin.recebimento_titulo (sequencial_recebimento_titulo, "
            "sequencial_titulo_receber,"
            " data, valor_liquido) VALUES (7008, 7008, '2019-03-10', 60);\n"));
    QPointer<UnifiedForm> f = carregaSemEscolher();
    // For 7008, 500 less 200 taken by an invoice, 50 that paid title 1 and 100 of refund leaves
    // 150 open. Of that refund of 100, 60 was received, which leaves 40 in the next field. The
    // last field is 1 for approval A and 0 for N.
    EXPECT_EQ(oferecidos(*f->Q_Titulo_Adiantamento).toStdString(), "7001|1|AD-7001|100|0|910|1\n"
                                                                   "7002|2|AD-7002|110|0|911|0\n"
                                                                   "7003|3|AD-7003|120|0|910|1\n"
                                                                   "7004|4|AD-7004|130|0|910|1\n"
                                                                   "7008|1|AD-7008|150|40|910|1");
    EXPECT_EQ(f->Q_Titulo_Adiantamento->fieldByName(QStringLiteral("VALOR_ABERTO")).displayFormat(),
              QStringLiteral(",0.00"));
    // No answered "No": the document's own payables, whole.
    EXPECT_EQ(titulos(*f->RxMTitulos, true).toStdString(),
              "1|1|01/06/2019|1000,00|910|CURTUME BOM|0|0|");
}

// What an earlier pick staged under key 1 is emptied before the advances are asked (the entity's
// read does it): a title staged then is offered again; other keys stay.
TEST_F(Advances, AnEarlierPicksStagingIsEmptiedFirst)
{
    // Both titles start out staged under key 1, which would hide them. The row under key 2 repeats
    // 7001 to show that another key neither hides a title nor is cleared.
    tests::adminExec(titulo(7001, 1, 910, "A", "2019-04-01", "100") +
                     titulo(7002, 1, 910, "A", "2019-04-02", "110"));
    database().exec(QStringLiteral("INSERT INTO norva.clausula_in (chave, numero) VALUES (1, "
                                   "7001), (1, 7002), (2, 7001)"));
    QPointer<UnifiedForm> f = carregaSemEscolher();
    // Both titles are back, which the helper's plural question already depended on: with either
    // one still hidden, fewer than two would have been offered.
    EXPECT_EQ(oferecidos(*f->Q_Titulo_Adiantamento).toStdString(), "7001|1|AD-7001|100|0|910|1\n"
                                                                   "7002|1|AD-7002|110|0|910|1");
    // One row is expected to remain, so the aggregate needs no ordering.
    EXPECT_EQ(database()
                  .value(QStringLiteral("SELECT string_agg(chave || ':' || numero, ',') FROM "
                                        "norva.clausula_in"))
                  .toString(),
              QStringLiteral("2:7001"));
}

// With one title on offer the load asks directly. After Yes the advance goes in first, capped at
// the document's total, and its amount comes off the duplicates; after No the duplicates stay as
// they were.
TEST_F(Advances, OneAdvanceAndItsQuestion)
{
    struct Caso
    {
        const char *nome;
        // The document's total and the advance's value. Nothing has drawn on the title, so its
        // whole value is open.
        const char *vNF, *aberto;
        QString cobr;
        ui::ModalResult resposta;
        // Rows as titulos() writes them: the advance first, then the duplicates in document order,
        // whatever their due dates. The last field is the advance's key and is empty for a
        // duplicate.
        const char *esperado;
    };
    // An advance of 700 takes all 400 of the June duplicate and the other 300 from July's 600, and
    // June stays listed at 0,00. Where the advance covers the whole total, as 300 against 200 or
    // 1600 against 1500 does, no duplicate is listed at all.
    const Caso casos[] = {
        {"300.00 against a document of 200.00: 200.00 and no duplicate", "200.00", "300",
         cobr({dup("1", "2019-06-01", "200.00")}), ui::ModalResult::Yes,
         "7001|AD-7001|01/04/2019|200,00|910|CURTUME BOM|1|1|7001"},
        {"declined: the duplicate whole", "200.00", "300", cobr({dup("1", "2019-06-01", "200.00")}),
         ui::ModalResult::No, "1|1|01/06/2019|200,00|910|CURTUME BOM|0|0|"},
        {"taken off the earliest duplicate first: the titles add up to the total", "1000.00", "150",
         cobr({dup("1", "2019-07-01", "600.00"), dup("2", "2019-06-01", "400.00")}),
         ui::ModalResult::Yes,
         "7001|AD-7001|01/04/2019|150,00|910|CURTUME BOM|1|1|7001\n"
         "1|1|01/07/2019|600,00|910|CURTUME BOM|0|0|\n"
         "2|2|01/06/2019|250,00|910|CURTUME BOM|0|0|"},
        {"more than the earliest duplicate: the next one takes the rest, none below 0", "1000.00",
         "700", cobr({dup("1", "2019-07-01", "600.00"), dup("2", "2019-06-01", "400.00")}),
         ui::ModalResult::Yes,
         "7001|AD-7001|01/04/2019|700,00|910|CURTUME BOM|1|1|7001\n"
         "1|1|01/07/2019|300,00|910|CURTUME BOM|0|0|\n"
         "2|2|01/06/2019|0,00|910|CURTUME BOM|0|0|"},
        {"a total written without decimals is read as the number it is", "1500", "1600",
         cobr({dup("1", "2019-06-01", "1500")}), ui::ModalResult::Yes,
         "7001|AD-7001|01/04/2019|1500,00|910|CURTUME BOM|1|1|7001"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The rounds share one database and reuse key 7001, so the previous round's title has to
        // go before the new one is inserted.
        tests::adminExec(QStringLiteral("DELETE FROM norva_fin.titulo_pagar WHERE "
                                        "sequencial_titulo_pagar = 7001;\n") +
                         titulo(7001, 1, 910, "A", "2019-04-01", caso.aberto));
        Nfe nfe;
        nfe.vNF = QString::fromLatin1(caso.vNF);
        nfe.cobr = caso.cobr;
        QPointer<UnifiedForm> f = unificada(xmlDe(nfe));
        // Registered before runModal, because the question appears while the form is running and
        // the load waits for its answer.
        dialogs().expectMessage(ui::MessageKind::Confirmation, caso.resposta, kUmAdiantamento);
        runModal(*f, {[&] {
            EXPECT_EQ(titulos(*f->RxMTitulos, true).toStdString(), caso.esperado);
            // Ends the modal run so that the loop can go on to the next case.
            f->setModalResult(ui::ModalResult::Cancel);
        }});
    }
}

// The entity's read tells whether the supplier's family has a title the advances' query could
// offer; only then is the query asked. A branch's contract advance is offered to the head office;
// a purchase title of the supplier and another tax id's advance are not, and nothing is asked.
TEST_F(Advances, OnlyTheFamilysAdvancesAreAskedAbout)
{
    // The outcome when no advance is taken: the duplicate alone, at its full 200,00.
    const char *const sozinho = "1|1|01/06/2019|200,00|910|CURTUME BOM|0|0|";
    struct Caso
    {
        const char *nome;
        QString titulo;
        // Whether the question is expected. When false, no answer is registered for the round.
        bool pergunta;
        const char *esperado;
    };
    // The second case differs from an offered title by its origin M, the third by supplier 912.
    // The first uses supplier 911 while the document's supplier is 910, and its 300 is cut to the
    // document's 200.
    const Caso casos[] = {
        {"the branch's contract advance", titulo(7101, 1, 911, "T", "2019-04-01", "300"), true,
         "7101|AD-7101|01/04/2019|200,00|910|CURTUME BOM|1|1|7101"},
        {"the supplier's purchase title", titulo(7102, 1, 910, "M", "2019-04-01", "300"), false,
         sozinho},
        {"another tax id's advance", titulo(7103, 1, 912, "A", "2019-04-01", "300"), false,
         sozinho},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case has its own key, so the whole range is cleared; a title left from the first
        // case would otherwise bring up the question in the next two.
        tests::adminExec(QStringLiteral("DELETE FROM norva_fin.titulo_pagar WHERE "
                                        "sequencial_titulo_pagar BETWEEN 7101 AND 7103;\n") +
                         caso.titulo);
        Nfe nfe;
        nfe.vNF = QStringLiteral("200.00");
        nfe.cobr = cobr({dup("1", "2019-06-01", "200.00")});
        QPointer<UnifiedForm> f = unificada(xmlDe(nfe));
        if (caso.pergunta)
            dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::Yes,
                                    kUmAdiantamento);
        runModal(*f, {[&] {
            EXPECT_EQ(titulos(*f->RxMTitulos, true).toStdString(), caso.esperado);
            f->setModalResult(ui::ModalResult::Cancel);
        }});
        // Checked in every round, so that a question that failed to appear is reported under its
        // own case and does not linger into the next.
        dialogs().verifyAllShown();
    }
}

// Extends a selection made by a plain click. Ctrl toggles, so calling this on a row already
// selected would take it out again.
void ctrlClickRow(QTableView *table, int row)
{
    // visualRect gives viewport coordinates, which is why the click goes to the viewport and not
    // to the table. The row must be scrolled into view for the point to hit it.
    const QPoint centro = table->visualRect(table->model()->index(row, 0)).center();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ControlModifier, centro);
}

using Picker = TF_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3;

/// Runs script inside the picker once it is on screen (its creation handles pending events, so a
/// step queued before it would run too early), then closes it and, after the loader ends, runs
/// depois and closes the mapping form.
void noPicker(
    ui::Form &form, std::function<void(Picker &)> script, std::function<void()> depois = [] {})
{
    // Owned by the form, so the polling ends with it if the picker never opens. Call noPicker
    // before runModal: it only arms the timer and returns, and the ticks come once the event loop
    // runs. The callbacks are therefore copied, and whatever they capture by reference must
    // outlive the modal run.
    auto *timer = new QTimer(&form);
    timer->setInterval(5);
    QPointer<ui::Form> mapeamento(&form);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, mapeamento, script, depois] {
        // Until the picker is the active dialog and visible, a tick does nothing and the next one
        // tries again.
        Picker *picker = activeDialog<Picker>();
        if (!picker || !picker->isVisible())
            return;
        // Stopped before the script, because clicks and message boxes inside it can process
        // events, and another tick would start the script a second time.
        timer->stop();
        script(*picker);
        picker->setModalResult(ui::ModalResult::Cancel);
        // The loader is still waiting for the picker at this point and adds the document's
        // duplicates only after it returns. Queuing the final step lets that happen first, so
        // depois sees the complete list.
        QTimer::singleShot(0, mapeamento, [mapeamento, depois] {
            if (!mapeamento)
                return;
            // Runs before the form is closed, since it reads the form's data.
            depois();
            mapeamento->setModalResult(ui::ModalResult::Cancel);
        });
    });
    timer->start();
}

// One picker session with four stages, each building on the last: nothing selected, a settled
// title together with an unsettled one, an unapproved title, and finally the payables once the
// loader has ended.
TEST_F(Advances, SeveralThroughThePickerAndItsRefusals)
{
    // 7003 is unapproved and 7011 has no settlement date. Only the missing settlement is a reason
    // for refusal.
    tests::adminExec(titulo(7001, 1, 910, "A", "2019-04-01", "100") +
                     titulo(7003, 3, 910, "T", "2019-04-10", "250", true, "N") +
                     titulo(7011, 1, 910, "A", "2019-04-20", "80", false));
    Nfe nfe;
    nfe.cobr = cobr({dup("1", "2019-06-01", "1000.00")});
    QPointer<UnifiedForm> f = unificada(xmlDe(nfe));
    dialogs().expectMessage(ui::MessageKind::Confirmation, ui::ModalResult::Yes,
                            kVariosAdiantamentos);
    // Reads the query afresh at each call, so it shows the list as the latest click left it.
    auto listados = [&] { return oferecidos(*f->Q_Titulo_Adiantamento).toStdString(); };
    // The checks live in a callback that runs only if the picker appears. Without this flag the
    // test would pass with none of them executed.
    bool mostrado = false;
    noPicker(
        *f,
        [&](Picker &picker) {
            mostrado = true;
            EXPECT_EQ(picker.caption(), QStringLiteral("Titulo Adiantamento"));
            QTableView *grade = picker.DBGrid1;
            EXPECT_EQ(listados(), "7001|1|AD-7001|100|0|910|1\n"
                                  "7003|3|AD-7003|250|0|910|0\n"
                                  "7011|1|AD-7011|80|0|910|1");
            grade->clearSelection();
            dialogs().expectMessage(
                ui::MessageKind::Error, ui::ModalResult::Ok,
                QStringLiteral("ATENÇÃO: É necessário selecionar o(s) Titulo(s) !"));
            click(picker.btnAdicionaVencimento);

            // 180.00 together, within the document's 1000.00; but one is not settled.
            clickCell(grade, 0, 0);
            // Rows 0 and 2 are 7001 and 7011. The titles are added in turn, so the refusal of 7011
            // does not undo 7001.
            ctrlClickRow(grade, 2);
            dialogs().expectMessage(ui::MessageKind::Error, ui::ModalResult::Ok,
                                    QStringLiteral("O adiantamento não está liquidado! Efetue a "
                                                   "liquidação deste título (AD-7011) para poder "
                                                   "inclui-lo nos Vencimentos desta Nota!"));
            click(picker.btnAdicionaVencimento);
            // The settled one went in before the refusal, and left the list.
            EXPECT_EQ(titulos(*f->RxMTitulos, true).toStdString(),
                      "7001|AD-7001|01/04/2019|100,00|910|CURTUME BOM LTDA|1|1|7001");
            EXPECT_EQ(listados(), "7003|3|AD-7003|250|0|910|0\n"
                                  "7011|1|AD-7011|80|0|910|1");

            // 7001 has left the list, so row 0 is now 7003. It is accepted although unapproved,
            // and its row carries 0 where that of 7001 has 1.
            clickCell(grade, 0, 0);
            click(picker.btnAdicionaVencimento);
            EXPECT_EQ(titulos(*f->RxMTitulos, true).toStdString(),
                      "7001|AD-7001|01/04/2019|100,00|910|CURTUME BOM LTDA|1|1|7001\n"
                      "7003|AD-7003|10/04/2019|250,00|910|CURTUME BOM LTDA|0|1|7003");
            // The second successful click replaced the staging: 7001 is no longer there, though
            // its row stays among the payables.
            EXPECT_EQ(database()
                          .value(QStringLiteral("SELECT string_agg(CAST(numero AS varchar), ',' "
                                                "ORDER BY numero) FROM norva.clausula_in "
                                                "WHERE chave = 1"))
                          .toString(),
                      QStringLiteral("7003"));
        },
        [&] {
            // The duplicate less both advances.
            EXPECT_EQ(titulos(*f->RxMTitulos, true).toStdString(),
                      "7001|AD-7001|01/04/2019|100,00|910|CURTUME BOM LTDA|1|1|7001\n"
                      "7003|AD-7003|10/04/2019|250,00|910|CURTUME BOM LTDA|0|1|7003\n"
                      "1|1|01/06/2019|650,00|910|CURTUME BOM|0|0|");
        });
    // No steps are passed, as the timer set up by noPicker drives the picker and closes the form.
    runModal(*f, {});
    EXPECT_TRUE(mostrado);
}

// Several selected whose total is above the document's: refused, nothing added.
TEST_F(Advances, PickerRefusesMoreThanTheDocumentTotal)
{
    // Each title alone would fit within the document's 300.00; only the two together, 400, exceed
    // it.
    tests::adminExec(titulo(7001, 1, 910, "A", "2019-04-01", "200") +
                     titulo(7002, 1, 910, "A", "2019-04-02", "200"));
    Nfe nfe;
    nfe.vNF = QStringLiteral("300.00");
    QPointer<UnifiedForm> f = unificada(xmlDe(nfe));
    dialogs().expectMessage(
        ui::MessageKind::Confirmation, ui::ModalResult::Yes,
        QStringLiteral("Foram localizados adiantamentos lançados para esse fornecedor. Deseja "
                       "selecionar os títulos para adicionar na Nota Entrada?"));
    bool mostrado = false;
    noPicker(*f, [&](Picker &picker) {
        mostrado = true;
        QTableView *grade = picker.DBGrid1;
        clickCell(grade, 0, 0);
        ctrlClickRow(grade, 1);
        dialogs().expectMessage(ui::MessageKind::Warning, ui::ModalResult::Ok,
                                QStringLiteral("Atenção! Não é possível adicionar título, pois a "
                                               "somatória dos títulos é superior ao valor total "
                                               "da nota!"));
        // Focus is taken off the grid first, so that finding it there afterwards shows that the
        // refusal put it back.
        grade->clearFocus();
        click(picker.btnAdicionaVencimento);
        // Zero rows also means no duplicates yet: those are added only after the picker closes.
        EXPECT_EQ(f->RxMTitulos->rowCount(), 0);
        EXPECT_EQ(picker.focusWidget(), grade);
    });
    runModal(*f, {});
    EXPECT_TRUE(mostrado);
}

// One advance above the document's total goes in at the total; the staging holds only what the
// latest click added, so an advance added before is offered again and skipped when chosen again.
TEST_F(Advances, PickerCapsOneAdvanceAtTheTotalAndSkipsOneAddedBefore)
{
    tests::adminExec(titulo(7001, 1, 910, "A", "2019-04-01", "500") +
                     titulo(7002, 1, 910, "T", "2019-04-02", "100", true, "N"));
    Nfe nfe;
    nfe.vNF = QStringLiteral("300.00");
    nfe.cobr = cobr({dup("1", "2019-06-01", "300.00")});
    QPointer<UnifiedForm> f = unificada(xmlDe(nfe));
    dialogs().expectMessage(
        ui::MessageKind::Confirmation, ui::ModalResult::Yes,
        QStringLiteral("Foram localizados adiantamentos lançados para esse fornecedor. Deseja "
                       "selecionar os títulos para adicionar na Nota Entrada?"));
    auto listados = [&] { return oferecidos(*f->Q_Titulo_Adiantamento).toStdString(); };
    // string_agg over no rows gives NULL, which coalesce turns into "-" so that an empty staging
    // can be compared as text.
    auto estagiados = [&] {
        return database()
            .value(QStringLiteral("SELECT coalesce(string_agg(CAST(numero AS varchar), ','), '-') "
                                  "FROM norva.clausula_in WHERE chave = 1"))
            .toString()
            .toStdString();
    };
    // A named string and not a temporary, because the click table below keeps pointers into it
    // through c_str().
    const std::string os2 = "7001|AD-7001|01/04/2019|300,00|910|CURTUME BOM LTDA|1|1|7001\n"
                            "7002|AD-7002|02/04/2019|100,00|910|CURTUME BOM LTDA|0|1|7002";
    bool mostrado = false;
    noPicker(*f, [&](Picker &picker) {
        mostrado = true;
        EXPECT_EQ(picker.rVALOR_TOTAL, 300);
        EXPECT_EQ(picker.DBGrid1->selectedRowCount(), 0);
        // Layout, elided values and picture are checked before the first click, while the list
        // still holds both titles.
        expectLaidOut(&picker, QStringLiteral("F_Nota_Entrada_Detalhe_Titulo_Adiantamento_V3"));
        EXPECT_EQ(elidedGridValues(&picker), QStringList());
        expectLooksLike(&picker, QStringLiteral("xmlimport/loader"),
                        QStringLiteral("titulo_adiantamento_v3"));
        QTableView *grade = picker.DBGrid1;
        // The clicks form a sequence and cannot be reordered, as each starts from the list the one
        // before left. Row 0 is 7001, then 7002 as the only one left, then 7001 again. That last
        // click adds nothing, so the staging ends empty and both titles are offered.
        const struct
        {
            const char *nome;
            int linha;
            const char *titulos, *estagiados, *listados;
        } cliques[] = {
            {"one above the total: the total", 0,
             "7001|AD-7001|01/04/2019|300,00|910|CURTUME BOM LTDA|1|1|7001", "7001",
             "7002|1|AD-7002|100|0|910|0"},
            {"the other one", 0, os2.c_str(), "7002", "7001|1|AD-7001|500|0|910|1"},
            {"the first one again: skipped", 0, os2.c_str(), "-",
             "7001|1|AD-7001|500|0|910|1\n7002|1|AD-7002|100|0|910|0"},
        };
        for (const auto &c : cliques) {
            SCOPED_TRACE(c.nome);
            clickCell(grade, c.linha, 0);
            click(picker.btnAdicionaVencimento);
            EXPECT_EQ(titulos(*f->RxMTitulos, true).toStdString(), c.titulos);
            EXPECT_EQ(estagiados(), c.estagiados);
            EXPECT_EQ(listados(), c.listados);
            // Adding a title does not close the picker, so the user can go on choosing.
            EXPECT_TRUE(picker.isVisible());
        }
        // a click on the title of "Valor Título" orders the list by the value
        QHeaderView *colunas = picker.DBGrid1->horizontalHeader();
        // Aims 10 pixels inside column 5, at half the header's height, which keeps clear of the
        // column's edge, where a press would start a resize instead of a sort.
        QTest::mouseClick(colunas->viewport(), Qt::LeftButton, {},
                          QPoint(colunas->sectionViewportPosition(5) + 10, colunas->height() / 2));
        // Ascending by value puts 100 before 500, the reverse of the order just before the click.
        EXPECT_EQ(listados(), "7002|1|AD-7002|100|0|910|0\n7001|1|AD-7001|500|0|910|1");
    });
    runModal(*f, {});
    EXPECT_TRUE(mostrado);
}

// Exercises the deduction on its own, with no form or database, including inputs the screen tests
// do not cover: missing dates, missing values, equal dates and cents.
TEST(TakingAdvancesOff, InDueDateOrderNoneBelowZero)
{
    using D = xmlimport::Duplicata;
    struct Caso
    {
        const char *nome;
        std::vector<D> duplicatas;
        double adiantamentos;
        // One entry per duplicate in its original position; an empty optional stands for a
        // duplicate without a value.
        std::vector<std::optional<double>> esperado;
    };
    const QDate jun(2019, 6, 1), jul(2019, 7, 1), ago(2019, 8, 1);
    // Taking 800 across three uses up June's 500, then 300 of July's, leaving 200, and August is
    // untouched. With 150, July's 100 goes first and the undated one gives the other 50. The cents
    // case needs rounded results: in plain doubles, 0.20 less what remains of 0.15 after 0.10
    // comes to 0.15000000000000002, which does not equal 0.15.
    const Caso casos[] = {
        {"one duplicate keeps the remainder", {{1000.0, jun}}, 300, {700.0}},
        {"the earliest first", {{500.0, ago}, {500.0, jun}}, 300, {500.0, 200.0}},
        {"across two", {{500.0, ago}, {500.0, jun}, {500.0, jul}}, 800, {500.0, 0.0, 200.0}},
        {"more than all: every one 0", {{100.0, jun}, {100.0, jul}}, 500, {0.0, 0.0}},
        {"cents", {{0.10, jun}, {0.20, jul}}, 0.15, {0.0, 0.15}},
        {"without a date last, without a value untouched",
         {{100.0, QDate()}, {std::nullopt, jun}, {100.0, jul}},
         150,
         {50.0, std::nullopt, 0.0}},
        {"equal dates in document order", {{100.0, jun}, {100.0, jun}}, 100, {0.0, 100.0}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // abateAdiantamentos changes the vector in place, so it works on a copy of the constant
        // case.
        std::vector<D> d = caso.duplicatas;
        xmlimport::abateAdiantamentos(d, caso.adiantamentos);
        // Only the amounts are compared, position by position, which also shows that working in
        // due-date order leaves the duplicates where they were.
        std::vector<std::optional<double>> valores;
        for (const D &x : d)
            valores.push_back(x.valor);
        EXPECT_EQ(valores, caso.esperado);
    }
}

} // namespace
} // namespace loadertest
