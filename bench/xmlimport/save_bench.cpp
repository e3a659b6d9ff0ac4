// The unified import save of a mapped NF-e 4.00 of 30, 300 and 990 items (at 300: 260 merged
// items, three titles, every item's mapping learned before), its unit from the access key's guard
// to the XML, rolled back instead of committed so that each run saves the same document again;
// against the same statements with the same values, as the run sent them (read from libpq's
// trace), each prepared once and sent by a bare libpq loop between BEGIN and ROLLBACK in the same
// process. Left out of the bare side: the layer's savepoints and its catalogue reads. Run with the
// libpq environment of a private server (. $NORVA_PG_DIR/env); works in a clone of the template of
// its own, dropped at the end.

#include <bench/support/answeringdialogs.h>
#include <bench/support/benchsupport.h>
#include <bench/xmlimport/nfebench.h>

#include <invoice/browse/importcontext.h>
#include <xmlimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h>
#include <xmlimport/gravacaoimportacao.h>
#include <xmlimport/regrasmapeamento.h>

#include <platform/db/batch.h>
#include <platform/db/database.h>
#include <platform/db/memorytable.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/edit.h>
#include <platform/ui/form.h>

#include <tests/support/db_environment.h>

#include <QApplication>
#include <QHash>
#include <QLocale>
#include <QMap>
#include <QRegularExpression>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>

namespace {

using bench::kEmitente;
using bench::SemRegras;
// The seed in main writes category 41 and its four sets of tax mappings with this number as a
// literal, so changing it here alone leaves the form with a category that has no row and no
// mappings.
constexpr int kCategoria = 41;

// The benchmark functions take just their state, so both sessions are globals; main opens them
// before the first unit runs. The layer's save goes through g_db, while the replay of the captured
// statements goes through g_bare.
std::unique_ptr<db::Database> g_db;
PGconn *g_bare = nullptr;

/// Distinct materials of a document of n items: 260 of 300, in that proportion.
int materiaisDe(int itens)
{
    // Integer division after the multiplication: 30 items give 26 materials, 300 give 260 and 990
    // give 858. The results must stay within the 900 codes seeded for supplier 501, and within the
    // three digits that nfe() pads them to.
    return itens * 260 / 300;
}

// Builds the XML text of a document of the given size. Every item has the same quantity, price and
// taxes, and just its number and product code vary. The issuer is kEmitente, the CNPJ that main
// also gives to the seeded supplier. The access key is the same for every size, which works
// because no save is ever committed.
QString nfe(int itens)
{
    // Product codes cycle through this many values. At 300 items, item 261 gives (261 - 1) % 260 =
    // 0 and repeats the code EP9000 of item 1, so the last 40 items share their codes with the
    // first 40 and the save should write 260 merged rows.
    const int materiais = materiaisDe(itens);
    QString det;
    for (int i = 1; i <= itens; ++i)
        det += QStringLiteral(
                   "<det nItem=\"%1\"><prod><cProd>EP9%2</cProd><cEAN>SEM GTIN</cEAN><xProd>Farelo "
                   "de soja lote %1</xProd><NCM>23040010</NCM><CFOP>5101</CFOP><uCom>KG</uCom>"
                   "<qCom>10.0000</qCom><vUnCom>10.0000000000</vUnCom><vProd>100.00</vProd>"
                   "<indTot>1</indTot></prod><imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST>"
                   "<modBC>3</modBC><vBC>100.00</vBC><pICMS>12.00</pICMS><vICMS>12.00</vICMS>"
                   "</ICMS00></ICMS><IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>100.00</vBC>"
                   "<pIPI>0.00</pIPI><vIPI>0.00</vIPI></IPITrib></IPI><PIS><PISAliq><CST>01</CST>"
                   "<vBC>100.00</vBC><pPIS>1.65</pPIS><vPIS>1.65</vPIS></PISAliq></PIS><COFINS>"
                   "<COFINSAliq><CST>01</CST><vBC>100.00</vBC><pCOFINS>7.60</pCOFINS><vCOFINS>7.60"
                   "</vCOFINS></COFINSAliq></COFINS></imposto></det>\n")
                   .arg(i)
                   .arg((i - 1) % materiais, 3, 10, QLatin1Char('0'));
    // three instalments of the total, the cents left on the last
    const long centavos = long(itens) * 10000;
    // Works in whole cents, 10000 per item, so that the instalments add up exactly to vNF. 300
    // items make 3000000 cents, or three instalments of 10000.00. A total that does not divide by
    // three, such as 1000000, gives 333333 twice and 333334 on the last. Due dates run from
    // 2026-04-10 to 2026-06-10, after the entry date set on the form.
    const long parcela = centavos / 3;
    QString dup;
    for (int p = 1; p <= 3; ++p)
        dup += QStringLiteral("<dup><nDup>%1</nDup><dVenc>2026-0%2-10</dVenc><vDup>%3</vDup></dup>")
                   .arg(p, 3, 10, QLatin1Char('0'))
                   .arg(3 + p)
                   .arg(double(p < 3 ? parcela : centavos - 2 * parcela) / 100, 0, 'f', 2);
    // Formatted in the C locale, with a decimal point as the XML needs, whatever default locale
    // main sets.
    const QString total = QString::number(double(centavos) / 100, 'f', 2);
    // The arg call binds to the header literal alone, before the concatenation, so the item text
    // is never searched for place markers. The last arg call fills the total and the instalments
    // in a single pass.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<nfeProc "
               "xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe><infNFe "
               "Id=\"NFe35260312345678000195550010000012341000012340\" versao=\"4.00\"><ide>"
               "<mod>55</mod><serie>1</serie><nNF>1234</nNF><dhEmi>2026-03-09T10:20:30-03:00"
               "</dhEmi></ide><emit><CNPJ>%1</CNPJ><xNome>Cerealista</xNome></emit>"
               "<dest><CNPJ>11222333000181</CNPJ><xNome>Agropecuária Norva</xNome></dest>\n")
               .arg(QLatin1String(kEmitente)) +
           det +
           QStringLiteral("<total><ICMSTot><vProd>%1</vProd><vNF>%1</vNF></ICMSTot></total>"
                          "<transp><modFrete>0</modFrete></transp><cobr>%2</cobr></infNFe></NFe>"
                          "</nfeProc>\n")
               .arg(total, dup);
}

