// The destined-document desk's import of an NF-e 4.00 of 41, 300 or 990 items whose every mapping
// earlier imports learned (supplier 920 of company 73, category 31, as the save's tests set them
// up): the row ticked, "&Gerar Nota Entrada" clicked, the entry date typed, the category typed and
// left, "&Importar" clicked, up to the save's commit (the layer's call once the COMMIT is
// answered), then on to the header opened on the new invoice (its close and its opening) as a
// figure of its own. The time is the machine's part of that road: the typing itself is left out,
// and so is the paint the event loop runs between the road's steps (counted apart). Beside it, the
// least work that stores the same document: one pugixml parse, then in one transaction the invoice
// with its XML, the items, the payables and one learned code per item, each statement prepared once
// and sent by libpq. Run with the libpq environment of a private server (. $NORVA_PG_DIR/env);
// works in a clone of the template of its own, dropped at the end.

#include <bench/support/answeringdialogs.h>
#include <bench/support/benchsupport.h>
#include <bench/support/replay.h>
#include <bench/xmlimport/savefixture.h>

#include <tests/xmlimport/save/savescreen.h>

#include <invoice/browse/U_Nota_Entrada_Novo.h>
#include <invoice/header/headereditors.h>
#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>
#include <invoice/items/itemfactory.h>
#include <invoice/subforms/subformfactories.h>
#include <xmlimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h>
#include <xmlimport/xmlimportfactories.h>

#include <framework/lookups/C_PesquisaGlobal5.h>
#include <platform/db/database.h>
#include <platform/db/query.h>
#include <platform/ui/button.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/edit.h>
#include <platform/ui/pagecontrol.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/tabsheet.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int kMateriais = 990;
const char *const kChave = "35260355666777000188550010000078901000078903";

std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;
// A user's session imports one document after another, and the server plans a kept statement
// anew at each of its first five runs before it may settle on one plan. Each side of the
// comparison runs this many times untimed before its first measured run, so both are measured
// past that.
constexpr int kAquecimento = 6;
bool g_estradaAquecida = false, g_minimoAquecido = false;
// the road of the session's first import, in ms: its plans all made at the binds
double g_primeiraEstrada = -1;

/// 990 more materials of supplier 920, each learned under its code, kept in the warehouse.
QString aprendidos()
{
    return QStringLiteral(R"SQL(
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, id_classificacao_fiscal,
       situacao, aplicacao_direta, codigo_almoxarifado)
SELECT 60000 + i, 'INSUMO ' || i, 'KG', 77, 'D', 0, 7301 FROM generate_series(1, 990) i;
INSERT INTO norva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao, unidade_default)
SELECT 60000 + i, 'KG', 1, 1 FROM generate_series(1, 990) i;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado)
SELECT 60000 + i, 7301 FROM generate_series(1, 990) i;
INSERT INTO norva_mat.material_fornecedor (sequencial_material_fornecedor, codigo_fornecedor,
       codigo_material, codigo_material_fornecedor, descricao, codigo_unidade_medida)
SELECT 94000 + i, 920, 60000 + i, CAST(5000 + i AS varchar), 'INSUMO ' || i, 'KG' FROM generate_series(1, 990) i;
TRUNCATE norva_nfe.parametros;
INSERT INTO norva_nfe.parametros (codigo_empresa, edoc_delimitador, identificacao_ambiente_nfe) VALUES (73, '|', 1);
)SQL");
}

