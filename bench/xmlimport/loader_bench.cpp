// Loading an NF-e 4.00 of 30, 300 and 990 items and ten duplicates into the unified mapping form:
// `ExecutaWS` (one parse of the text) and `CarregaDadosNotaFiscal` (the form prepared, the
// company's material parameters, the emitter's entity, the company's state, the supplier's
// advances, declined, the ten payables, the sort and the rule columns); against
// the bare work side by side in the same process: one pugixml parse of the same bytes reading the
// same elements, and the loader's statements through libpq. Run with the libpq environment of a
// private server (. $NORVA_PG_DIR/env); works in a clone of the template of its own.
// Likewise a CT-e carrying 30 and 300 NF-e keys, each looked up among the company's documents
// (`Q_BuscaNfe`), against the same reads and statements bare.

#include <bench/support/answeringdialogs.h>
#include <bench/support/benchsupport.h>
#include <bench/xmlimport/nfebench.h>

#include <invoice/header/context/services/tituloadiantamentosql.h>
#include <xmlimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h>
#include <xmlimport/cargacte.h>
#include <xmlimport/carganfesql.h>
#include <xmlimport/deparasql.h>
#include <xmlimport/leiturasmotor.h>
#include <xmlimport/regrasmapeamento.h>

#include <platform/db/database.h>
#include <platform/db/query.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/form.h>
#include <platform/xml/document.h>

#include <tests/support/db_environment.h>

#include <QApplication>
#include <QLocale>

#include <functional>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <pugixml.hpp>

namespace {

using bench::kEmitente;
using bench::SemRegras;

// The session of the layer under test and the plain libpq session it is compared with. Both are
// empty until `main` opens them, so `statement` and the benchmarks can't run before that;
// `statement` needs `g_db` even for the bare side, as it builds each text and its values through a
// `db::Query`.
std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

// The items differ only in their number, and their values agree with each other: 12.5 x 31.90 =
// 398.75, and 12% of that is 47.85. The totals stay at 1000.00 whatever `items` is, which matches
// the ten payables of 100.00 and not the sum of the items.
QString nfe(int items)
{
    QString det;
    for (int i = 1; i <= items; ++i)
        det += QStringLiteral(
                   "<det nItem=\"%1\"><prod><cProd>P%1</cProd><cEAN>SEM GTIN</cEAN><xProd>Corte "
                   "bovino resfriado %1</xProd><NCM>02013000</NCM><CFOP>5101</CFOP><uCom>KG</uCom>"
                   "<qCom>12.5000</qCom><vUnCom>31.9000000000</vUnCom><vProd>398.75</vProd>"
                   "<uTrib>KG</uTrib><qTrib>12.5000</qTrib><vUnTrib>31.9000000000</vUnTrib>"
                   "<indTot>1</indTot></prod><imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST>"
                   "<modBC>3</modBC><vBC>398.75</vBC><pICMS>12.00</pICMS><vICMS>47.85</vICMS>"
                   "</ICMS00></ICMS><PIS><PISAliq><CST>01</CST><vBC>398.75</vBC><pPIS>1.65</pPIS>"
                   "<vPIS>6.58</vPIS></PISAliq></PIS></imposto></det>\n")
                   .arg(i);
    QString dups;
    // The number is padded to three digits and the month is `i + 1`, so the payables run from 001
    // due 2024-02-15 to 010 due 2024-11-15. Above eleven payables the month would pass 12 and the
    // date would no longer exist.
    for (int i = 1; i <= 10; ++i)
        dups += QStringLiteral("<dup><nDup>%1</nDup><dVenc>2024-%2-15</dVenc><vDup>100.00</vDup>"
                               "</dup>")
                    .arg(i, 3, 10, QLatin1Char('0'))
                    .arg(i + 1, 2, 10, QLatin1Char('0'));
    // The `arg` call binds to this first literal alone, before the pieces are joined, so the
    // emitter's CNPJ can't land in a marker inside the items or payables.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<nfeProc "
               "xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe><infNFe "
               "Id=\"NFe35240112345678000195550010000012341000012340\" versao=\"4.00\"><ide>"
               "<mod>55</mod><serie>1</serie><nNF>1234</nNF><dhEmi>2024-01-15T10:20:30-03:00"
               "</dhEmi></ide><emit><CNPJ>%1</CNPJ><xNome>Frigorífico São João</xNome></emit>"
               "<dest><CNPJ>11222333000181</CNPJ><xNome>Agropecuária Norva</xNome></dest>\n")
               .arg(QLatin1String(kEmitente)) +
           det +
           QStringLiteral("<total><ICMSTot><vProd>1000.00</vProd><vFrete>0.00</vFrete><vDesc>0.00"
                          "</vDesc><vIPI>0.00</vIPI><vOutro>0.00</vOutro><vST>0.00</vST><vNF>"
                          "1000.00</vNF></ICMSTot></total><transp><modFrete>0</modFrete><vol>"
                          "<esp>CAIXA</esp><pesoL>100.000</pesoL><pesoB>110.000</pesoB></vol>"
                          "</transp><cobr>") +
           dups + QStringLiteral("</cobr></infNFe></NFe></nfeProc>\n");
}