/// The form of a size, loaded and mapped once (the engine's run is not the save's).
TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *formulario(int itens)
{
    // Static because each form keeps a pointer to it; the forms are cached for the whole run and
    // need it to live as long.
    static SemRegras regras;
    static std::map<int, TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *> forms;
    // A new size gets a null slot here, which the reference then fills. References into a std::map
    // stay valid when other sizes are added.
    auto &form = forms[itens];
    if (form)
        return form;
    form = ui::createForm<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>();
    // The rules, company, state and document kind are set before the XML is loaded and mapped, so
    // the steps below find them in place.
    form->regrasImposto = &regras;
    form->CodigoEmpresa = 71;
    form->UfEmpresa = QStringLiteral("SP");
    form->nEspecie = QStringLiteral("NFE");
    form->XMLDocument1 = nfe(itens);
    form->ExecutaWS(QStringLiteral("NFE"));
    form->CarregaDadosNotaFiscal();
    form->edt_Data->setDate(QDate(2026, 3, 10));
    form->edt_CategoriaEntrada->setText(QString::number(kCategoria));
    // Nobody leaves the field in this process, so its exit handler is called by hand after the
    // text is set.
    form->edt_CategoriaEntradaExit(form);
    // The grid still has one row per XML item at this point, 300 for 300 items; merging shows up
    // only in the rows the save writes. Checking here keeps a document that did not load in full
    // from being timed as a fast save.
    if (form->RxMemoryData->rowCount() != itens || form->RxMTitulos->rowCount() != 3)
        throw std::runtime_error("the document is not mapped");
    return form;
}