/// The save's sample with n items of 10.00, each another learned material, and two instalments.
QString nfe(int itens)
{
    QString x = enginetest::arquivo("nfe400-gravacao.xml");
    QString det;
    for (int i = 1; i <= itens; ++i)
        det += QStringLiteral(
                   "<det nItem=\"%1\"><prod><cProd>EP%2</cProd><cEAN>SEM GTIN</cEAN><xProd>Insumo "
                   "%1</xProd><NCM>23040010</NCM><CFOP>5101</CFOP><uCom>KG</uCom><qCom>1.0000"
                   "</qCom><vUnCom>10.0000000000</vUnCom><vProd>10.00</vProd><uTrib>KG</uTrib>"
                   "<qTrib>1.0000</qTrib><vUnTrib>10.0000000000</vUnTrib><indTot>1</indTot></prod>"
                   "<imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>10.00"
                   "</vBC><pICMS>12.00</pICMS><vICMS>1.20</vICMS></ICMS00></ICMS><PIS><PISNT><CST>"
                   "07</CST></PISNT></PIS><COFINS><COFINSNT><CST>07</CST></COFINSNT></COFINS>"
                   "</imposto></det>\n")
                   .arg(i)
                   .arg(5000 + i);
    const qsizetype inicio = x.indexOf(QStringLiteral("<det "));
    const qsizetype fim = x.indexOf(QStringLiteral("</cobr>")) + 7;
    const QString total = QString::number(itens * 10.0, 'f', 2);
    const QString metade = QString::number(itens * 5.0, 'f', 2);
    x.replace(inicio, fim - inicio,
              det + QStringLiteral("<total><ICMSTot><vBC>%1</vBC><vICMS>%2</vICMS><vProd>%1</vProd>"
                                   "<vFrete>0.00</vFrete><vDesc>0.00</vDesc><vIPI>0.00</vIPI>"
                                   "<vOutro>0.00</vOutro><vNF>%1</vNF></ICMSTot></total><transp>"
                                   "<modFrete>0</modFrete></transp><cobr><fat><nFat>7890</nFat>"
                                   "<vOrig>%1</vOrig><vLiq>%1</vLiq></fat><dup><nDup>001</nDup>"
                                   "<dVenc>2026-04-09</dVenc><vDup>%3</vDup></dup><dup><nDup>002"
                                   "</nDup><dVenc>2026-05-09</dVenc><vDup>%3</vDup></dup></cobr>")
                        .arg(total, QString::number(itens * 1.2, 'f', 2), metade));
    return x;
}

/// The calling thread's CPU time (user and system), in ns.
qint64 cpuDaThread()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

/// The application with its painting timed apart. The road is the import's own work up to the
/// commit; what the window system draws of it (the pressed button, the form's first frame, the
/// grid refilled) runs from the event loop between the road's steps and is not that work, so each
/// paint's span is kept and left out of the stretch it falls in (and reported on its own).
class AplicacaoMedida : public QApplication
{
public:
    using QApplication::QApplication;

    /// Nanoseconds on the clock the paint spans are kept on.
    qint64 agora() const { return m_relogio.nsecsElapsed(); }

    /// The nanoseconds of paint inside [de, ate).
    qint64 pinturaEntre(qint64 de, qint64 ate) const
    {
        qint64 n = 0;
        for (const Pintura &p : m_pinturas)
            n += std::max<qint64>(0, std::min(p.fim, ate) - std::max(p.inicio, de));
        return n;
    }
    /// The CPU nanoseconds of the paints that began inside [de, ate).
    qint64 cpuDaPinturaEntre(qint64 de, qint64 ate) const
    {
        qint64 n = 0;
        for (const Pintura &p : m_pinturas)
            if (p.inicio >= de && p.inicio < ate)
                n += p.cpu;
        return n;
    }
    void esquecePinturas() { m_pinturas.clear(); }

    bool notify(QObject *alvo, QEvent *evento) override
    {
        const QEvent::Type tipo = evento->type();
        if (m_pintando ||
            (tipo != QEvent::Paint && tipo != QEvent::UpdateRequest && tipo != QEvent::Expose))
            return QApplication::notify(alvo, evento);
        m_pintando = true;
        struct Fim
        {
            AplicacaoMedida &app;
            qint64 inicio, cpu;
            ~Fim()
            {
                app.m_pinturas.push_back({inicio, app.agora(), cpuDaThread() - cpu});
                app.m_pintando = false;
            }
        } fim{*this, agora(), cpuDaThread()};
        return QApplication::notify(alvo, evento);
    }

private:
    QElapsedTimer m_relogio = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    struct Pintura
    {
        qint64 inicio, fim, cpu;
    };
    std::vector<Pintura> m_pinturas;
    bool m_pintando = false;
};

AplicacaoMedida *aplicacao()
{
    return static_cast<AplicacaoMedida *>(QCoreApplication::instance());
}

