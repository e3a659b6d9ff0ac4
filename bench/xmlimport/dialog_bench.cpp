// The classic import dialog's road of one NF-e 4.00 of 30, 300 and 990 items, in the open dialog:
// the company's settings read and the client set up (what ImportaXML does before it shows the
// dialog), the key put in, "&Importa" clicked, the document fetched from the fake middleware,
// checked, its version read, handed to a mapping form that reads the parties as the current form
// does, the acceptance statements run and the information answered, up to the form ready to show
// (the dialog asking for its window); the showing and closing of that window are not timed.
// Against the bare work side by side in the same process: one libcurl GET with the same headers
// and credentials, one pugixml parse with the same reads, the statements the dialog sent (traced
// once), each prepared once on a bare session and replayed. Run with the libpq environment of a
// private server (. $NORVA_PG_DIR/env); works in a clone of the template of its own.

#include <bench/support/answeringdialogs.h>
#include <bench/support/benchsupport.h>
#include <bench/support/marginal.h>
#include <bench/support/replay.h>

#include <xmlimport/U_Dados_XML.h>
#include <xmlimport/mappingform.h>

#include <platform/db/database.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/edit.h>
#include <platform/ui/form.h>
#include <platform/ui/speedbutton.h>
#include <platform/xml/document.h>

#include <tests/support/db_environment.h>
#include <tests/support/fakemiddleware.h>
#include <tests/xmlimport/fixture.h>

#include <QApplication>
#include <QLocale>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <libpq-fe.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace {

const QString chave = QStringLiteral("35240112345678000195550010000012341000012340");
const char *const usuario = "importador";
const char *const senha = "s3nha";
const char *const grupo = "G1";
const char *const cnpj = "11222333000181";

using Clock = std::chrono::steady_clock;

std::unique_ptr<db::Database> g_db;
// When the dialog last asked for the mapping form's window: the form ready to show.
Clock::time_point g_pronto;
PGconn *g_bare = nullptr;
tests::FakeMiddleware *g_fake = nullptr;