/// One unit of the save on the form, given up at its end; the items it wrote.
int umaGravacao(TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *form, QVariant *nota = nullptr)
{
    // A new Gravacao for each call, so that nothing of an earlier, rolled back unit carries over,
    // such as its note key.
    xmlimport::Gravacao g(*form, *g_db, xmlimport::PoliticaGravacao::unificada());
    form->preparaGravacao(g);
    // Opened after the preparation, and given up when the function returns without having
    // committed it. That undo is inside the time BM_Save measures.
    db::SaveScope unidade(*g_db);
    std::optional<db::Batch> ultimos;
    form->gravaNaUnidade(g, ultimos);
    // gravaNaUnidade leaves its last statements in this batch for the caller to run. They have to
    // go out before the count below and while the unit is still open.
    ultimos->run();
    // Hands out the key of this unit's note, which loteDe needs to make the header row and the
    // captured items agree on the bare side.
    if (nota)
        *nota = g.nota;
    // The count is evaluated before the locals are destroyed, so it still sees the rows of the
    // open unit. It is part of the timed work, and since capturaEnvios records it too, the bare
    // side sends it as well.
    return g_db
        ->value(QStringLiteral("SELECT count(*) FROM norva_mat.item_entrada WHERE "
                               "sequencial_nota_entrada = :nota"),
                {{QStringLiteral("nota"), g.nota}})
        .toInt();
}

// Times whole units on the form. Building and mapping the form happens before the loop and is not
// timed. An exception in either part becomes an error of this benchmark instead of ending the
// process.
void BM_Save(benchmark::State &state)
{
    const int itens = int(state.range(0));
    TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *form = nullptr;
    int gravados = 0;
    try {
        form = formulario(itens);
        for (auto _ : state)
            gravados = umaGravacao(form);
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
        return;
    }
    // Looks at the last run's count against the expected merge: 26, 260 or 858 rows. A save that
    // wrote too few or too many items would otherwise report a time that means nothing.
    if (gravados != materiaisDe(itens))
        state.SkipWithError("the merged items are missing");
    state.counters["items"] = itens;
    state.counters["merged"] = gravados;
}
BENCHMARK(BM_Save)->Arg(30)->Arg(300)->Arg(990)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// ---- the bare side: what one unit sent, read from libpq's trace --------------------------------

struct Enviado
{
    // The text as sent: with its parameter placeholders for a prepared statement, complete with
    // its literals for a simple query.
    QByteArray sql;
    // One type per value; 0 leaves the choice of type to the server.
    std::vector<Oid> tipos;
    std::vector<QByteArray> valores; // a null QByteArray is NULL
    /// A simple query (no parameters), sent with PQexec.
    bool simples = false;
};

/// Reads the n-byte value written at line[i] as 'bytes' with \xNN escapes; i moves past it.
QByteArray valorDoTrace(const QByteArray &line, qsizetype &i, int n)
{
    QByteArray v;
    // Starts after the opening quote. n counts decoded bytes, not characters of the trace: for n =
    // 3, 'a\xc3\xa7' yields a, c3 and a7 while i advances nine characters. i ends on the closing
    // quote, which the caller has to step over.
    i = line.indexOf('\'', i) + 1;
    while (v.size() < n && i < line.size()) {
        if (line.at(i) == '\\' && i + 3 < line.size() && line.at(i + 1) == 'x') {
            v += char(line.mid(i + 2, 2).toInt(nullptr, 16));
            i += 4;
        } else {
            v += line.at(i++);
        }
    }
    return v;
}

/// The next whitespace-separated number of line from i.
int numeroDoTrace(const QByteArray &line, qsizetype &i)
{
    // Skips leading spaces, then takes everything up to the next space. Text that is not a number
    // reads as 0, so i must stand exactly between fields when this is called.
    while (i < line.size() && line.at(i) == ' ')
        ++i;
    const qsizetype inicio = i;
    while (i < line.size() && line.at(i) != ' ')
        ++i;
    return line.mid(inicio, i - inicio).toInt();
}