/// The document not entered yet and waiting on the desk. The invoices are deleted, not
/// truncated: a truncate makes every session plan its statements on them again, which no user's
/// session meets between two imports.
void prepara(const QString &xml)
{
    tests::adminExec(
        QStringLiteral(
            "DELETE FROM norva_mat.nota_entrada; TRUNCATE "
            "norva_mat.objeto_custo_item_entrada, "
            "norva_fis.mde_consultaretorno, norva_fis.mde_xmlnfe, norva_nfe.historico_manifesto; "
            "DELETE FROM norva_fin.titulo_pagar WHERE codigo_fornecedor = 920; "
            "INSERT INTO norva_fis.mde_consultaretorno (id_mdeconsultaretorno, codigo_empresa, "
            "chave, dhemi, tipo_consulta, serie, nnf, situacao_nfe, valor_total, cnpj_emitente, "
            "nome_emitente, cienciaoperacao_confirmada, xml_download, xml_exportado, "
            "arquivo_xml_invalido) VALUES (1, 73, '%1', current_date, 'NFE', '1', 7890, "
            "'AUTORIZADA', 3000, '55666777000188', 'CEREALISTA', 'S', 'S', 'S', 'N'); "
            "INSERT INTO norva_nfe.historico_manifesto (chave_acesso, evento) VALUES ('%1', '2'); "
            "INSERT INTO norva_fis.mde_xmlnfe (id_mdeconsultaretorno, chave, arquivo_xml) VALUES "
            "(1, '%1', %2)")
            .arg(QLatin1String(kChave), db::Database::quoteLiteral(xml)));
}

/// The process's resident memory in bytes: now, or its peak since resetPeak.
qint64 residente(bool pico)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray chave = pico ? "VmHWM:" : "VmRSS:";
    for (const QByteArray &linha : status.readAll().split('\n'))
        if (linha.startsWith(chave))
            return linha.mid(chave.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}
/// Starts the peak of resident memory again from what is resident now.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

/// The document made `bytes` long by the taxpayer's note, as a large document that the import's
/// limit still lets in would be.
QString comTamanho(const QString &xml, qsizetype bytes)
{
    const QString abre = QStringLiteral("<infAdic><infCpl>"),
                  fecha = QStringLiteral("</infCpl></infAdic>");
    const qsizetype resto = bytes - xml.toUtf8().size() - abre.size() - fecha.size();
    return QString(xml).replace(QStringLiteral("</infNFe>"),
                                abre + QString(resto, u'x') + fecha + QStringLiteral("</infNFe>"));
}

/// One import's stretches, in ms, and its memory.
struct Estrada
{
    double mostrar = 0, mapear = 0, gravar = 0, depois = 0, pintura = 0;
    // the main thread's CPU in each of the three stretches, its paint's left out
    double cpuMostrar = 0, cpuMapear = 0, cpuGravar = 0;
    int itens = 0;
    qint64 memoria = 0, memoriaMostrar = 0, memoriaMapear = 0;
    /// the road to the commit
    double ate() const { return mostrar + mapear + gravar; }
    double cpuAte() const { return cpuMostrar + cpuMapear + cpuGravar; }
};