using Form = TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo;

/// Loads xml of the kind especie ("NFE", "CTE") into one unified form per run of state; the
/// error when pronto does not hold of the form loaded last.
void carrega(benchmark::State &state, const QString &xml, const QString &especie,
             const std::function<bool(Form &)> &pronto, const char *erro)
{
    // The form keeps a pointer to this object, so it has to outlive the form: it is a local of the
    // whole function and the form is deleted by hand before the function returns.
    SemRegras regras;
    auto *form = ui::createForm<Form>();
    form->regrasImposto = &regras;
    // The company inserted by `main` and bound as 71.0 in the bare statements; the three have to
    // change together or the two sides would read different rows.
    form->CodigoEmpresa = 71;
    form->nEspecie = especie;
    // One form serves the whole run, so its creation is not timed. Later iterations load over what
    // the previous one left, as happens when a user loads a second document into the same form.
    for (auto _ : state) {
        form->XMLDocument1 = xml;
        // The text has to be in `XMLDocument1` before this call, and the parsed document has to be
        // there before `CarregaDadosNotaFiscal` fills the form from it.
        form->ExecutaWS(especie);
        form->CarregaDadosNotaFiscal();
        benchmark::DoNotOptimize(form->RxMTitulos->rowCount());
    }
    // Tested once, outside the timed loop, so the check costs nothing in the result. As it looks
    // at the last of many loads, it also catches rows piling up from one load to the next: two
    // loads that added up would leave 20 payables, not 10.
    if (!pronto(*form))
        state.SkipWithError(erro);
    delete form;
}

void BM_Loader(benchmark::State &state)
{
    // The expected 10 is the number of `dup` elements `nfe` writes, whatever the number of items;
    // a change there needs the same change here.
    carrega(
        state, nfe(int(state.range(0))), QStringLiteral("NFE"),
        [](Form &f) { return f.RxMTitulos->rowCount() == 10; }, "the ten payables are missing");
    state.counters["items"] = double(state.range(0));
}
// The sizes, unit and minimum time are those of `BM_Bare`, so that the results can be set side by
// side size by size.
BENCHMARK(BM_Loader)->Arg(30)->Arg(300)->Arg(990)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// The layer's statement of sql with its values bound as the loader binds them.
bench::Statement statement(const QString &sql, const db::Binds &binds)
{
    // The query serves only to hold the text and the values for `statementOf`; this function
    // neither opens nor executes it. That way the bare side sends the layer's own SQL instead of a
    // copy that could drift from it.
    db::Query q(*g_db);
    q.sql().setText(sql);
    for (auto i = binds.begin(); i != binds.end(); ++i)
        q.params().byName(i.key()).setValue(i.value());
    return bench::statementOf(q);
}