/// The quoted name at line[i] ("..."); i moves past it.
QByteArray nomeDoTrace(const QByteArray &line, qsizetype &i)
{
    // Ends at the first closing quote, which suits statement and portal names. SQL text can hold
    // quotes of its own and is cut out differently by the callers.
    const qsizetype a = line.indexOf('"', i);
    const qsizetype b = line.indexOf('"', a + 1);
    i = b + 1;
    return line.mid(a + 1, b - a - 1);
}

/// Whether a statement is the layer's own (savepoints, transaction control, catalogue reads).
bool doCamada(const QByteArray &sql)
{
    // Transaction control has to go because BM_Bare puts its own BEGIN and ROLLBACK around the
    // replay: a captured ROLLBACK would end that unit early, and a RELEASE without its savepoint
    // would fail. The catalogue names are looked for anywhere in the text, so a statement of the
    // save that mentions one of them is dropped as well.
    const QByteArray s = sql.trimmed().toUpper();
    return s.startsWith("SAVEPOINT") || s.startsWith("RELEASE") || s.startsWith("ROLLBACK") ||
           s.startsWith("BEGIN") || s.startsWith("COMMIT") || s.contains("PG_CATALOG") ||
           s.contains("PG_ATTRIBUTE") || s.contains("PG_TYPE");
}