/// One import of xml from the desk of b, its stretches left in e; false when the document was not
/// imported. antesDoClique runs right before "&Gerar Nota Entrada" is clicked.
bool importa(TF_Nota_Entrada_Novo *b, const QString &xml, bool medeMemoria, Estrada &e,
             const std::function<void()> &antesDoClique = {})
{
    using namespace ui::test;
    prepara(xml);
    const qint64 antesDaImportacao = residente(false);
    resetPeak();
    b->pgPrincipal->setActivePage(b->tsImportacaoXML);
    click(b->btnLocaliza);
    QTableView *t = b->view_ImportacaoXml->tableView();
    const int check = b->view_ImportacaoXml->columnByField(QStringLiteral("check"))->index();
    const QRect r = t->visualRect(t->model()->index(0, check));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                      QPoint(r.left() + t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1 +
                                 t->style()->pixelMetric(QStyle::PM_IndicatorWidth) / 2,
                             r.center().y()));
    // A user's screen drew the refreshed desk and the ticked box long before the click.
    QCoreApplication::processEvents();
    AplicacaoMedida *const app = aplicacao();
    app->esquecePinturas();
    qint64 c0 = 0, s0 = 0, c1 = 0, s1 = 0, c2 = 0, t3 = 0, commit = -1;
    // the thread's CPU at the same moments
    qint64 uc0 = 0, us0 = 0, uc1 = 0, us1 = 0, uc2 = 0, ucommit = 0;
    char *buffer = nullptr;
    size_t tamanho = 0;
    FILE *arquivo = nullptr;
    if (antesDoClique)
        antesDoClique();
    duringModal(
        [&] {
            uc0 = cpuDaThread();
            c0 = app->agora();
            click(b->b_importa_nota);
        },
        {[&] {
             s0 = app->agora();
             us0 = cpuDaThread();
             e.memoriaMostrar = residente(true) - antesDaImportacao;
             auto *u = qobject_cast<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *>(
                 QApplication::activeModalWidget());
             if (!u)
                 return;
             typeDate(u->edt_Data, QDate::currentDate());
             retype(u->edt_CategoriaEntrada, QStringLiteral("31"));
             // NORVA_ROAD_TRACE_CATEGORY: a file that gets the trace of the category's exit
             const QByteArray destinoCategoria = qgetenv("NORVA_ROAD_TRACE_CATEGORY");
             FILE *arquivoCategoria = nullptr;
             if (!destinoCategoria.isEmpty() && !medeMemoria && !antesDoClique) {
                 arquivoCategoria = std::fopen(destinoCategoria.constData(), "w");
                 if (arquivoCategoria)
                     PQtrace(g_db->handle(), arquivoCategoria);
             }
             uc1 = cpuDaThread();
             c1 = app->agora();
             pressKey(u->edt_CategoriaEntrada, Qt::Key_Tab);
             s1 = app->agora();
             us1 = cpuDaThread();
             if (arquivoCategoria) {
                 PQuntrace(g_db->handle());
                 std::fclose(arquivoCategoria);
             }
             e.itens = u->RxMemoryData->rowCount();
             e.memoriaMapear = residente(true) - antesDaImportacao;
             // NORVA_ROAD_TRACE: a file that gets the trace of the save, to read (the
             // trace's own work then weighs on the save)
             if (!qgetenv("NORVA_ROAD_TRACE").isEmpty() && !medeMemoria && !antesDoClique) {
                 arquivo = open_memstream(&buffer, &tamanho);
                 PQtrace(g_db->handle(), arquivo);
             }
             g_db->setCommitWatcher([&] {
                 if (commit < 0) {
                     commit = app->agora();
                     ucommit = cpuDaThread();
                 }
             });
             uc2 = cpuDaThread();
             c2 = app->agora();
             click(u->B_Grava);
         },
         [&] {
             t3 = app->agora();
             g_db->setCommitWatcher({});
             if (arquivo) {
                 PQuntrace(g_db->handle());
                 std::fclose(arquivo);
                 arquivo = nullptr;
                 QFile saida(QString::fromLocal8Bit(qgetenv("NORVA_ROAD_TRACE")));
                 if (saida.open(QIODevice::WriteOnly))
                     saida.write(buffer, qint64(tamanho));
                 std::free(buffer);
                 buffer = nullptr;
             }
             if (TF_Nota_Entrada_Detalhe_Novo *h = F_Nota_Entrada_Detalhe_Novo)
                 h->setModalResult(ui::ModalResult::Cancel);
         }});
    g_db->setCommitWatcher({}); // the save may have stopped before its last step
    const int gravados =
        g_db->value(QStringLiteral("SELECT count(*) FROM norva_mat.nota_entrada WHERE "
                                   "chave_acesso_nfe = :chave"),
                    {{QStringLiteral("chave"), QString::fromLatin1(kChave)}})
            .toInt();
    if (gravados != 1 || commit < 0)
        return false;
    e.memoria = residente(true) - antesDaImportacao;
    // each stretch without the paint that ran inside it, in ms
    const auto trecho = [app](qint64 de, qint64 ate) {
        return double(ate - de - app->pinturaEntre(de, ate)) / 1e6;
    };
    e.mostrar = trecho(c0, s0);
    e.mapear = trecho(c1, s1);
    e.gravar = trecho(c2, commit);
    e.pintura = double(app->pinturaEntre(c0, s0) + app->pinturaEntre(c1, s1) +
                       app->pinturaEntre(c2, commit)) /
                1e6;
    e.depois = double(t3 - commit) / 1e6;
    const auto cpu = [app](qint64 de, qint64 ate, qint64 cpuDe, qint64 cpuAte) {
        return double(cpuAte - cpuDe - app->cpuDaPinturaEntre(de, ate)) / 1e6;
    };
    e.cpuMostrar = cpu(c0, s0, uc0, us0);
    e.cpuMapear = cpu(c1, s1, uc1, us1);
    e.cpuGravar = cpu(c2, commit, uc2, ucommit);
    return true;
}

