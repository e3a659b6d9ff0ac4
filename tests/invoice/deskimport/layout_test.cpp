// Every window the import road and the shared framework open, as the user first sees it: at its
// own size and on a 1024x768 screen every control at least its least size, inside its parent,
// no two input controls over each other and no caption cut. One row per window; a failure names
// the window, the control and the rectangles.
#include "deskimportscreen.h"

#include <framework/filters/C_Filter.h>
#include <framework/filters/C_Filter5.h>
#include <framework/filters/C_FiltroGlobal.h>
#include <framework/filters/C_FiltroGlobal2.h>
#include <framework/filters/applyfilter.h>
#include <framework/lookups/C_PesquisaGlobal.h>
#include <framework/lookups/C_PesquisaGlobal2.h>
#include <framework/lookups/C_PesquisaGlobal5.h>
#include <framework/reports/C_PesquisaGlobal5Report.h>
#include <framework/reports/C_Print_Form.h>
#include <framework/reports/C_Print_Form5.h>
#include <framework/reports/U_RelatorioExportar.h>
#include <framework/suite/U_Erro.h>
#include <framework/suite/U_Login_Confirmacao.h>
#include <framework/suite/U_Notify.h>
#include <framework/suite/U_ProcessarContabilizacaoInconsistencia.h>
#include <xmlimport/U_Dados_XML.h>
#include <xmlimport/U_Nota_Entrada_DE_PARA_Produtos_V3.h>

#include <platform/db/error.h>
#include <platform/db/query.h>
#include <platform/ui/dialogs.h>

#include <tests/support/ui_application.h>
#include <tests/support/ui_golden.h>
#include <tests/support/ui_layoutcheck.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>

namespace {

using namespace ui::test;

/// Shows the window as its opener does and calls look(window) while it is on screen.
using Opening = std::function<void(const std::function<void(QWidget *)> &look)>;

// Opens each window in a table, one after another, and checks its layout while it is on screen;
// rows that name a reference image also have their look compared. A row's opening function builds
// the window, shows it the way that window needs, and hands it to the look callback, which does
// the checking. Modal windows go through whileModal, which looks and then closes so that the
// opening call can return. The rows share one fixture and run in table order, which matters for
// the last two, as they replace the dialogs in use.
class Layouts : public deskimporttest::DeskImportScreen
{
protected:
    /// A modal window opened by call, looked at once it is the active modal window, then
    /// closed (Cancel).
    static void whileModal(const std::function<void()> &call,
                           const std::function<void(QWidget *)> &look)
    {
        // call blocks in the window's own event loop, so the look has to run from this handler
        // while the window is up.
        duringModal(call, {[look] {
                        QWidget *w = QApplication::activeModalWidget();
                        // Leaves only this handler, so look never receives a null window.
                        ASSERT_NE(w, nullptr);
                        look(w);
                        // Ends the modal loop; without it call would not return and the remaining
                        // rows would wait.
                        closeModal(w);
                    }});
    }

    /// A form of the framework shown as it opens, without data of its own.
    template <typename T> static Opening shown()
    {
        // Only builds the function: the form is created when the row runs and destroyed when it
        // ends, so no two of these forms are open together.
        return [](const std::function<void(QWidget *)> &look) {
            std::unique_ptr<T> d(ui::createForm<T>(nullptr));
            showAndActivate(d.get());
            look(d.get());
            d->close();
        };
    }