/// Every statement fn sent on the layer's session with its values, in order.
std::vector<Enviado> capturaEnvios(const std::function<void()> &fn)
{
    // Runs fn with libpq's trace written to memory, cuts the trace into records, and joins each
    // Bind to the text and types of the statement it names. The result leaves out the layer's own
    // statements.
    char *buffer = nullptr;
    size_t tamanho = 0;
    FILE *arquivo = open_memstream(&buffer, &tamanho);
    PQtrace(g_db->handle(), arquivo);
    fn();
    PQuntrace(g_db->handle());
    // The trace is switched off first, since libpq writes to this stream. The buffer and its size
    // are final only once the stream is closed, and the buffer is then ours to free.
    std::fclose(arquivo);
    const QByteArray trace(buffer, qsizetype(tamanho));
    std::free(buffer);
    // The variable names a file that receives the raw trace. Each capture overwrites it, so it
    // ends up holding the last size captured.
    if (const char *dump = std::getenv("NORVA_BENCH_TRACE"))
        if (FILE *f = std::fopen(dump, "w")) {
            std::fwrite(trace.constData(), 1, size_t(trace.size()), f);
            std::fclose(f);
        }
    // A record begins with its timestamp; a Parse's text may hold line breaks.
    static const QRegularExpression inicio(QStringLiteral(
        "(^|\\n)\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}\\.\\d+\\t([FB])\\t\\d+\\t"));
    // Start and end offsets of each record's body, after its timestamp, direction and length.
    std::vector<std::pair<qsizetype, qsizetype>> registros;
    // Latin-1 gives one character per byte, so the offsets of the matches are valid in the byte
    // array too. Decoding as UTF-8 would shift them after the first accented letter.
    const QString texto = QString::fromLatin1(trace);
    for (auto it = inicio.globalMatch(texto); it.hasNext();) {
        const auto m = it.next();
        // A record reaches up to the start of the next one, so line breaks inside SQL text stay
        // within it.
        if (!registros.empty())
            registros.back().second = m.capturedStart();
        registros.emplace_back(m.capturedEnd(), trace.size());
        // Messages from the server are marked to be skipped but still recorded, because they mark
        // where the client message before them ends.
        if (m.captured(2) != QLatin1String("F"))
            registros.back().first = -1;
    }
    // Statements the session prepared before the trace began: their texts and types as the
    // server keeps them.
    QHash<QByteArray, std::pair<QByteArray, std::vector<Oid>>> preparados;
    // Asked after the trace is off, so this query is not captured itself. Without it, a Bind to a
    // statement that an earlier run prepared would have no text, as its Parse is not in this
    // trace.
    PGresult *ja = PQexec(g_db->handle(), "SELECT name, statement, CAST(parameter_types AS oid[]) "
                                          "FROM pg_prepared_statements");
    for (int i = 0; PQresultStatus(ja) == PGRES_TUPLES_OK && i < PQntuples(ja); ++i) {
        std::vector<Oid> tipos;
        // The types arrive as an array literal: {23,25} becomes 23,25 once the braces are cut. An
        // empty array leaves one empty piece, which the loop passes over.
        const QByteArray lista = QByteArray(PQgetvalue(ja, i, 2)).mid(1).chopped(1);
        for (const QByteArray &t : lista.split(','))
            if (!t.isEmpty())
                tipos.push_back(Oid(t.toUInt()));
        preparados.insert(PQgetvalue(ja, i, 0), {PQgetvalue(ja, i, 1), tipos});
    }
    PQclear(ja);
    std::vector<Enviado> envios;
    // Taken in the order sent: a Parse replaces the entry of its name, so each Bind finds the
    // statement that name stood for at that moment.
    for (const auto &[a, b] : registros) {
        if (a < 0)
            continue;
        const QByteArray r = trace.mid(a, b - a);
        if (r.startsWith("Parse\t")) {
            qsizetype i = 6;
            const QByteArray nome = nomeDoTrace(r, i);
            const qsizetype abre = r.indexOf('"', i);
            // The SQL may contain quoted identifiers, so its end is the last quote of the record,
            // not the next one. After it come just the number of parameter types and the types
            // themselves.
            const qsizetype fecha = r.lastIndexOf('"');
            std::vector<Oid> tipos;
            qsizetype j = fecha + 1;
            const int n = numeroDoTrace(r, j);
            for (int k = 0; k < n; ++k)
                tipos.push_back(Oid(numeroDoTrace(r, j)));
            preparados.insert(nome, {r.mid(abre + 1, fecha - abre - 1), tipos});
        } else if (r.startsWith("Bind\t")) {
            qsizetype i = 5;
            nomeDoTrace(r, i); // the portal
            const QByteArray nome = nomeDoTrace(r, i);
            const int formatos = numeroDoTrace(r, i);
            // The format codes are read only to move i on to the number of values.
            for (int k = 0; k < formatos; ++k)
                numeroDoTrace(r, i);
            Enviado e;
            e.sql = preparados.value(nome).first;
            e.tipos = preparados.value(nome).second;
            const int n = numeroDoTrace(r, i);
            for (int k = 0; k < n; ++k) {
                // A length of -1 is NULL and has no quoted text after it, so nothing more is read
                // for it.
                const int comprimento = numeroDoTrace(r, i);
                e.valores.push_back(comprimento < 0 ? QByteArray()
                                                    : valorDoTrace(r, i, comprimento));
                // Left in place, the quote would be taken as the next number and read as 0, and
                // all later values of this Bind would be out of step.
                if (comprimento >= 0)
                    ++i; // the closing quote
            }
            // A Parse may declare fewer types than there are values; the rest are filled with 0 so
            // that PQprepare gets one per parameter.
            e.tipos.resize(e.valores.size(), 0);
            if (!doCamada(e.sql))
                envios.push_back(std::move(e));
        } else if (r.startsWith("Query\t")) {
            const qsizetype abre = r.indexOf('"');
            Enviado e;
            e.sql = r.mid(abre + 1, r.lastIndexOf('"') - abre - 1);
            e.simples = true;
            if (!doCamada(e.sql))
                envios.push_back(std::move(e));
        }
    }
    return envios;
}