/// The unified browse on screen, on company 73, for the desk's imports.
TF_Nota_Entrada_Novo *abreBrowse()
{
    TF_Nota_Entrada_Novo *b = ui::createForm<TF_Nota_Entrada_Novo>(nullptr);
    ui::test::showAndActivate(b);
    b->Q_Empresa->locate(QStringLiteral("CODIGO_EMPRESA"), 73);
    F_Nota_Entrada_Novo = b;
    return b;
}

void BM_DeskRoad(benchmark::State &state)
{
    const int kItens = int(state.range(0));
    // a second argument: the document's size in MB
    const QString xml =
        state.range(1) > 0 ? comTamanho(nfe(kItens), state.range(1) << 20) : nfe(kItens);
    const bool medeMemoria = state.range(1) > 0;
    TF_Nota_Entrada_Novo *b = abreBrowse();
    Estrada e;
    // One import, its stretches left in e; false when the document was not imported.
    const auto importa = [&]() -> bool {
        return ::importa(b, xml, medeMemoria, e) && e.itens == kItens;
    };
    if (!g_estradaAquecida) {
        g_estradaAquecida = true;
        for (int i = 0; i < kAquecimento; ++i) {
            if (!importa()) {
                state.SkipWithError("the document was not imported");
                break;
            }
            if (i == 0)
                g_primeiraEstrada = e.ate();
        }
    }
    for (auto _ : state) {
        if (!importa()) {
            state.SkipWithError("the document was not imported");
            break;
        }
        state.SetIterationTime(e.ate() / 1000);
    }
    state.counters["show_ms"] = e.mostrar;
    state.counters["category_ms"] = e.mapear;
    state.counters["save_to_commit_ms"] = e.gravar;
    // the main thread's CPU in each stretch, paint left out: what is not it is waiting
    state.counters["show_cpu_ms"] = e.cpuMostrar;
    state.counters["category_cpu_ms"] = e.cpuMapear;
    state.counters["save_cpu_ms"] = e.cpuGravar;
    state.counters["commit_to_header_ms"] = e.depois;
    if (g_primeiraEstrada >= 0)
        state.counters["first_import_road_ms"] = g_primeiraEstrada;
    // the paint left out of the three stretches above
    state.counters["paint_ms"] = e.pintura;
    state.counters["items"] = e.itens;
    state.counters["xml_mb"] = double(xml.toUtf8().size()) / (1 << 20);
    // the peak of resident memory over what was resident before the click: up to the form shown,
    // up to the category's rows, up to the header opened after the save
    state.counters["peak_rss_growth_mb"] = double(e.memoria) / (1 << 20);
    state.counters["peak_rss_shown_mb"] = double(e.memoriaMostrar) / (1 << 20);
    state.counters["peak_rss_mapped_mb"] = double(e.memoriaMapear) / (1 << 20);
    F_Nota_Entrada_Novo = nullptr;
    delete b;
}
BENCHMARK(BM_DeskRoad)
    ->Args({41, 0})
    ->Args({300, 0})
    ->Args({990, 0})
    ->Args({41, 19})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime();