// A path that leads nowhere gives pugixml's empty node, whose text is an empty string and not a
// null pointer. The callers rely on this: `transp/veicTransp/placa`, for one, is not in the
// document `nfe` writes.
const char *text(const pugi::xml_node &n, const char *path)
{
    return n.first_element_by_path(path).text().get();
}

/// The statements of both documents' shared steps: the company's parameters, the emitter's
/// entity with the company's state (the staged advances emptied), the advances.
std::vector<bench::Statement> comuns()
{
    // The position in the list carries meaning: `BM_Bare` empties the staged advances right before
    // the last element, so the advance query has to stay at the end. The emitter's CNPJ is bound
    // twice in the second statement, under two parameter names.
    const QString emitente = QString::fromLatin1(kEmitente);
    return {
        statement(QString::fromUtf8(xmlimport::deparasql::ParametrosMateriais),
                  {{QStringLiteral("codigo_empresa"), 71.0}}),
        statement(QString::fromStdString(xmlimport::carganfesql::entidadeUnificada(
                      xmlimport::carganfesql::EntidadePorCnpj)),
                  {{QStringLiteral("cpf_cnpj"), emitente},
                   {QStringLiteral("codigo_empresa"), 71.0},
                   {QStringLiteral("cgc_fornecedor"), emitente}}),
        statement(QString::fromUtf8(header::tituloadiantamentosql::Q_Titulo_Adiantamento),
                  {{QStringLiteral("CGC_FORNECEDOR"), emitente},
                   {QStringLiteral("CODIGO_EMPRESA"), 71.0}}),
    };
}

void BM_Bare(benchmark::State &state)
{
    // The document is generated and encoded once, outside the loop, so that only its parsing is
    // timed, not its making.
    const QByteArray bytes = nfe(int(state.range(0))).toUtf8();
    const std::vector<bench::Statement> statements = comuns();
    // Prepared once, as the layer keeps the statements it runs again prepared.
    const char *const nomes[] = {"parametros", "entidade", "uf", "adiantamentos"};
    // The library calls this function several times, for the three sizes and while it looks for an
    // iteration count, but a prepared name can be taken only once in a PostgreSQL session. The
    // flag is static because the session too lasts for the whole process.
    static bool preparados = false;
    if (!preparados) {
        for (std::size_t i = 0; i < std::size(statements); ++i)
            bench::prepare(g_bare, nomes[i], statements[i]);
        preparados = true;
    }
    for (auto _ : state) {
        // Made anew in each iteration so that building and freeing the tree count as work. The
        // strings read below point into it, so it has to live until the last read.
        pugi::xml_document document;
        // `load_buffer` parses a copy of its own and leaves `bytes` as it was, which the next
        // iteration needs; parsing in place would write into the buffer.
        document.load_buffer(bytes.constData(), size_t(bytes.size()));
        const pugi::xml_node inf = document.child("nfeProc").child("NFe").child("infNFe");
        // The values read are used nowhere else; without `DoNotOptimize` the compiler could drop
        // the reads and the bare side would look cheaper than it is.
        benchmark::DoNotOptimize(inf.child("dest").child("CNPJ").text().get());
        benchmark::DoNotOptimize(inf.child("emit").child("CNPJ").text().get());
        benchmark::DoNotOptimize(inf.attribute("Id").value());
        // Header, totals and transport are read once per document. The `det` elements are parsed
        // but not read, so the number of items weighs on this side through the parse alone.
        for (const char *path :
             {"ide/dhEmi", "ide/nNF", "ide/serie", "ide/mod", "total/ICMSTot/vOutro",
              "total/ICMSTot/vNF", "total/ICMSTot/vDesc", "total/ICMSTot/vProd",
              "total/ICMSTot/vIPI", "total/ICMSTot/vFrete", "total/ICMSTot/vST",
              "transp/veicTransp/placa", "transp/transporta/UF"})
            benchmark::DoNotOptimize(text(inf, path));
        for (pugi::xml_node vol = inf.child("transp").child("vol"); vol;
             vol = vol.next_sibling("vol"))
            for (const char *e : {"pesoB", "esp", "pesoL"})
                benchmark::DoNotOptimize(vol.child(e).text().get());
        // The walk ends when `next_sibling` finds no further `dup` and returns an empty node,
        // which tests false. With the ten payables this makes 30 reads.
        for (pugi::xml_node dup = inf.child("cobr").child("dup"); dup;
             dup = dup.next_sibling("dup"))
            for (const char *e : {"nDup", "dVenc", "vDup"})
                benchmark::DoNotOptimize(dup.child(e).text().get());
        for (std::size_t i = 0; i < std::size(statements); ++i) {
            // the staged advances cleared right before the advance query, as the loader does
            if (i + 1 == std::size(statements))
                bench::exec(g_bare, "DELETE FROM NORVA.CLAUSULA_IN WHERE CHAVE = 1");
            benchmark::DoNotOptimize(bench::readEveryCellPrepared(g_bare, nomes[i], statements[i]));
        }
    }
    state.counters["items"] = double(state.range(0));
}
BENCHMARK(BM_Bare)->Arg(30)->Arg(300)->Arg(990)->Unit(benchmark::kMillisecond)->MinTime(2.0);