/// The statements of one unit of a size, each distinct text prepared once on the bare session.
struct Lote
{
    // Runs parallel to nomes: the statement at index i is executed under the name at index i.
    std::vector<Enviado> envios;
    std::vector<QByteArray> nomes;
};

// Captures one save of the size on first use and prepares its statements on the bare session;
// later calls return the cached lot. Needs both sessions open.
const Lote &loteDe(int itens)
{
    static std::map<int, Lote> lotes;
    auto it = lotes.find(itens);
    if (it != lotes.end())
        return it->second;
    Lote &lote = lotes[itens];
    // Fetched before the capture starts, so that loading and mapping the document leave nothing in
    // the trace.
    TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *form = formulario(itens);
    QVariant nota;
    // Runs a real save, rolled back like the timed ones, and keeps the key its items were bound
    // to. A sequence does not roll back, so a header drawing a new key in each replay would no
    // longer match the items' captured values. The replacement depends on the exact upper-case
    // text of the call.
    lote.envios = capturaEnvios([form, &nota] { umaGravacao(form, &nota); });
    // The header row draws its key itself; the bare side writes the one the items were bound to.
    for (Enviado &e : lote.envios)
        e.sql.replace("NEXTVAL('NORVA_MAT.SQ_NOTA_ENTRADA')", nota.toString().toLatin1());
    QHash<QByteArray, QByteArray> nomes;
    for (const Enviado &e : lote.envios) {
        // The types are part of the key, so the same text bound with different parameter types is
        // prepared once for each set of types.
        QByteArray chave = e.sql;
        for (Oid t : e.tipos)
            chave += ' ' + QByteArray::number(t);
        if (e.simples) {
            // Simple queries have no prepared name; the empty entry keeps nomes aligned with
            // envios.
            lote.nomes.push_back({});
            continue;
        }
        if (!nomes.contains(chave)) {
            // The size is in the name because all sizes share one bare session: salva_30_0 and
            // salva_300_0 must not collide.
            const QByteArray nome =
                "salva_" + QByteArray::number(itens) + '_' + QByteArray::number(nomes.size());
            bench::check(PQprepare(g_bare, nome.constData(), e.sql.constData(), int(e.tipos.size()),
                                   e.tipos.data()));
            nomes.insert(chave, nome);
        }
        lote.nomes.push_back(nomes.value(chave));
    }
    return lote;
}