/// A text of the document's element at path below node, for a bound value.
const char *texto(const pugi::xml_node &node, const char *path)
{
    return node.first_element_by_path(path).child_value();
}

/// Prepares sql under name on the bare session once.
void preparaBare(const char *name, const char *sql)
{
    bench::check(PQprepare(g_bare, name, sql, 0, nullptr));
}

/// Runs a prepared statement with its values; the result checked and dropped.
void executa(const char *name, std::initializer_list<const char *> values)
{
    const std::vector<const char *> v(values);
    bench::check(PQexecPrepared(g_bare, name, int(v.size()), v.data(), nullptr, nullptr, 0));
}

/// The least work's statements prepared on the bare session (freed by DEALLOCATE ALL).
void preparaMinimo()
{
    preparaBare("nota",
                "INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, "
                "nota_entrada, serie, especie, codigo_fornecedor, data_emissao, data_entrada, "
                "total_produtos, valor_total, chave_acesso_nfe, sequencial_categoria_entrada, "
                "situacao, importada, arquivo_xml) VALUES (nextval('norva_mat.sq_nota_entrada'), "
                "73, $1, $2, $3, 920, $4, current_date, $5, $6, $7, 31, 'A', 1, $8) RETURNING "
                "sequencial_nota_entrada");
    preparaBare("item",
                "INSERT INTO norva_mat.item_entrada (sequencial_item_entrada, "
                "sequencial_nota_entrada, codigo_material, codigo_almoxarifado, quantidade, "
                "valor_unitario, valor_mercadoria, valor_total, codigo_unidade_medida, "
                "codigo_natureza_operacao, codigo_situacao_tributaria, base_calculo_icms, "
                "aliquota_icms_nfe, valor_icms_nfe) VALUES (nextval('norva_mat.sq_item_entrada'), "
                "$1, $2, 7301, $3, $4, $5, $5, $6, 1101, $7, $8, $9, $10)");
    preparaBare("titulo",
                "INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_fornecedor, "
                "codigo_empresa, data_emissao, data_vencimento, data_vencimento_original, valor, "
                "numero_titulo, origem, sequencial_nota_entrada) VALUES "
                "(nextval('norva_fin.sq_titulo_pagar'), 920, 73, current_date, $1, $1, $2, $3, "
                "'M', $4)");
    preparaBare(
        "aprendido",
        "INSERT INTO norva_mat.material_fornecedor AS mf (sequencial_material_fornecedor, "
        "codigo_fornecedor, codigo_material, codigo_material_fornecedor, descricao, "
        "codigo_unidade_medida) VALUES (nextval('norva_mat.sq_material_fornecedor'), 920, "
        "$1, $2, $3, 'KG') ON CONFLICT (codigo_fornecedor, codigo_material) DO UPDATE SET "
        "codigo_material_fornecedor = EXCLUDED.codigo_material_fornecedor WHERE "
        "mf.codigo_material_fornecedor IS DISTINCT FROM EXCLUDED.codigo_material_fornecedor");
}

/// One store of the document by the least work; false when it was not parsed.
bool gravaMinimo(const QByteArray &xml)
{
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.constData(), size_t(xml.size()))) {
        return false;
    }
    const pugi::xml_node inf = doc.first_element_by_path("nfeProc/NFe/infNFe");
    bench::exec(g_bare, "BEGIN");
    const std::string chave = std::string(inf.attribute("Id").value()).substr(3);
    const std::string emissao = std::string(texto(inf, "ide/dhEmi")).substr(0, 10);
    PGresult *r =
        PQexecPrepared(g_bare, "nota", 8,
                       std::vector<const char *>{
                           texto(inf, "ide/nNF"), texto(inf, "ide/serie"), texto(inf, "ide/mod"),
                           emissao.c_str(), texto(inf, "total/ICMSTot/vProd"),
                           texto(inf, "total/ICMSTot/vNF"), chave.c_str(), xml.constData()}
                           .data(),
                       nullptr, nullptr, 0);
    const std::string nota = PQgetvalue(r, 0, 0);
    PQclear(r);
    for (pugi::xml_node det = inf.child("det"); det; det = det.next_sibling("det")) {
        const pugi::xml_node prod = det.child("prod");
        const std::string codigo = prod.child_value("cProd");
        const std::string material = std::to_string(std::atoi(codigo.c_str() + 2) + 55000);
        const pugi::xml_node icms = det.child("imposto").child("ICMS").first_child();
        executa("item", {nota.c_str(), material.c_str(), prod.child_value("qCom"),
                         prod.child_value("vUnCom"), prod.child_value("vProd"),
                         prod.child_value("uCom"), icms.child_value("CST"), icms.child_value("vBC"),
                         icms.child_value("pICMS"), icms.child_value("vICMS")});
        executa("aprendido", {material.c_str(), codigo.c_str() + 2, prod.child_value("xProd")});
    }
    for (pugi::xml_node dup = inf.child("cobr").child("dup"); dup; dup = dup.next_sibling("dup"))
        executa("titulo", {dup.child_value("dVenc"), dup.child_value("vDup"),
                           dup.child_value("nDup"), nota.c_str()});
    bench::exec(g_bare, "COMMIT");
    return true;
}

