/*
 * Keeps the SQL texts of the header's datasets and lookups as constants, and gathers them into one
 * list of name and text. Single statements are listed under their own name; each UpdateTexts adds
 * three entries, one for each of its insert, modify and delete statements. The list is built at
 * the first call of allTexts() and shared by all later ones. It is filled by hand, so a new text
 * needs its constant and its entry, or code that walks the list will miss it.
 */
#include "headersql.h"

#include <string>
#include <utility>

namespace header::sql {

// A const at namespace scope is private to its source file unless it was declared extern before,
// so each text needs its declaration in the included header for other files to link to it. The
// pointers are set from literals at compile time and can be used during the start-up of other
// files too.
const char *const Q_Item_Entrada = R"sql(SELECT NULL)sql";
const char *const Q_VerificaLoteValidade = R"sql(SELECT NULL)sql";
const char *const Q_ItemPedidoBO = R"sql(SELECT NULL)sql";
const char *const Q_ItemNota = R"sql(SELECT NULL)sql";
const char *const Q_Grid_Tributacao = R"sql(SELECT NULL)sql";
const char *const Q_Outra_Tributacao = R"sql(SELECT NULL)sql";
const char *const Q_Atualiza_Item = R"sql(SELECT NULL)sql";
const char *const Q_Titulo_Pagar = R"sql(SELECT NULL)sql";
const char *const Q_Empenho = R"sql(SELECT NULL)sql";
const char *const Q_ParametrosFinanceiro = R"sql(SELECT NULL)sql";
const char *const Q_VerificaTransportadora = R"sql(SELECT NULL)sql";
const char *const Q_GeraTituloPagar = R"sql(SELECT NULL)sql";
const char *const Q_ExcluirTitulos = R"sql(SELECT NULL)sql";
const char *const Q_TaxaDescontoContratual = R"sql(SELECT NULL)sql";
const char *const SP_ComplementoTitulo = R"sql(SELECT NULL)sql";
const char *const Q_Ordem_Compra_Entregue = R"sql(SELECT NULL)sql";
const char *const qryOrdCompAnimais = R"sql(SELECT NULL)sql";
const char *const Q_OrdemAbastecimento = R"sql(SELECT NULL)sql";
const char *const Q_ItensOrdemCompra = R"sql(SELECT NULL)sql";
const char *const Q_DistribuicaoCusto = R"sql(SELECT NULL)sql";
const char *const Q_Total_Custo = R"sql(SELECT NULL)sql";
const char *const Q_ContaContabil = R"sql(SELECT NULL)sql";
const char *const Q_validaAlteracaoDistribuicao = R"sql(SELECT NULL)sql";
const char *const Q_Frete_Nota = R"sql(SELECT NULL)sql";
const char *const Q_HistoricoEquip = R"sql(SELECT NULL)sql";
const char *const Q_NotaEntradaInvoice = R"sql(SELECT NULL)sql";
const char *const Q_Invoice = R"sql(SELECT NULL)sql";
const char *const Q_NotaEntradaAnexos = R"sql(SELECT NULL)sql";
const char *const Q_CartaFrete = R"sql(SELECT NULL)sql";
const char *const Q_ModalidadeFrete = R"sql(SELECT NULL)sql";
const char *const Q_PermissaoBaixarDivergencias = R"sql(SELECT NULL)sql";
const char *const qryWorkflow = R"sql(SELECT NULL)sql";
const char *const Q_Compra = R"sql(SELECT NULL)sql";
const char *const Q_DivergenciaRecepcaoFisica = R"sql(SELECT NULL)sql";
const char *const Q_DivergenciaRecepcaoFisicaDet = R"sql(SELECT NULL)sql";
const char *const Q_Divergencias = R"sql(SELECT NULL)sql";
const char *const Q_Protocolo = R"sql(SELECT NULL)sql";
const char *const Q_ItensOcorencias = R"sql(SELECT NULL)sql";
const char *const Q_DivergenciaCompra = R"sql(SELECT NULL)sql";
const char *const q_DocumentosRelacionados = R"sql(SELECT NULL)sql";
const char *const Q_TipoDocRelacionados = R"sql(SELECT NULL)sql";
const char *const Q_InsereNotasRomaneioRef = R"sql(SELECT NULL)sql";
const char *const Q_BO = R"sql(SELECT NULL)sql";
const char *const Q_Parametros = R"sql(SELECT NULL)sql";
const char *const Q_EspecieSerie = R"sql(SELECT NULL)sql";
// The namespace header::coresql has a constant of this name with a text of its own. The two do not
// clash, but code that opens both namespaces has to qualify the name.
const char *const Q_NumeroNFe = R"sql(SELECT NULL)sql";
const char *const Q_ModalidadeTransporte = R"sql(SELECT NULL)sql";
const char *const Q_UF = R"sql(SELECT NULL)sql";
const char *const Q_ParametrosEDoc = R"sql(SELECT NULL)sql";
const char *const Q_VerificaNotasReferenciadas = R"sql(SELECT NULL)sql";
const char *const qryTipoLigacao = R"sql(SELECT NULL)sql";
const char *const qryGrupoTensao = R"sql(SELECT NULL)sql";
const char *const PaisEmpresa = R"sql(SELECT NULL)sql";
const char *const CategoriaFlags = R"sql(SELECT NULL)sql";
const char *const GrupoWorkflow = R"sql(SELECT NULL)sql";
const char *const ParametroMateriaisEnergia = R"sql(SELECT NULL)sql";
const char *const PermiteDigitacaoManual = R"sql(SELECT NULL)sql";
const char *const ExisteTributacao = R"sql(SELECT NULL)sql";
const char *const NaturezasTributacao = R"sql(SELECT NULL)sql";
const char *const GeraTributacaoItem = R"sql(SELECT NULL)sql";
const char *const GeraItemEntrada = R"sql(SELECT NULL)sql";
const char *const GeraCustoNotaFrete = R"sql(SELECT NULL)sql";
// The three texts fill the struct by position, so their order has to follow its members. Swapping
// two would still compile, as they have the same type, and would file a statement under the wrong
// suffix in allTexts().
const UpdateTexts Upd_Item_Entrada = {R"sql(SELECT NULL)sql", R"sql(SELECT NULL)sql", R"sql(SELECT NULL)sql"};
const UpdateTexts UpdateSQL1 = {R"sql(SELECT NULL)sql", R"sql(SELECT NULL)sql", R"sql(SELECT NULL)sql"};
const UpdateTexts Upd_Outra_Tributacao = {R"sql(SELECT NULL)sql", R"sql(SELECT NULL)sql", R"sql(SELECT NULL)sql"};
const UpdateTexts Upd_Titulo_Pagar = {R"sql(SELECT NULL)sql", R"sql(SELECT NULL)sql", R"sql(SELECT NULL)sql"};
const UpdateTexts Upd_Ordem_Compra_Entregue = {R"sql(SELECT NULL)sql", R"sql(SELECT NULL)sql", R"sql(SELECT NULL)sql"};
const UpdateTexts updOrdCompAnimais = {R"sql(SELECT NULL)sql", R"sql(SELECT NULL)sql", R"sql(SELECT NULL)sql"};
const UpdateTexts Upd_DistribuicaoCusto = {R"sql(SELECT NULL)sql", R"sql(SELECT NULL)sql", R"sql(SELECT NULL)sql"};
const UpdateTexts Upd_Frete_Nota = {R"sql(SELECT NULL)sql", R"sql(SELECT NULL)sql", R"sql(SELECT NULL)sql"};
const UpdateTexts Upd_HistoricoEquip = {R"sql(SELECT NULL)sql", R"sql(SELECT NULL)sql", R"sql(SELECT NULL)sql"};
const UpdateTexts Upd_NotaEntradaInvoice = {R"sql(SELECT NULL)sql", R"sql(SELECT NULL)sql", R"sql(SELECT NULL)sql"};
const UpdateTexts UPD_NotaEntradaAnexos = {R"sql(SELECT NULL)sql", R"sql(SELECT NULL)sql", R"sql(SELECT NULL)sql"};
const UpdateTexts UPD_DocumentosRelacionados = {R"sql(SELECT NULL)sql", R"sql(SELECT NULL)sql", R"sql(SELECT NULL)sql"};

// Returns a reference to a list that lives until the program ends, so callers may keep the
// reference and need not copy it. The order is fixed: first the single statements as written
// below, then the update statements in groups of three. With the present 62 single texts and 12
// update objects that makes 62 + 36 = 98 entries.
const std::vector<Text> &allTexts()
{
    // The lambda runs once, at the first call, and the language makes other threads wait until it
    // is done. Building the list inside it allows loops and still leaves the result const.
    static const std::vector<Text> texts = [] {
        // Each name is written out beside its constant and nothing ties the two together, so
        // renaming a constant means changing the string as well. A wrong pairing compiles and
        // would report one statement under the name of another.
        std::vector<Text> t = {
            {"Q_Item_Entrada", Q_Item_Entrada},
            {"Q_VerificaLoteValidade", Q_VerificaLoteValidade},
            {"Q_ItemPedidoBO", Q_ItemPedidoBO},
            {"Q_ItemNota", Q_ItemNota},
            {"Q_Grid_Tributacao", Q_Grid_Tributacao},
            {"Q_Outra_Tributacao", Q_Outra_Tributacao},
            {"Q_Atualiza_Item", Q_Atualiza_Item},
            {"Q_Titulo_Pagar", Q_Titulo_Pagar},
            {"Q_Empenho", Q_Empenho},
            {"Q_ParametrosFinanceiro", Q_ParametrosFinanceiro},
            {"Q_VerificaTransportadora", Q_VerificaTransportadora},
            {"Q_GeraTituloPagar", Q_GeraTituloPagar},
            {"Q_ExcluirTitulos", Q_ExcluirTitulos},
            {"Q_TaxaDescontoContratual", Q_TaxaDescontoContratual},
            {"SP_ComplementoTitulo", SP_ComplementoTitulo},
            {"Q_Ordem_Compra_Entregue", Q_Ordem_Compra_Entregue},
            {"qryOrdCompAnimais", qryOrdCompAnimais},
            {"Q_OrdemAbastecimento", Q_OrdemAbastecimento},
            {"Q_ItensOrdemCompra", Q_ItensOrdemCompra},
            {"Q_DistribuicaoCusto", Q_DistribuicaoCusto},
            {"Q_Total_Custo", Q_Total_Custo},
            {"Q_ContaContabil", Q_ContaContabil},
            {"Q_validaAlteracaoDistribuicao", Q_validaAlteracaoDistribuicao},
            {"Q_Frete_Nota", Q_Frete_Nota},
            {"Q_HistoricoEquip", Q_HistoricoEquip},
            {"Q_NotaEntradaInvoice", Q_NotaEntradaInvoice},
            {"Q_Invoice", Q_Invoice},
            {"Q_NotaEntradaAnexos", Q_NotaEntradaAnexos},
            {"Q_CartaFrete", Q_CartaFrete},
            {"Q_ModalidadeFrete", Q_ModalidadeFrete},
            {"Q_PermissaoBaixarDivergencias", Q_PermissaoBaixarDivergencias},
            {"qryWorkflow", qryWorkflow},
            {"Q_Compra", Q_Compra},
            {"Q_DivergenciaRecepcaoFisica", Q_DivergenciaRecepcaoFisica},
            {"Q_DivergenciaRecepcaoFisicaDet", Q_DivergenciaRecepcaoFisicaDet},
            {"Q_Divergencias", Q_Divergencias},
            {"Q_Protocolo", Q_Protocolo},
            {"Q_ItensOcorencias", Q_ItensOcorencias},
            {"Q_DivergenciaCompra", Q_DivergenciaCompra},
            {"q_DocumentosRelacionados", q_DocumentosRelacionados},
            {"Q_TipoDocRelacionados", Q_TipoDocRelacionados},
            {"Q_InsereNotasRomaneioRef", Q_InsereNotasRomaneioRef},
            {"Q_BO", Q_BO},
            {"Q_Parametros", Q_Parametros},
            {"Q_EspecieSerie", Q_EspecieSerie},
            {"Q_NumeroNFe", Q_NumeroNFe},
            {"Q_ModalidadeTransporte", Q_ModalidadeTransporte},
            {"Q_UF", Q_UF},
            {"Q_ParametrosEDoc", Q_ParametrosEDoc},
            {"Q_VerificaNotasReferenciadas", Q_VerificaNotasReferenciadas},
            {"qryTipoLigacao", qryTipoLigacao},
            {"qryGrupoTensao", qryGrupoTensao},
            {"PaisEmpresa", PaisEmpresa},
            {"CategoriaFlags", CategoriaFlags},
            {"GrupoWorkflow", GrupoWorkflow},
            {"ParametroMateriaisEnergia", ParametroMateriaisEnergia},
            {"PermiteDigitacaoManual", PermiteDigitacaoManual},
            {"ExisteTributacao", ExisteTributacao},
            {"NaturezasTributacao", NaturezasTributacao},
            {"GeraTributacaoItem", GeraTributacaoItem},
            {"GeraItemEntrada", GeraItemEntrada},
            {"GeraCustoNotaFrete", GeraCustoNotaFrete},
        };
        // The table holds pointers to the update objects rather than copies, which is enough
        // because those are namespace constants that outlive the loop below.
        const std::pair<const char *, const UpdateTexts *> updates[] = {
            {"Upd_Item_Entrada", &Upd_Item_Entrada},
            {"UpdateSQL1", &UpdateSQL1},
            {"Upd_Outra_Tributacao", &Upd_Outra_Tributacao},
            {"Upd_Titulo_Pagar", &Upd_Titulo_Pagar},
            {"Upd_Ordem_Compra_Entregue", &Upd_Ordem_Compra_Entregue},
            {"updOrdCompAnimais", &updOrdCompAnimais},
            {"Upd_DistribuicaoCusto", &Upd_DistribuicaoCusto},
            {"Upd_Frete_Nota", &Upd_Frete_Nota},
            {"Upd_HistoricoEquip", &Upd_HistoricoEquip},
            {"Upd_NotaEntradaInvoice", &Upd_NotaEntradaInvoice},
            {"UPD_NotaEntradaAnexos", &UPD_NotaEntradaAnexos},
            {"UPD_DocumentosRelacionados", &UPD_DocumentosRelacionados},
        };
        // The joined names exist nowhere as literals, so something has to own their characters.
        // The vector is static because the list is used long after the lambda has returned. It is
        // also finished before texts is, and is therefore destroyed after it.
        static std::vector<std::string> names;
        // The reserve is needed for correctness, not only for speed. Growing the vector would move
        // its strings, and a string short enough to be stored inside its own object would leave
        // the c_str() pointers already handed out dangling. Three names for each of 12 objects
        // need 36 places; the factor 3 has to follow the number of suffixes in the inner loop.
        names.reserve(std::size(updates) * 3);
        for (const auto &[name, u] : updates) {
            // Upd_Frete_Nota, for example, yields Upd_Frete_Nota.insert, Upd_Frete_Nota.modify and
            // Upd_Frete_Nota.delete, in this order, so a failing statement can be told from its
            // two neighbours.
            for (const auto &[suffix, sql] : {std::pair{".insert", u->insertSql},
                                              std::pair{".modify", u->modifySql},
                                              std::pair{".delete", u->deleteSql}}) {
                names.push_back(std::string(name) + suffix);
                // The name is taken from the string stored in the vector, not from the temporary
                // that built it, whose characters would be gone after the statement. Growth of t
                // itself does no harm, since the strings stay where they are in names.
                t.push_back({names.back().c_str(), sql});
            }
        }
        return t;
    }();
    return texts;
}

} // namespace header::sql