// Replays the captured unit in its original order with plain libpq calls. Capture and preparation
// happen before the loop, so the time covers the execution, the reading of the results and the
// BEGIN and ROLLBACK around them.
void BM_Bare(benchmark::State &state)
{
    const int itens = int(state.range(0));
    const Lote *lote = nullptr;
    try {
        lote = &loteDe(itens);
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
        return;
    }
    for (auto _ : state) {
        bench::exec(g_bare, "BEGIN");
        for (std::size_t i = 0; i < lote->envios.size(); ++i) {
            const Enviado &e = lote->envios[i];
            PGresult *r = nullptr;
            if (e.simples) {
                r = PQexec(g_bare, e.sql.constData());
            } else {
                // Holds pointers into the cached lot, which outlives the loop. A null pointer
                // sends NULL.
                std::vector<const char *> valores;
                for (const QByteArray &v : e.valores)
                    valores.push_back(v.isNull() ? nullptr : v.constData());
                // Without lengths and formats, libpq takes every value as zero-terminated text;
                // the final 0 asks for text results too.
                r = PQexecPrepared(g_bare, lote->nomes[i].constData(), int(valores.size()),
                                   valores.data(), nullptr, nullptr, 0);
            }
            // Only statements that return rows get here. Each cell is touched so that the bare
            // side also pays for reading its results, and DoNotOptimize keeps the compiler from
            // dropping the reads.
            if (PQresultStatus(r) == PGRES_TUPLES_OK)
                for (int row = 0; row < PQntuples(r); ++row)
                    for (int col = 0; col < PQnfields(r); ++col)
                        benchmark::DoNotOptimize(PQgetvalue(r, row, col));
            bench::check(r);
        }
        bench::exec(g_bare, "ROLLBACK");
    }
    // Statements replayed per unit, without those that doCamada filtered out.
    state.counters["statements"] = double(lote->envios.size());
    state.counters["items"] = itens;
}
BENCHMARK(BM_Bare)->Arg(30)->Arg(300)->Arg(990)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication, which picks its platform plugin when constructed;
    // offscreen lets the forms exist without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Set before any form is created, so that code using the default locale formats and reads
    // numbers and dates the Brazilian way.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Supplier 501's 858 learned materials among other suppliers' codes, the category's mappings
    // among other categories', a warehouse stocking them all; earlier invoices so that the
    // document tables are not empty.
    bench::Environment environment(QStringLiteral(R"SQL(
INSERT INTO norva.config_norva (ativa_log_auditoria) VALUES (0);
INSERT INTO norva_fis.empresa (codigo_empresa, razao_social, cgc, uf)
VALUES (71, 'Agropecuária Norva S/A', '11222333000181', 'SP');
INSERT INTO norva_mat.parametro_materiais (codigo_empresa) VALUES (71);
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa, cpf_cnpj, uf)
VALUES (6501, 6501, 'Cerealista Ltda', '1', '%1', 'SP');
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, id_entidade, uf)
VALUES (501, 'Cerealista Ltda', '%1', 6501, 'SP');
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, uf)
SELECT 1000 + g, 'Outro ' || g, lpad(g::text, 14, '0'), 'SP' FROM generate_series(1, 200) g;
INSERT INTO norva_mat.categoria_nota_entrada (sequencial_categoria_entrada, descricao, devolucao)
VALUES (41, 'Compra de insumos', 0);
INSERT INTO norva_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao)
VALUES (7101, 71, 'INSUMOS');
INSERT INTO norva_mat.material (codigo_material, nome, codigo_unidade_medida, id_classificacao_fiscal,
       situacao, aplicacao_direta, codigo_almoxarifado)
SELECT 4000 + g, 'MATERIAL ' || g, 'KG', 77, 'D', 0, 7101 FROM generate_series(0, 899) g;
INSERT INTO norva_mat.estoque (codigo_material, codigo_almoxarifado)
SELECT 4000 + g, 7101 FROM generate_series(0, 899) g;
INSERT INTO norva_mat.unidade_medida (codigo_unidade_medida, descricao)
VALUES ('KG', 'Quilograma') ON CONFLICT DO NOTHING;
INSERT INTO norva_mat.conversao_unidade (codigo_material, unidade_medida_conversao, fator_conversao,
       unidade_default)
SELECT 4000 + g, 'KG', 1, 1 FROM generate_series(0, 899) g;
INSERT INTO norva_mat.material_fornecedor (sequencial_material_fornecedor, codigo_fornecedor,
       codigo_material, codigo_material_fornecedor, descricao, codigo_unidade_medida)
SELECT g + 1, 501, 4000 + g, '9' || lpad(g::text, 3, '0'), 'MATERIAL ' || g, 'KG'
  FROM generate_series(0, 899) g;
INSERT INTO norva_mat.material_fornecedor (sequencial_material_fornecedor, codigo_fornecedor,
       codigo_material, codigo_material_fornecedor)