    // Two plain columns with accented captions, enough for the lookups and the filter dialog to
    // have something to show.
    const QString lookupSql =
        QStringLiteral("SELECT codigo_almoxarifado AS \"Código\", descricao AS \"Descrição\" FROM "
                       "norva_mat.almoxarifado");
};

TEST_F(Layouts, EveryWindowIsLaidOutAtItsSizeAndOnA1024x768Screen)
{
    // Declared before the table because its rows capture the test's locals by reference; they may
    // run only inside this test.
    db::Query tabela(database());
    tabela.setSql(lookupSql);
    tabela.open();
    QString sql = lookupSql, criterio, ordem, extra;
    const struct
    {
        const char *name;
        // Must call look while the window is visible; a row that returns without doing so fails
        // after the loop's call.
        Opening open;
        /// The reference image of its look, when it has one.
        const char *reference = nullptr;
    } windows[] = {
        {"the desk (\"Importação XML\" of the unified browse)",
         [&](const auto &look) {
             // No numbers are given, so this only goes to the destined tab and searches again,
             // with no row ticked. The browse is already open from SetUp and is not modal.
             marca({});
             look(m_browse);
         }},
        {"the unified mapping form",
         [&](const auto &look) {
             abre(xmlimport::Geracao::Unified, "nfe400-mapeamento.xml");
             // The unified form needs this call before it is shown; the classic row below goes
             // straight from abre to naTela.
             unificada()->CarregaDadosNotaFiscal();
             naTela({[&] { look(f); }});
         },
         "mapeamento_unificado"},
        {"the classic mapping form (V3)",
         [&](const auto &look) {
             abre(xmlimport::Geracao::Classic, "nfe400-mapeamento.xml");
             naTela({[&] { look(f); }});
         },
         "mapeamento_classico"},
        {"the XML import dialog", shown<TF_Dados_XML>()},
        {"the lookup, generation 1",
         [&](const auto &look) {
             std::unique_ptr<TF_PesquisaGlobal> p(ui::createForm<TF_PesquisaGlobal>(nullptr));
             // This generation takes its query and result column as members set before Open(); the
             // two after it take them as arguments of Open().
             p->Query->setSql(lookupSql);
             p->ResultField = 1;
             whileModal([&] { p->Open(); }, look);
         }},
        {"the lookup, generation 2",
         [&](const auto &look) {
             std::unique_ptr<TF_PesquisaGlobal2> p(ui::createForm<TF_PesquisaGlobal2>(nullptr));
             whileModal([&] { p->Open(lookupSql, 1, 2, 1, pgWordSearch); }, look);
         }},
        {"the lookup, generation 5",
         [&](const auto &look) {
             std::unique_ptr<TF_PesquisaGlobal5> p(ui::createForm<TF_PesquisaGlobal5>(nullptr));
             whileModal([&] { p->Open(lookupSql, 1, 2, 1, pgWordSearch); }, look);
         }},
        {"the filter dialog",
         [&](const auto &look) {
             db::Query *q = &tabela;
             whileModal(
                 [&] {
                     // Works on the query opened at the top of the test; sql starts as that
                     // query's text and the other three strings start empty.
                     framework::filterEntryGrid2(q, {sql, criterio, ordem, extra});
                 },
                 look);
         }},
        {"the criteria filter dialog", shown<TF_FiltroGlobal2>()},
        {"the login confirmation", shown<TF_Login_Confirmacao>()},
        {"the accounting inconsistencies", shown<TF_ProcessarContabilizacaoInconsistencia>()},
        {"the notification form", shown<TF_Notify>()},
        {"the report parameters, generation 2", shown<TF_Print_Form>()},
        {"the report parameters, generation 5", shown<TF_Print_Form5>()},
        {"the report export", shown<TF_RelatorioExportar>()},
        {"the report lookup",
         [&](const auto &look) {
             std::unique_ptr<TF_PesquisaGlobal5Report> p(
                 ui::createForm<TF_PesquisaGlobal5Report>(nullptr));
             showAndActivate(p.get());
             look(p.get());
             p->close();
         }},
        {"the filter base, generation 2",
         [&](const auto &look) {
             std::unique_ptr<TFilter> d(ui::createForm<TFilter>(nullptr));
             // Nothing derived from the base is involved: it is run bare, and whileModal's close
             // lets showModal() return.
             whileModal([&] { d->showModal(); }, look);
         }},
        {"the filter base, generation 5",
         [&](const auto &look) {
             std::unique_ptr<TFilter5> d(ui::createForm<TFilter5>(nullptr));
             whileModal([&] { d->showModal(); }, look);
         }},
        {"the error dialog",
         [&](const auto &look) {
             std::unique_ptr<TF_Erro> d(new TF_Erro(nullptr));
             whileModal(
                 [&] {
                     // The error is wrapped without being thrown, and its text is a made-up one,
                     // so the dialog is seen with a message of its own.
                     d->Translate(nullptr, std::make_exception_ptr(db::Error(
                                               QStringLiteral("falha de teste sem tradução"))));
                 },
                 look);
         }},
        {"the message box",
         [&](const auto &look) {
             // With the test's scripted dialogs still in place, ask() would open no widget to look
             // at. Nothing in this test puts them back, so the rows that need this stand last; a
             // row added after them would also run with the widget dialogs.
             ui::setDialogs(nullptr); // the widget dialogs
             whileModal(
                 [&] {
                     ui::ask(QStringLiteral("Dados alterados. Deseja gravar o registro?"),
                             ui::Buttons::YesNoCancel);
                 },
                 look);
         },
         "caixa_mensagem"},
        {"the input box",
         [&](const auto &look) {
             // Set again so that this row does not depend on the message box row having run.
             ui::setDialogs(nullptr);
             whileModal(
                 [&] {
                     ui::inputBox(QStringLiteral("Série"), QStringLiteral("Informe a série"),
                                  QStringLiteral("1"));
                 },
                 look);
         }},
    };
    // The checks inside do not stop the loop, so one run reports on every window, and the trace
    // tells which one failed.
    for (const auto &w : windows) {
        SCOPED_TRACE(w.name);
        // A row that never shows its window would otherwise pass with nothing checked.
        bool looked = false;
        w.open([&](QWidget *window) {
            looked = true;
            // Done first, at the size the window opened with, before the picture below resizes it.
            expectLaidOut(window, QString::fromUtf8(w.name));
            // Only the two mapping forms and the message box name an image; the other windows are
            // checked for layout alone.
            if (w.reference) {
                // the look on a 1024x768 screen, the caret drawn whatever the moment
                const QSize own = window->size();
                window->resize(1024, 768);
                // A flash time of 0 stops the caret from blinking, so the picture does not depend
                // on when it is taken. The setting belongs to the whole application, which is why
                // the old value is kept and put back.
                const int flash = QApplication::cursorFlashTime();
                QApplication::setCursorFlashTime(0);
                expectLooksLike(window, QStringLiteral("invoice/deskimport"),
                                QString::fromLatin1(w.reference));
                QApplication::setCursorFlashTime(flash);
                // Gives the window back to its opener at the size it had, before it is closed.
                window->resize(own);
            }
        });
        EXPECT_TRUE(looked) << w.name << " did not open";
    }
}

} // namespace