/// The key of the company's document number n (44 digits).
QString chaveNfe(int n)
{
    // 26 fixed digits and the number padded to 18, so document 7 ends in seventeen zeros and a 7.
    // `main` builds the keys of the inserted documents by the same rule in SQL; if the two
    // differed, the lookups would find nothing. The last digit is part of the number, not a
    // computed check digit.
    return QStringLiteral("35240111222333000181550010") +
           QString::number(n).rightJustified(18, u'0');
}

// The keys are those of documents 1 to `chaves`. `main` gives only the first 300 documents to
// company 71, so a larger count would refer to documents of another company.
QString cte(int chaves)
{
    QString docs;
    for (int i = 1; i <= chaves; ++i)
        docs += QStringLiteral("<infNFe><chave>%1</chave></infNFe>").arg(chaveNfe(i));
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cteProc "
               "xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><CTe><infCte "
               "Id=\"CTe35240112345678000195570010000045611000045617\" versao=\"4.00\"><ide>"
               "<mod>57</mod><serie>1</serie><nCT>4561</nCT><dhEmi>2024-01-15T10:20:30-03:00"
               "</dhEmi><cMunIni>3509502</cMunIni><UFIni>SP</UFIni><cMunFim>3550308</cMunFim>"
               "<UFFim>SP</UFFim><toma3><toma>3</toma></toma3></ide><emit><CNPJ>%1</CNPJ>"
               "<xNome>Transportes São João</xNome></emit><dest><CNPJ>11222333000181</CNPJ>"
               "</dest><vPrest><vTPrest>2480.00</vTPrest><Comp><xNome>FRETE PESO</xNome><vComp>"
               "2480.00</vComp></Comp></vPrest><infCTeNorm><infDoc>\n")
               .arg(QLatin1String(kEmitente)) +
           docs +
           QStringLiteral("</infDoc><cobr><fat><nFat>4561</nFat><vOrig>2480.00</vOrig></fat>"
                          "</cobr></infCTeNorm></infCte></CTe></cteProc>\n");
}