SELECT 1000 + g, 1001 + g % 200, 6000 + g, (g % 997)::text FROM generate_series(1, 5000) g;
SELECT setval('norva_mat.sq_material_fornecedor', 10000);
INSERT INTO norva_mat.natureza_operacao (codigo_natureza_operacao, descricao, nome, tipo_natureza, operacao)
VALUES (1101, 'Compra para industrialização', 'Compra p/ industrialização', 'DE', 'E')
ON CONFLICT DO NOTHING;
INSERT INTO norva_mat.depara_natureza_operacao
SELECT g, 1000 + g, '5101', 1101 FROM generate_series(1, 300) g;
INSERT INTO norva_mat.depara_natureza_operacao VALUES (1000, 41, '5101', 1101);
INSERT INTO norva_mat.depara_situacao_tributaria
SELECT g, 1000 + g, '000', '090' FROM generate_series(1, 300) g;
INSERT INTO norva_mat.depara_situacao_tributaria VALUES (1000, 41, '000', '090');
INSERT INTO norva_mat.depara_situacao_tributaria_ipi
SELECT g, 1000 + g, '50', '49' FROM generate_series(1, 300) g;
INSERT INTO norva_mat.depara_situacao_tributaria_ipi VALUES (1000, 41, '50', '49');
INSERT INTO norva_mat.depara_st_pis_cofins
SELECT g, 1000 + g, '01', '50' FROM generate_series(1, 300) g;
INSERT INTO norva_mat.depara_st_pis_cofins VALUES (1000, 41, '01', '50');
INSERT INTO norva_fis.situacao_tributaria (codigo_situacao_tributaria, descricao, codigo_tipo_tributacao)
VALUES ('090', 'Outras', 3) ON CONFLICT DO NOTHING;
INSERT INTO norva_fis.situacao_tributaria_pis_cofins (codigo_situacao_pis_cofins, descricao, operacao,
       aliq_pis_nao_cumulativo, aliq_pis_cumulativo, aliq_cofins_nao_cumulativo, aliq_cofins_cumulativo)
VALUES ('50', 'Crédito vinculado a receita tributada', 'E', 1.65, 0.65, 7.6, 3);
-- the codes the mapping grid's rules accept for an entry
INSERT INTO norva_fis.situacao_tributaria_ipi (codigo_situacao_ipi, descricao, operacao,
       codigo_tipo_tributacao, tributado_aliquota_zero)
VALUES ('49', 'Outras entradas', 'E', 3, 0)
    ON CONFLICT (codigo_situacao_ipi) DO UPDATE SET operacao = 'E';
UPDATE norva_fis.situacao_tributaria_pis_cofins SET permite_pessoa_fisica = 1, tributado_aliquota_zero = 0
 WHERE codigo_situacao_pis_cofins = '50';
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada,
       data_entrada, codigo_fornecedor, chave_acesso_nfe)
SELECT g, 71, g, DATE '2025-01-01' + g % 400, 1001 + g % 200, lpad(g::text, 44, '0')
  FROM generate_series(1, 20000) g;
SELECT setval('norva_mat.sq_nota_entrada', 100000);
ANALYZE;
)SQL")
                                       .arg(QString::fromLatin1(kEmitente)));
    // Questions raised during mapping or saving are answered Yes by this object, so no run waits
    // for a user. It has to be in place before the first form is loaded below.
    ui::setDialogs(std::make_shared<bench::AnsweringDialogs>(ui::ModalResult::Yes));
    // Both sessions are opened after the environment above has been set up, since the benchmarks
    // need its seeded rows.
    g_db = tests::openDatabase();
    g_bare = bench::bareSession();
    // What one unit of 300 items sends, each text with how often it ran.
    try {
        // This also fills the caches of formulario and loteDe for 300 items, so the benchmarks of
        // that size start with the form mapped and the statements prepared.
        const Lote &lote = loteDe(300);
        QMap<QByteArray, int> vezes;
        // Whitespace is collapsed and the text cut to 90 bytes to fit a line, so statements that
        // differ only after that are counted together.
        for (const Enviado &e : lote.envios)
            ++vezes[e.sql.simplified().left(90)];
        std::printf("%zu statements in the unit of 300 items\n", lote.envios.size());
        for (auto it = vezes.cbegin(); it != vezes.cend(); ++it)
            std::printf("%5d  %s\n", it.value(), it.key().constData());
    } catch (const std::exception &e) {
        std::printf("the save failed: %s\n", e.what());
    }
    return bench::runBenchmarks(argc, argv, g_bare, g_db);
}