QByteArray nfe(int items)
{
    QByteArray det;
    for (int i = 1; i <= items; ++i) {
        det +=
            "<det nItem=\"" + QByteArray::number(i) + "\"><prod><cProd>P" + QByteArray::number(i) +
            "</cProd><cEAN>SEM GTIN</cEAN><xProd>Corte bovino resfriado " + QByteArray::number(i) +
            "</xProd><NCM>02013000</NCM><CFOP>5101</CFOP><uCom>KG</uCom>"
            "<qCom>12.5000</qCom><vUnCom>31.9000000000</vUnCom><vProd>398.75</vProd>"
            "<uTrib>KG</uTrib><qTrib>12.5000</qTrib><vUnTrib>31.9000000000</vUnTrib>"
            "<indTot>1</indTot></prod><imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST>"
            "<modBC>3</modBC><vBC>398.75</vBC><pICMS>12.00</pICMS><vICMS>47.85</vICMS>"
            "</ICMS00></ICMS><PIS><PISAliq><CST>01</CST><vBC>398.75</vBC><pPIS>1.65</pPIS>"
            "<vPIS>6.58</vPIS></PISAliq></PIS></imposto></det>\n";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe>"
           "<infNFe Id=\"NFe" +
           chave.toUtf8() +
           "\" versao=\"4.00\"><ide><nNF>1234</nNF><dhEmi>2024-01-15T10:20:30-03:00</dhEmi></ide>"
           "<emit><CNPJ>12345678000195</CNPJ><xNome>Frigorífico São João</xNome></emit>"
           "<dest><CNPJ>11222333000181</CNPJ><xNome>Agropecuária Norva</xNome></dest>\n" +
           det + "<total><ICMSTot><vNF>1.00</vNF></ICMSTot></total></infNFe></NFe></nfeProc>\n";
}

// A mapping form with the reads the current form's ExecutaWS makes (on the bytes it is given);
// closes once shown.
class Formulario : public ui::Form, public xmlimport::MappingForm
{
public:
    Formulario(QWidget *owner, xmlimport::ImportDialogServices &dialog)
        : ui::Form(owner, QStringLiteral("F_Nota_Entrada_DE_PARA_Produtos_V3")), m_dialog(dialog)
    {
        setWindowFlag(Qt::Window);
        onShow = [this] { postClose(); };
    }
    ui::Form *form() override
    {
        g_pronto = Clock::now();
        return this;
    }
    void setXMLDocument1(const QString &text) override
    {
        m_xml = text;
        m_bytes.clear();
    }
    QString XMLDocument1() const override { return m_xml; }
    void setXMLBytes(const QByteArray &bytes) override { m_bytes = bytes; }
    void ExecutaWS() override
    {
        const xml::Node inf = (m_bytes.isEmpty() ? xml::loadText(m_xml) : xml::load(m_bytes))
                                  .root("nfeProc")
                                  .at("NFe/infNFe");
        m_dialog.SetCNPJDestinatario(inf.text("dest/CNPJ"));
        m_emitente = inf.text("emit/CNPJ");
    }
    QString CNPJEmitente() const override { return m_emitente; }
    QString CNPJEmitenteCTe() const override { return {}; }
    QString CNPJTipoCTe() const override { return {}; }
    void setCodigoFornecedor(double codigo) override { m_fornecedor = codigo; }
    double codigoFornecedor() const override { return m_fornecedor; }

private:
    xmlimport::ImportDialogServices &m_dialog;
    QString m_xml;
    QByteArray m_bytes;
    QString m_emitente;
    double m_fornecedor = 0;
};

// One import in the open dialog, from the settings read to the form ready to show.
double importaUma(TF_Dados_XML &dialog)
{
    QVariant empresa = 71.0;
    const Clock::time_point inicio = Clock::now();
    dialog.preparaImportacao(empresa);
    dialog.edt_ChaveAcesso->setText(chave);
    g_pronto = {};
    dialog.B_Importa->click();
    if (g_pronto == Clock::time_point{})
        return -1;
    return std::chrono::duration<double>(g_pronto - inicio).count();
}

// Runs work inside the shown dialog, which stays open as for a user importing one document after
// another.
void comDialogoAberto(const std::function<void(TF_Dados_XML &)> &work)
{
    auto *dialog = ui::createForm<TF_Dados_XML>(nullptr);
    QVariant empresa = 71.0;
    QTimer::singleShot(0, dialog, [&] {
        work(*dialog);
        dialog->close();
    });
    dialog->ImportaXML(nullptr, empresa);
    delete dialog;
}

void BM_DialogImport(benchmark::State &state)
{
    g_fake->publish(chave, nfe(int(state.range(0))));
    comDialogoAberto([&](TF_Dados_XML &dialog) {
        for (auto _ : state) {
            const double segundos = importaUma(dialog);
            if (segundos < 0)
                state.SkipWithError("the form was not shown");
            state.SetIterationTime(std::max(segundos, 0.0));
        }
    });
    state.counters["items"] = double(state.range(0));
}
BENCHMARK(BM_DialogImport)
    ->UseManualTime()
    ->Arg(30)
    ->Arg(300)
    ->Arg(990)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

size_t toBytes(char *data, size_t size, size_t count, void *sink)
{
    static_cast<QByteArray *>(sink)->append(data, qsizetype(size * count));
    return size * count;
}

// The statements one import sent (traced in main), prepared once on the bare session.
std::optional<bench::Replay> g_replay;

// The bare work of one import: the GET, one parse with the same reads, the statements the
// import sent, replayed.
bool bareUma()
{
    const QByteArray url = g_fake->baseUrl().toUtf8() +
                           "/ManagerAPIWeb/nfe/xml?ChaveNota=" + chave.toUtf8() +
                           "&encode=true&grupo=" + grupo + "&cnpj=" + cnpj;
    CURL *curl = curl_easy_init();
    QByteArray body;
    curl_slist *headers = nullptr;
    headers = curl_slist_append(headers, "encode: true");
    headers = curl_slist_append(headers, (QByteArray("cnpj: ") + cnpj).constData());
    headers = curl_slist_append(headers, (QByteArray("grupo: ") + grupo).constData());
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
    curl_easy_setopt(curl, CURLOPT_USERNAME, usuario);
    curl_easy_setopt(curl, CURLOPT_PASSWORD, senha);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &toBytes);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    const bool ok = curl_easy_perform(curl) == CURLE_OK;
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    benchmark::DoNotOptimize(body.contains("versao=\"4.00\""));
    pugi::xml_document document;
    document.load_buffer(body.constData(), size_t(body.size()));
    const pugi::xml_node inf = document.child("nfeProc").child("NFe").child("infNFe");
    benchmark::DoNotOptimize(inf.child("dest").child("CNPJ").text().get());
    benchmark::DoNotOptimize(inf.child("emit").child("CNPJ").text().get());
    g_replay->run();
    return ok;
}