void BM_LoaderCte(benchmark::State &state)
{
    const int chaves = int(state.range(0));
    // Two conditions have to hold: one row for each key, and `Nota` filled on the row the dataset
    // stands on, which shows that the lookup brought something back. The other rows' `Nota` is not
    // examined.
    carrega(
        state, cte(chaves), QStringLiteral("CTE"),
        [chaves](Form &f) {
            db::Query &docs = *f.RxMemoryDocRelacionados;
            return docs.rowCount() == chaves && !docs.fieldByName(QStringLiteral("Nota")).isNull();
        },
        "the referenced documents are missing");
    state.counters["keys"] = double(chaves);
}
BENCHMARK(BM_LoaderCte)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_BareCte(benchmark::State &state)
{
    const int chaves = int(state.range(0));
    const QByteArray bytes = cte(chaves).toUtf8();
    std::vector<bench::Statement> statements = comuns();
    // 501 is the code under which `main` inserts the supplier that has the emitter's CNPJ.
    statements.push_back(
        statement(QString::fromUtf8(xmlimport::carganfesql::VerificaTransportadora),
                  {{QStringLiteral("codigo_fornecedor"), 501.0},
                   {QStringLiteral("sequencial_categoria_entrada"), 0.0}}));
    // the keys' documents in one statement, as the loader sends it (LeiturasMotor::lote)
    QStringList textos, empresas;
    // The lists run in parallel: the same position holds a key and its company, so both have to
    // grow together. `UNNEST` pairs them by position and would fill the shorter one with nulls.
    for (int i = 1; i <= chaves; ++i)
        textos << chaveNfe(i), empresas << QStringLiteral("71");
    // The lookup is written for one key. Its two parameters are turned into columns of the
    // unnested arrays, which lets the same text run once for every pair the arrays hold.
    QString busca = QString::fromUtf8(xmlimport::carganfesql::BuscaNfe);
    busca.replace(QStringLiteral(":chave_acesso"), QStringLiteral("K.V0"))
        .replace(QStringLiteral(":codigo_empresa"), QStringLiteral("K.V1"));
    // `POSICAO` numbers the pairs from 1 and ties a result row to the key it came from. A key
    // without a document yields no row, as the join is a cross join.
    const bench::Statement buscas = statement(
        QStringLiteral("SELECT K.POSICAO, Q.* FROM UNNEST(CAST(:LOTE_V0 AS VARCHAR[]), "
                       "CAST(:LOTE_V1 AS NUMERIC[])) WITH ORDINALITY K(V0, V1, POSICAO) CROSS "
                       "JOIN LATERAL (") +
            busca + QStringLiteral(") Q"),
        {{QStringLiteral("LOTE_V0"), xmlimport::arrayDeTextos(textos)},
         {QStringLiteral("LOTE_V1"), xmlimport::arrayDeTextos(empresas)}});
    const char *const nomes[] = {"cte_parametros", "cte_entidade", "cte_uf", "cte_adiantamentos",
                                 "cte_transportadora"};
    static bool preparados = false;
    if (!preparados) {
        for (std::size_t i = 0; i < std::size(statements); ++i)
            bench::prepare(g_bare, nomes[i], statements[i]);
        // The text does not depend on the number of keys, which travels inside the arrays. The
        // statement prepared at 30 keys therefore serves the run with 300 as well, with that run's
        // arrays passed at execution.
        bench::prepare(g_bare, "cte_busca", buscas);
        preparados = true;
    }
    for (auto _ : state) {
        pugi::xml_document document;
        document.load_buffer(bytes.constData(), size_t(bytes.size()));
        const pugi::xml_node inf = document.child("cteProc").child("CTe").child("infCte");
        benchmark::DoNotOptimize(inf.child("dest").child("CNPJ").text().get());
        benchmark::DoNotOptimize(inf.child("emit").child("CNPJ").text().get());
        benchmark::DoNotOptimize(inf.attribute("Id").value());
        for (const char *path :
             {"ide/dhEmi", "ide/nCT", "ide/serie", "vPrest/vTPrest", "ide/cMunIni", "ide/cMunFim",
              "ide/UFIni", "ide/UFFim", "infCTeNorm/cobr/fat/vOrig"})
            benchmark::DoNotOptimize(text(inf, path));
        for (std::size_t i = 0; i < std::size(statements); ++i) {
            if (i == 3)
                bench::exec(g_bare, "DELETE FROM NORVA.CLAUSULA_IN WHERE CHAVE = 1");
            benchmark::DoNotOptimize(bench::readEveryCellPrepared(g_bare, nomes[i], statements[i]));
        }
        // The keys are read from the XML as part of the timed work, but the arrays bound to the
        // lookup were built before the loop, so the cost of building them is not in the bare time.
        for (pugi::xml_node doc = inf.child("infCTeNorm").child("infDoc").child("infNFe"); doc;
             doc = doc.next_sibling("infNFe"))
            benchmark::DoNotOptimize(doc.child("chave").text().get());
        // A single execution answers for the whole document, so going from 30 to 300 keys adds
        // rows and array elements, not round trips.
        benchmark::DoNotOptimize(bench::readEveryCellPrepared(g_bare, "cte_busca", buscas));
    }
    state.counters["keys"] = double(state.range(0));
}
BENCHMARK(BM_BareCte)->Arg(30)->Arg(300)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while `QApplication` is constructed, so the variable has to be
    // set before it. With `offscreen` the forms need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Set before a form exists, so that what is formatted through the default locale follows
    // Brazilian use from the start. The XML generators are not affected: `arg` with a plain `%1`
    // ignores the default locale.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The supplier with one open advance, two advances of other suppliers and a few hundred
    // settled titles of its own, so that the advance query has something to pass over.
    bench::Environment environment(QStringLiteral(R"SQL(
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, cgc, uf)
VALUES (71, 'Agropecuária Norva S/A', '11222333000181', 'SP');
INSERT INTO norva_mat.parametro_materiais (codigo_empresa) VALUES (71);
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa, cpf_cnpj, uf)
VALUES (6501, 6501, 'Frigorífico São João Ltda', '1', '%1', 'SP'),
       (6502, 6502, 'Outro Fornecedor', '1', '99888777000166', 'SP');
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, id_entidade, uf)
VALUES (501, 'Frigorífico São João Ltda', '%1', 6501, 'SP'),
       (502, 'Outro Fornecedor', '99888777000166', 6502, 'SP');
INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor,
       numero_titulo, origem, data_vencimento, valor, data_baixa, situacao_aprovacao)
SELECT g, 71, CASE WHEN g <= 2 THEN 502 ELSE 501 END, 'T' || g,
       CASE WHEN g <= 3 THEN 'A' ELSE 'M' END, DATE '2024-01-01' + g, 100, DATE '2024-01-01', 'A'
  FROM generate_series(1, 400) g;
-- the company's documents the CT-e refers to, among many of another company
INSERT INTO norva_nfe.nota_fiscal (id_nota_fiscal, chave_acesso, codigo_empresa, tipo_documento,
       especie, serie, numero_documento, data_emissao)
SELECT g, '35240111222333000181550010' || lpad(CAST(g AS varchar), 18, '0'),
       CASE WHEN g <= 300 THEN 71 ELSE 72 END, CASE WHEN g % 2 = 0 THEN 'S' ELSE 'E' END, 'NFe', '1',
       g, TIMESTAMP '2024-01-02 00:00:00'
  FROM generate_series(1, 20000) g;
ANALYZE;
)SQL")
                                       .arg(QString::fromLatin1(kEmitente)));
    // the advance question is declined
    ui::setDialogs(std::make_shared<bench::AnsweringDialogs>(ui::ModalResult::No));
    // Both sessions are opened after the environment has made the clone and run its inserts and
    // `ANALYZE`, so the two sides plan and read over the same data. They are separate connections,
    // and the names prepared on the bare one stay out of the layer's.
    g_db = tests::openDatabase();
    g_bare = bench::bareSession();
    return bench::runBenchmarks(argc, argv, g_bare, g_db);
}