/// The least work warmed past the server's first plans, once in the run.
bool aqueceMinimo(const QByteArray &xml)
{
    if (g_minimoAquecido)
        return true;
    g_minimoAquecido = true;
    for (int i = 0; i < kAquecimento; ++i) {
        prepara(QString());
        if (!gravaMinimo(xml))
            return false;
    }
    return true;
}

void BM_LeastWork(benchmark::State &state)
{
    const QByteArray xml = nfe(int(state.range(0))).toUtf8();
    preparaMinimo();
    if (!aqueceMinimo(xml)) {
        state.SkipWithError("not parsed");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        prepara(QString());
        state.ResumeTiming();
        if (!gravaMinimo(xml)) {
            state.SkipWithError("not parsed");
            break;
        }
    }
    bench::exec(g_bare, "DEALLOCATE ALL");
}
BENCHMARK(BM_LeastWork)
    ->Arg(41)
    ->Arg(300)
    ->Arg(990)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3);

/// The statements one import of xml sent from the click on "&Gerar Nota Entrada" to its save's
/// commit, as a replay on the bare session; the invoice's key they bind in keyOut.
std::optional<bench::Replay> estradaTracada(TF_Nota_Entrada_Novo *b, const QString &xml,
                                            QString &keyOut)
{
    std::optional<tests::StatementTrace> trace;
    Estrada e;
    if (!importa(b, xml, false, e, [&] { trace.emplace(*g_db); }))
        return std::nullopt;
    QList<tests::TracedStatement> ate = trace->run();
    // the save's unit ends at the first commit after the invoice's insert
    static const QByteArray insere = "INSERT INTO NORVA_MAT.NOTA_ENTRADA";
    qsizetype fim = -1;
    bool nota = false;
    for (qsizetype i = 0; i < ate.size() && fim < 0; ++i) {
        const QByteArray texto = ate.at(i).text.trimmed().toUpper();
        nota = nota ||
               (texto.startsWith(insere) && texto.size() > insere.size() &&
                !std::isalnum(uchar(texto.at(insere.size()))) && texto.at(insere.size()) != '_');
        if (nota && texto == "COMMIT")
            fim = i;
    }
    if (fim < 0)
        return std::nullopt;
    ate.resize(fim + 1);
    keyOut =
        g_db->value(QStringLiteral("SELECT sequencial_nota_entrada FROM norva_mat.nota_entrada "
                                   "WHERE chave_acesso_nfe = :chave"),
                    {{QStringLiteral("chave"), QString::fromLatin1(kChave)}})
            .toString();
    if (qEnvironmentVariableIsSet("NORVA_ROAD_LIST"))
        for (const tests::TracedStatement &t : ate)
            std::fprintf(stderr, "%d %s\n", t.roundTrip, t.text.left(100).simplified().constData());
    return std::optional<bench::Replay>(std::in_place, g_bare, ate);
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Side by side in each round, in turn: the road (as BM_DeskRoad times it), the statements the
// road sends from the click to its commit replayed bare (traced once from an import of the layer,
// in the layer's round trips, each text prepared once), and the least work. Each repetition ten
// rounds, their medians: what the road costs beyond its own statements, and both against the least
// work, under the same load.
void BM_RoadBesideItsStatements(benchmark::State &state)
{
    const int kItens = int(state.range(0));
    const QString xml = nfe(kItens);
    const QByteArray bytes = xml.toUtf8();
    TF_Nota_Entrada_Novo *b = abreBrowse();
    Estrada e;
    const auto estrada = [&]() -> bool { return importa(b, xml, false, e) && e.itens == kItens; };
    for (int i = 0; i < kAquecimento; ++i)
        if (!estrada()) {
            state.SkipWithError("the document was not imported");
            return;
        }
    QString chave;
    std::optional<bench::Replay> replay = estradaTracada(b, xml, chave);
    if (!replay) {
        state.SkipWithError("the traced road did not reach its commit");
        return;
    }
    // the replay's insert draws the invoice's key the traced one drew, which its later rows bind
    const QString volta =
        QStringLiteral("SELECT setval('norva_mat.sq_nota_entrada', %1, false)").arg(chave);
    const auto replica = [&]() -> double {
        prepara(xml);
        tests::adminExec(volta);
        QElapsedTimer t;
        t.start();
        replay->run();
        return double(t.nsecsElapsed()) / 1e6;
    };
    const auto minimo = [&]() -> double {
        prepara(QString());
        QElapsedTimer t;
        t.start();
        if (!gravaMinimo(bytes))
            return -1;
        return double(t.nsecsElapsed()) / 1e6;
    };
    preparaMinimo();
    for (int i = 0; i < kAquecimento; ++i) {
        replica();
        if (minimo() < 0) {
            state.SkipWithError("not parsed");
            return;
        }
    }
    double estradaMs = 0, cpuMs = 0, replayMs = 0, minimoMs = 0;
    for (auto _ : state) {
        std::vector<double> estradas, cpus, replays, minimos;
        for (int i = 0; i < 10; ++i) {
            if (!estrada()) {
                state.SkipWithError("the document was not imported");
                return;
            }
            estradas.push_back(e.ate());
            cpus.push_back(e.cpuAte());
            replays.push_back(replica());
            minimos.push_back(minimo());
        }
        estradaMs = mediana(estradas);
        cpuMs = mediana(cpus);
        replayMs = mediana(replays);
        minimoMs = mediana(minimos);
        state.SetIterationTime(estradaMs / 1000);
    }
    // leave the sequence past the keys the replays drew again
    tests::adminExec(
        QStringLiteral(
            "SELECT setval('norva_mat.sq_nota_entrada', CAST(GREATEST(%1, (SELECT COALESCE(max("
            "sequencial_nota_entrada), 0) FROM norva_mat.nota_entrada)) + 1 AS bigint), false)")
            .arg(chave));
    bench::exec(g_bare, "DEALLOCATE ALL");
    state.counters["road_ms"] = estradaMs;
    // the road's own CPU in the module's thread, paint left out
    state.counters["road_cpu_ms"] = cpuMs;
    state.counters["statements_bare_ms"] = replayMs;
    state.counters["least_work_ms"] = minimoMs;
    state.counters["road_per_least"] = minimoMs > 0 ? estradaMs / minimoMs : 0;
    state.counters["statements_per_least"] = minimoMs > 0 ? replayMs / minimoMs : 0;
    state.counters["statements"] = replay->statements();
    F_Nota_Entrada_Novo = nullptr;
    delete b;
}
BENCHMARK(BM_RoadBesideItsStatements)
    ->Arg(41)
    ->Arg(300)
    ->Arg(990)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseManualTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    AplicacaoMedida app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    bench::Environment environment;
    TF_PesquisaGlobal5 *pesquisa = bench::openOnTheSaveFixture(g_db);
    tests::adminExec(aprendidos());
    // the planner sees the tables as they now are, as a database in use has them analysed
    tests::adminExec(QStringLiteral("ANALYZE"));
    g_bare = bench::bareSession();
    const int rc = bench::runBenchmarks(argc, argv, g_bare, g_db);
    F_PesquisaGlobal5 = nullptr;
    delete pesquisa;
    return rc;
}