void BM_Bare(benchmark::State &state)
{
    g_fake->publish(chave, nfe(int(state.range(0))));
    for (auto _ : state) {
        if (!bareUma())
            state.SkipWithError("GET failed");
    }
    state.counters["items"] = double(state.range(0));
}
BENCHMARK(BM_Bare)->Arg(30)->Arg(300)->Arg(990)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Each run takes every size and both sides in turn, a few imports each, so that a slow spell of
// the shared machine falls on all of them alike; the medians of the runs are compared.
void printMarginal(int runs)
{
    const int sizes[] = {30, 300, 990};
    const int perRun = 15;
    QByteArray documentos[3];
    for (int i = 0; i < 3; ++i)
        documentos[i] = nfe(sizes[i]);
    std::vector<double> dialogo[3], bare[3];
    bool falhou = false;
    comDialogoAberto([&](TF_Dados_XML &dialog) {
        for (int run = 0; run < runs; ++run) {
            for (int i = 0; i < 3; ++i) {
                g_fake->publish(chave, documentos[i]);
                std::vector<double> uma, outra;
                for (int k = 0; k < perRun; ++k) {
                    const double segundos = importaUma(dialog);
                    falhou |= segundos < 0;
                    uma.push_back(segundos * 1000.0);
                    const Clock::time_point inicio = Clock::now();
                    falhou |= !bareUma();
                    outra.push_back(
                        std::chrono::duration<double, std::milli>(Clock::now() - inicio).count());
                }
                dialogo[i].push_back(bench::median(uma));
                bare[i].push_back(bench::median(outra));
            }
        }
    });
    if (falhou)
        std::printf("an import failed: the figures are not valid\n");
    std::printf("%-8s %11s %11s %11s   (median of %d runs of %d imports)\n", "", "30", "300", "990",
                runs, perRun);
    bench::printMarginal("dialog", dialogo, sizes, "item");
    bench::printMarginal("bare", bare, sizes, "item");
    std::printf("dialog / bare at 300 items: %.2f\n",
                bench::median(dialogo[1]) / bench::median(bare[1]));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    tests::FakeMiddleware fake({QString::fromLatin1(cnpj), QString::fromLatin1(grupo),
                                QString::fromLatin1(usuario), QString::fromLatin1(senha)});
    g_fake = &fake;
    bench::Environment environment(xmlimporttest::empresaComMiddleware(fake.port(),
                                                                       QString::fromLatin1(grupo),
                                                                       QString::fromLatin1(senha)) +
                                   QStringLiteral("ANALYZE;\n"));
    ui::setDialogs(std::make_shared<bench::AnsweringDialogs>(ui::ModalResult::Ok));
    xmlimport::registerMappingForm(xmlimport::LayoutMapeamento::Atual,
                                   [](QWidget *owner, xmlimport::ImportDialogServices &dialog) {
                                       return std::unique_ptr<xmlimport::MappingForm>(
                                           new Formulario(owner, dialog));
                                   });
    g_db = tests::openDatabase();
    g_bare = bench::bareSession();
    g_fake->publish(chave, nfe(30));
    comDialogoAberto([](TF_Dados_XML &dialog) {
        importaUma(dialog); // its statements kept prepared from then on
        g_replay.emplace(bench::replayOf(*g_db, g_bare, [&] { importaUma(dialog); }));
    });
    if (argc > 1 && std::strcmp(argv[1], "--marginal") == 0) {
        printMarginal(argc > 2 ? std::max(1, std::atoi(argv[2])) : 9);
        PQfinish(g_bare);
        g_db.reset();
        return 0;
    }
    return bench::runBenchmarks(argc, argv, g_bare, g_db);
}
