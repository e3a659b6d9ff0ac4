// The tax-situation application: verifica_situacao applies the row's ICMS, IPI and PIS/COFINS
// situations to the tax edits and recomputes the bases and values its flags ask for, with the
// routines only it uses (BuscaBaseICMS, MarcaCreditosImpostos, DeduzIcmsBasePisCofins).

#include "U_NotaEntradaRotinas.h"
#include "itemeditor.h"
#include "itemsituacaosql.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/control.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbcheckbox.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dblookupcombobox.h>
#include <shell/Rotinas.h>
#include <shell/U_NORVA.h>
#include <shell/U_NORVA_Texto.h>

namespace items {

struct ItemEditor::DadosSituacao
{
    int tipoTributacaoIcms = 0;
    int substituicaoTributaria = 0;
    int tipoReducaoIcms = 0;
    int diferimento = 0;
    int tipoTributacaoIpi = 0;
    int tipoTributacaoPisCofins = 0;
    int incideCustoMedio = 0;
    QString tipoNatureza;
};

namespace {

/// The company country whose ICMS (IVA) is inside the price.
constexpr int kPaisImpostoIncluso = 5860;

bool emEdicao(const db::Query &q)
{
    return q.isActive() &&
           (q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert);
}

/// Enabled with colour clWindow, or disabled with clInactiveBorder; groups and boxes only take
/// the flag.
void habilita(QWidget *w, bool habilitar)
{
    if (!w)
        return;
    // Only what changes is set: a colour set again repaints the control all the same.
    if (ui::ownEnabled(w) != habilitar)
        w->setEnabled(habilitar);
    ui::Control *c = nullptr;
    if (auto *edit = qobject_cast<ui::DBEdit *>(w))
        c = edit;
    else if (auto *lista = qobject_cast<ui::DBLookupComboBox *>(w))
        c = lista;
    if (c) {
        const int cor = habilitar ? ui::clWindow : ui::clInactiveBorder;
        if (c->color() != cor)
            c->setColor(cor);
    }
}

/// The item row's fields by name. A field is written (poe) only when its value changes: writing
/// the value it holds would change nothing but would refresh every control showing it. The ICMS
/// value is written all the same (escreve): its edit's change, which the write can bring about,
/// applies the situations once more.
struct Linha
{
    db::Query &q;
    CamposPorNome &campos;
    db::Field &campo(const char *nome) const { return campos.campo(q, nome); }
    double num(const char *nome) const { return campo(nome).asFloat(); }
    void poe(const char *nome, double valor) const
    {
        db::Field &f = campo(nome);
        if (f.isNull() || f.asFloat() != valor)
            f.setAsFloat(valor);
    }
    void escreve(const char *nome, double valor) const { campo(nome).setAsFloat(valor); }
    void limpa(const char *nome) const
    {
        db::Field &f = campo(nome);
        if (!f.isNull())
            f.clear();
    }
    void zera(std::initializer_list<const char *> nomes) const
    {
        for (const char *nome : nomes)
            poe(nome, 0);
    }
};

bool marcada(const ui::DBCheckBox *box)
{
    return box && box->isChecked();
}

} // namespace

void ItemEditor::wireSituacao()
{
    auto w = [this](const char *name) { return findChild<QWidget *>(QString::fromLatin1(name)); };
    auto box = [this](const char *name) {
        return findChild<ui::DBCheckBox *>(QString::fromLatin1(name));
    };
    ControlesSituacao &c = m_situacao;
    c.DBEdit45 = w("DBEdit45");
    c.DBEditBASEDIFERENCIAL = w("DBEditBASEDIFERENCIAL");
    c.CKLIBERABASEDIF = w("CKLIBERABASEDIF");
    c.Edt_AliquotaEstadoOrigem = w("Edt_AliquotaEstadoOrigem");
    c.GBAproveitamentoCreditoICMSST = w("GBAproveitamentoCreditoICMSST");
    c.DbEdtAliquotaRedAproveitamentoICMSST = w("DbEdtAliquotaRedAproveitamentoICMSST");
    c.GBSemAproveitamentoCreditoICMSST = w("GBSemAproveitamentoCreditoICMSST");
    c.DbEdtBaseCalculoICMSSTRetido = w("DbEdtBaseCalculoICMSSTRetido");
    c.DbEdtAliquotaICMSSTRetido = w("DbEdtAliquotaICMSSTRetido");
    c.DbEdtAliquotaRedICMSSTRetido = w("DbEdtAliquotaRedICMSSTRetido");
    c.DbEdtValorSAproveitamentoICMSST = w("DbEdtValorSAproveitamentoICMSST");
    c.edtIcmsDiferido = findChild<ui::DBEdit *>(QStringLiteral("edtIcmsDiferido"));
    c.cbIcms = box("cbIcms");
    c.CBICMSST = box("CBICMSST");
    c.cbIpi = box("cbIpi");
    c.cbPis = box("cbPis");
    c.cbCofins = box("cbCofins");
    c.cbNaoConsideraDesconto = box("cbNaoConsideraDesconto");
}

QVariant ItemEditor::LinhaLida::value(const char *coluna) const
{
    const std::size_t tamanho = std::strlen(coluna);
    for (std::size_t i = nomes->size(); i-- > 0;) {
        const QByteArray &nome = (*nomes)[i];
        if (std::size_t(nome.size()) == tamanho &&
            std::memcmp(nome.constData(), coluna, tamanho) == 0)
            return valores[i];
    }
    return {};
}

ItemEditor::LeituraUnica::LeituraUnica(ItemEditor &editor) : m_editor(editor)
{
    ++m_editor.m_execucoesSituacao;
}

ItemEditor::LeituraUnica::~LeituraUnica()
{
    if (--m_editor.m_execucoesSituacao == 0) {
        // each text's list emptied in place: the next one fills the same few again
        for (QList<LidoNaExecucao> &lidos : m_editor.m_lidosNaExecucao)
            lidos.clear();
        m_editor.m_configuracaoNaExecucao.clear();
    }
}

std::optional<ItemEditor::LinhaLida> ItemEditor::linhaSituacao(db::Database &database,
                                                               const char *sql,
                                                               std::initializer_list<Bind> binds)
{
    auto mesmosBinds = [&binds](const std::vector<Bind> &lidos) {
        return lidos.size() == binds.size() &&
               std::equal(lidos.begin(), lidos.end(), binds.begin(),
                          [](const Bind &a, const Bind &b) {
                              return std::strcmp(a.nome, b.nome) == 0 && a.valor == b.valor;
                          });
    };
    QList<LidoNaExecucao> *lidos = nullptr;
    if (m_execucoesSituacao > 0) {
        lidos = &m_lidosNaExecucao[sql];
        for (const LidoNaExecucao &lido : std::as_const(*lidos))
            if (mesmosBinds(lido.binds))
                return lido.linha;
    }
    // The text is parsed once per editor and database, not at every run.
    ConsultaSituacao &consulta = m_consultasSituacao[sql];
    db::Query *&q = consulta.q;
    if (q && &q->database() != &database) {
        delete q;
        q = nullptr;
    }
    if (!q) {
        q = new db::Query(database, this);
        q->setSql(QString::fromUtf8(sql));
        consulta.conjunto = 0;
        consulta.parametros.clear();
    }
    q->close();
    for (const Bind &bind : binds) {
        auto achado = std::find_if(consulta.parametros.begin(), consulta.parametros.end(),
                                   [&bind](const auto &p) { return p.first == bind.nome; });
        if (achado == consulta.parametros.end()) {
            const QString nome = QString::fromLatin1(bind.nome);
            const int i = q->params().indexOf(nome);
            if (i < 0)
                q->paramByName(nome); // which throws
            achado = consulta.parametros.insert(achado, {bind.nome, i});
        }
        q->params()[achado->second].setValue(bind.valor);
    }
    q->open();
    if (consulta.conjunto != q->fieldSetId() || !consulta.nomes) {
        consulta.conjunto = q->fieldSetId();
        std::vector<QByteArray> nomes;
        for (const db::Field *f : q->fields())
            nomes.push_back(f->lowerName().toLatin1());
        consulta.nomes = std::make_shared<const std::vector<QByteArray>>(std::move(nomes));
    }
    std::optional<LinhaLida> linha;
    if (!q->isEmpty()) {
        linha.emplace();
        linha->nomes = consulta.nomes;
        linha->valores.reserve(q->fields().size());
        for (const db::Field *f : q->fields())
            linha->valores.push_back(f->value());
    }
    q->close();
    if (lidos)
        lidos->append({std::vector<Bind>(binds), linha});
    return linha;
}

QVariant ItemEditor::configuracao(const QString &coluna)
{
    db::Query *config = m_header.configNorva();
    if (config && config->isActive() && !config->isEmpty())
        if (const db::Field *f = config->findField(coluna))
            return f->value();
    if (m_execucoesSituacao == 0)
        return LeConfiguracao(coluna);
    const auto lida = m_configuracaoNaExecucao.constFind(coluna);
    if (lida != m_configuracaoNaExecucao.cend())
        return *lida;
    return *m_configuracaoNaExecucao.insert(coluna, LeConfiguracao(coluna));
}

int ItemEditor::paisEmpresa()
{
    return configuracao(QStringLiteral("CODIGO_PAIS_EMPRESA")).toInt();
}

bool ItemEditor::liminarFornecedor()
{
    db::Query *linha = MainTable ? MainTable : m_header.documento();
    if (!linha)
        return false;
    const std::optional<LinhaLida> r =
        linhaSituacao(linha->database(), situacaosql::LiminarExcluirIcmsBasePis,
                      {{"codigo_fornecedor", documento("CODIGO_FORNECEDOR").asFloat()}});
    return r && r->value("liminar_excluir_icms_base_pis").toInt() == 1;
}

shell::IcmsItemContext ItemEditor::contextoIcms(bool calculaValor, double sequencialNota)
{
    db::Database &database = MainTable->database();
    shell::IcmsItemContext contexto;
    contexto.codigoPaisEmpresa = paisEmpresa();
    if (contexto.codigoPaisEmpresa == kPaisImpostoIncluso && calculaValor) {
        const std::optional<LinhaLida> nota = linhaSituacao(
            database, shell::icmssql::IndiceNota, {{"p_sequencial_nota_entrada", sequencialNota}});
        const QVariant indice = nota ? nota->value("codigo_indice") : QVariant();
        const QVariant moeda = configuracao(QStringLiteral("MOEDA_NACIONAL"));
        contexto.notaEmMoedaNacional =
            !indice.isNull() && !moeda.isNull() && indice.toDouble() == moeda.toDouble();
    }
    contexto.diferencaRateio =
        [this, &database](
            const shell::ApportionmentQuery &a) -> std::optional<shell::ApportionmentDifference> {
        const std::optional<LinhaLida> r =
            linhaSituacao(database, shell::icmssql::DiferencaRateio,
                          {{"p_desconto_nota", a.descontoNota},
                           {"p_valor_desconto", a.valorDesconto},
                           {"p_acrescimo_nota", a.acrescimoNota},
                           {"p_valor_acrescimo", a.valorAcrescimo},
                           {"p_sequencial_nota_entrada", a.sequencialNotaEntrada},
                           {"p_sequencial_item_entrada", a.sequencialItemEntrada}});
        if (!r)
            return std::nullopt;
        return shell::ApportionmentDifference{r->value("diferenca_desconto").toDouble(),
                                              r->value("diferenca_despesas_acessorias").toDouble()};
    };
    contexto.maiorItemDaNota = [this, &database](double nota) -> std::optional<double> {
        const std::optional<LinhaLida> r = linhaSituacao(database, shell::icmssql::MaiorItemDaNota,
                                                         {{"sequencial_nota_entrada", nota}});
        if (!r)
            return std::nullopt;
        return r->value("sequencial_item_entrada").toDouble();
    };
    return contexto;
}

void ItemEditor::verifica_situacao(const QString &situacao_icms, const QString &situacao_ipi,
                                   const QString &situacao_pis_cofins, bool pergunta,
                                   const header::AtualizaSituacao &atualiza)
{
    char flags[10];
    char *f = flags;
    for (bool a :
         {atualiza.atualiza_base, atualiza.atualiza_valor_imposto, atualiza.atualiza_base_ipi,
          atualiza.atualiza_valor_ipi, atualiza.atualiza_base_pis_cofins,
          atualiza.atualiza_base_iss, atualiza.atualiza_valor_pis, atualiza.atualiza_valor_cofins,
          atualiza.atualiza_valor_iss, atualiza.atualiza_valor_desoneracao})
        *f++ = a ? '1' : '0';
    responde(QStringLiteral("verifica_situacao"),
             {situacao_icms, situacao_ipi, situacao_pis_cofins,
              pergunta ? QStringLiteral("1") : QStringLiteral("0"),
              QString::fromLatin1(flags, qsizetype(sizeof flags))});

    // The routine writes the row: without one in edit or insert there is nothing to apply. A
    // locked document (closed, also cancelled, denied and, unified, awaiting analysis) keeps
    // the tax edits as the read-only step of the show left them.
    if (!executaVerificaSituacao || documentoSomenteLeitura())
        return;
    db::Query *q = MainTable;
    if (!q || !emEdicao(*q))
        return;
    // What this run reads it reads once, its nested run included.
    const LeituraUnica umaLeitura(*this);
    db::Query &linha = *q;
    const Linha l{linha, m_campos};
    auto doc = [this](const char *nome) { return documento(nome).asFloat(); };
    auto categoria = [this](const char *nome) {
        const db::Field *f = Q_Categoria && Q_Categoria->isActive() && !Q_Categoria->isEmpty()
                                 ? m_campos.procura(*Q_Categoria, nome)
                                 : nullptr;
        return f ? f->asFloat() : 0.0;
    };
    const bool regrasAutomaticas = m_generation.situacaoRespeitaRegras && vImpostoEntradaAutomatico;

    // A transfer (or special-regime) "090" keeps the rate last typed.
    const bool transferencia =
        (categoria("NOTA_TRANSFERENCIA_ICMS") == 1 ||
         (m_generation.situacaoRegimeEspecial && categoria("POSSUI_REGIME_ESPECIAL") == 1)) &&
        l.campo("CODIGO_SITUACAO_TRIBUTARIA").asString() == QLatin1String("090");
    const double P = transferencia ? aliq_New : 0;

    // The situation rows and the CFOP's nature, read once for the whole run.
    const std::optional<LinhaLida> lido =
        linhaSituacao(linha.database(), situacaosql::Situacoes,
                      {{"situacao_icms", situacao_icms},
                       {"situacao_ipi", situacao_ipi},
                       {"situacao_pis_cofins", situacao_pis_cofins},
                       {"cfop", l.campo("CODIGO_NATUREZA_OPERACAO").value()}});
    DadosSituacao dados;
    if (lido) {
        auto inteiro = [&lido](const char *coluna) { return lido->value(coluna).toInt(); };
        dados = {inteiro("tipo_tributacao_icms"), inteiro("substituicao_tributaria"),
                 inteiro("tipo_reducao_icms"),    inteiro("diferimento"),
                 inteiro("tipo_tributacao_ipi"),  inteiro("tipo_tributacao_pis_cofins"),
                 inteiro("incide_custo_medio"),   lido->value("tipo_natureza").toString()};
    }
    situacaoDiferencial(dados.tipoNatureza, regrasAutomaticas);

    // Reduction and substitution.
    situacaoReducao(linha, dados, P, regrasAutomaticas);
    situacaoST(linha, dados, regrasAutomaticas);

    // The deferral field.
    HabilitaCampoDiferimento(l.campo("CODIGO_SITUACAO_TRIBUTARIA").asString(),
                             m_situacao.edtIcmsDiferido, dados.diferimento);

    // Without it (a CIAP category keeps its ICMS) the expense and discount shares below are 0.
    double E = 0, D = 0;
    if (doc("CREDITO_CIAP") == 0) {
        situacaoICMS(linha, dados, atualiza, transferencia);
        E = l.num("DESPESAS_ACESSORIAS");
        D = l.num("DESCONTO_NOTA");
        VerificaCalculoDiferencialAliquota();
    }

    // IPI
    const double M = l.num("VALOR_MERCADORIA"), F = l.num("VALOR_FRETE");
    const bool semDesconto = marcada(m_situacao.cbNaoConsideraDesconto);
    const double desconto = semDesconto ? 0 : D;
    if (dados.tipoTributacaoIpi == 1) {
        if (atualiza.atualiza_base_ipi)
            l.poe("BASE_CALCULO_IPI", M + E - desconto + F);
        if (atualiza.atualiza_valor_ipi)
            l.poe("VALOR_IPI_NFE", l.num("IPI") * l.num("BASE_CALCULO_IPI") / 100);
    } else {
        l.poe("IPI", 0);
        if (atualiza.atualiza_base_ipi)
            l.poe("BASE_CALCULO_IPI", E + M - desconto + l.num("VALOR_IPI") + F);
        if (atualiza.atualiza_valor_ipi)
            l.poe("VALOR_IPI_NFE", 0);
    }

    // The box "Não Considerar Desconto nos Impostos" is not consulted here.
    if (atualiza.atualiza_base_pis_cofins && doc("CATEGORIA_NOTA_COMPLEMENTO") == 0) {
        l.poe("BASE_CALCULO_PIS", E + M - D + F);
        l.poe("BASE_CALCULO_COFINS", E + M - D + F);
    }

    // Whatever the flags.
    if (l.num("VALOR_ICMS_DESTACADO_NFE") > 0)
        DeduzIcmsBasePisCofins(M, E, D, F);

    // PIS/COFINS values
    if (dados.tipoTributacaoPisCofins == 1 || dados.tipoTributacaoPisCofins == 3) {
        if (atualiza.atualiza_valor_pis)
            l.poe("VALOR_PIS_NFE",
                  l.num("ALIQUOTA_PERCENTUAL_PIS") * l.num("BASE_CALCULO_PIS") / 100);
        if (atualiza.atualiza_valor_cofins) {
            if (l.num("VALOR_ICMS_DESTACADO_NFE") == 0)
                l.poe("BASE_CALCULO_COFINS", l.num("BASE_CALCULO_PIS"));
            l.poe("VALOR_COFINS_NFE",
                  l.num("ALIQUOTA_PERCENTUAL_COFINS") * l.num("BASE_CALCULO_COFINS") / 100);
        }
    } else {
        l.zera({"ALIQUOTA_PERCENTUAL_PIS", "VALOR_PIS_NFE", "ALIQUOTA_PERCENTUAL_COFINS",
                "VALOR_COFINS_NFE"});
    }

    // ISS (no freight)
    if (atualiza.atualiza_base_iss)
        l.poe("BASE_CALCULO_ISS", E + M - desconto);
    if (atualiza.atualiza_valor_iss)
        l.poe("VALOR_ISS", l.num("ALIQUOTA_ISS") * l.num("BASE_CALCULO_ISS") / 100);

    // The credit boxes follow a changed situation once: the first run after the change.
    if (sit_trib_Old != sit_trib_New || sit_trib_pis_cofins_old != sit_trib_pis_cofins_new ||
        sitTribIPIOld != sitTribIPINew)
        MarcaCreditosImpostos(dados.tipoTributacaoIcms, dados.substituicaoTributaria,
                              dados.tipoTributacaoIpi, dados.tipoTributacaoPisCofins,
                              dados.incideCustoMedio);
    sit_trib_Old = sit_trib_New;
    sit_trib_pis_cofins_old = sit_trib_pis_cofins_new;
    sitTribIPIOld = sitTribIPINew;

    // The relief of a special regime.
    if (m_generation.situacaoRegimeEspecial && atualiza.atualiza_valor_desoneracao &&
        categoria("POSSUI_REGIME_ESPECIAL") == 1 && emEdicao(linha))
        situacaoDesoneracao(linha);
}

void ItemEditor::situacaoDiferencial(const QString &tipoNatureza, bool regrasAutomaticas)
{
    // The rate difference is never typed; the internal and origin rates, the base and its
    // release belong to an interstate entry. The rules keep the rate edits they drive.
    const bool interestadual = tipoNatureza == QLatin1String("FE");
    const ControlesSituacao &c = m_situacao;
    if (!regrasAutomaticas) {
        habilita(c.DBEdit45, false);
        habilita(DBEdit37, interestadual);
        if (m_generation.situacaoAliquotaOrigem)
            habilita(c.Edt_AliquotaEstadoOrigem, interestadual);
    }
    habilita(c.DBEditBASEDIFERENCIAL, interestadual);
    habilita(c.CKLIBERABASEDIF, interestadual);
}

void ItemEditor::situacaoReducao(db::Query &linha, const DadosSituacao &dados, double P,
                                 bool regrasAutomaticas)
{
    if (regrasAutomaticas)
        return;
    if (dados.tipoTributacaoIcms != 1) {
        habilita(DBEdit16, false);
        Linha{linha, m_campos}.poe("ICMS", P);
        Linha{linha, m_campos}.zera({"REDUCAO_ICMS"});
    } else if (dados.tipoReducaoIcms != 0) {
        habilita(DBEdit16, true);
    } else {
        habilita(DBEdit16, false);
        if (emEdicao(linha))
            Linha{linha, m_campos}.zera({"REDUCAO_ICMS"});
    }
}

void ItemEditor::situacaoST(db::Query &linha, const DadosSituacao &dados, bool regrasAutomaticas)
{
    const Linha l{linha, m_campos};
    const ControlesSituacao &c = m_situacao;
    // With substitution the ST is credited; without it, it may only have been retained.
    const bool comCredito = dados.substituicaoTributaria == 1;
    habilita(c.GBAproveitamentoCreditoICMSST, comCredito);
    habilita(DbEdtBaseCalculoAproveitamentoICMSST, comCredito);
    if (!regrasAutomaticas) {
        habilita(DbEdtAliquotaAproveitamentoICMSST, comCredito);
        habilita(c.DbEdtAliquotaRedAproveitamentoICMSST, comCredito);
    }
    habilita(DbEdtValorAproveitamentoICMSST, comCredito);
    QWidget *const retidos[] = {c.DbEdtBaseCalculoICMSSTRetido, c.DbEdtAliquotaICMSSTRetido,
                                c.DbEdtAliquotaRedICMSSTRetido, c.DbEdtValorSAproveitamentoICMSST};
    habilita(c.GBSemAproveitamentoCreditoICMSST, !comCredito);
    habilita(DBLCBFormatoICMSST, !comCredito);
    if (comCredito) {
        for (QWidget *r : retidos)
            habilita(r, false);
        l.limpa("FORMATO_ICMS_ST_RETIDO");
        l.zera({"BASE_CALCULO_ICMS_ST_RETIDO", "ALIQUOTA_ICMS_ST_RETIDO",
                "ALIQUOTA_RED_ICMS_ST_RETIDO"});
        return;
    }
    l.zera({"BASE_CALCULO_ICMS_ST", "ALIQUOTA_ICMS_ST", "ALIQUOTA_REDUCAO_ICMS_ST"});
    // The value retained is enabled here and disabled again without a retained format: only
    // where it ends is set, an edit enabled and disabled in one run is repainted for nothing.
    const int formato = l.campo("FORMATO_ICMS_ST_RETIDO").asInteger();
    if (formato == 1 || formato == 2) {
        for (QWidget *r : retidos)
            habilita(r, true);
        if (l.num("VALOR_ICMS_ST_RETIDO") == 0)
            l.poe("VALOR_ICMS_ST", 0);
    } else {
        for (QWidget *r : retidos)
            habilita(r, false);
    }
}

void ItemEditor::situacaoICMS(db::Query &linha, const DadosSituacao &dados,
                              const header::AtualizaSituacao &atualiza, bool transferencia)
{
    const Linha l{linha, m_campos};
    auto doc = [this](const char *nome) { return documento(nome).asFloat(); };

    const double M = l.num("VALOR_MERCADORIA");
    // The taxation type as the row holds it before this run writes the situation's.
    const double tipoTributacao = l.num("CODIGO_TIPO_TRIBUTACAO");
    double aliquota = l.num("ICMS"), reducao = l.num("REDUCAO_ICMS"),
           base = l.num("BASE_CALCULO_ICMS");
    double descontoItem = 0, despesasItem = 0, valor = l.num("VALOR_ICMS_NFE");
    // An import or complement item keeps its typed base unless it is 0, and its value is taken
    // from the base it keeps, not from one computed and thrown away.
    bool gravaBase = base == 0 || BuscaBaseICMS();
    bool recalculaBase = atualiza.atualiza_base && gravaBase;
    // With the tax inside the price the computation takes the tax out of the base it is given,
    // and a stored base is already net: starting from it again would shrink it at every run.
    // A stored base comes from the gross amount instead; without a merchandise value there is
    // none, and the base stays as it is. A base the user typed (released) is the exception: the
    // base's own exit takes the tax out of the typed amount once, and the runs that do not ask
    // for the base keep the net base, a value they compute being that base times the rate.
    const bool impostoIncluso = tipoTributacao == 1 && paisEmpresa() == kPaisImpostoIncluso;
    const bool ivaNaBaseDigitada = std::exchange(m_ivaNaBaseDigitada, false);
    bool valorDaBaseLiquida = false;
    if (impostoIncluso) {
        const bool baseDigitada = m_baseIvaEmDigitacao || l.num("TRIBUTACAO_ALTERADA_MANUAL") == 1;
        if (!atualiza.atualiza_base && baseDigitada) {
            recalculaBase = false;
            if (!ivaNaBaseDigitada) {
                gravaBase = false;
                valorDaBaseLiquida = true;
            }
        } else if (M > 0) {
            recalculaBase = gravaBase;
        } else {
            gravaBase = false;
        }
    }
    ui::DBEdit *DBEdit8 = m_header.noteDiscountEdit();

    const shell::IcmsItemContext contexto =
        contextoIcms(true, documento("SEQUENCIAL_NOTA_ENTRADA").asFloat());
    CalculaICMSItem(aliquota,                                                  // rate
                    reducao,                                                   // reduction rate
                    base,                                                      // base
                    DBEdit8 && ui::ownEnabled(DBEdit8) ? doc("DESCONTOS") : 0, // discount
                    M,                                                         // merchandise value
                    doc("TOTAL_PRODUTOS") + doc("VALOR_SERVICO"),              // document total
                    doc("DESPESAS_ACESSORIAS"),                                // document expenses
                    l.num("VALOR_FRETE"),                                      // freight
                    l.num("DESTACA_IPI_BASE_CALCULO_ICMS") == 1 ? l.num("VALOR_IPI") : 0, // IPI
                    tipoTributacao,                                     // taxation type
                    1,                                                  // remainder switch
                    descontoItem,                                       // discount share
                    despesasItem,                                       // expenses share
                    valor,                                              // ICMS value
                    recalculaBase ? 1 : 0,                              // recompute base
                    1,                                                  // value switch
                    doc("SEQUENCIAL_NOTA_ENTRADA"),                     // document key
                    l.num("SEQUENCIAL_ITEM_ENTRADA"),                   // item key
                    marcada(m_situacao.cbNaoConsideraDesconto) ? 1 : 0, // ignore discount
                    transferencia ? 1 : 0,                              // transfer flag
                    l.num("ICMS_DIFERIDO"),                             // deferral rate
                    contexto);

    if (valorDaBaseLiquida) {
        const int casas = contexto.notaEmMoedaNacional ? 0 : 2;
        valor = ArredondaDecimais(casas, l.num("BASE_CALCULO_ICMS") * aliquota / 100) *
                (1 - l.num("ICMS_DIFERIDO") / 100);
    }
    l.poe("ICMS", aliquota);
    l.poe("REDUCAO_ICMS", reducao);
    if (gravaBase)
        l.poe("BASE_CALCULO_ICMS", base);
    if (atualiza.atualiza_valor_imposto)
        l.escreve("VALOR_ICMS_NFE", valor);
    l.poe("DESPESAS_ACESSORIAS", despesasItem);
    l.poe("DESCONTO_NOTA", descontoItem);
    l.poe("CODIGO_TIPO_TRIBUTACAO", dados.tipoTributacaoIcms);
}

void ItemEditor::situacaoDesoneracao(db::Query &linha)
{
    const Linha l{linha, m_campos};
    V_Valor_ICMS = 0;
    V_Valor_Desonerado = 0;
    const double aliquotaDesoneracao = l.num("ALIQUOTA_DESONERACAO");
    if (aliquotaDesoneracao > 0) {
        CalculaValorIcmsDesonerado(l.num("BASE_CALCULO_ICMS"), l.num("ICMS"), aliquotaDesoneracao,
                                   V_Valor_ICMS, V_Valor_Desonerado);
        l.escreve("VALOR_ICMS_NFE", V_Valor_ICMS);
        l.poe("VALOR_DESONERACAO", V_Valor_Desonerado);
    } else if (l.num("VALOR_DESONERACAO") > 0) {
        l.poe("VALOR_DESONERACAO", 0);
    }
}

bool ItemEditor::BuscaBaseICMS()
{
    db::Query *linha = MainTable;
    if (!linha || !linha->isActive())
        return false;
    const std::optional<LinhaLida> r = linhaSituacao(
        linha->database(), situacaosql::BuscaBaseICMS,
        {{"sequencial_nota_entrada", m_campos.campo(*linha, "SEQUENCIAL_NOTA_ENTRADA").value()}});
    return r && r->value("busca_base_icms").toInt() == 1;
}

void ItemEditor::MarcaCreditosImpostos(int tipoTributacaoIcms, int substituicaoTributaria,
                                       int tipoTributacaoIpi, int tipoTributacaoPisCofins,
                                       int incideCustoMedio)
{
    if (!(m_generation.situacaoRespeitaRegras && vImpostoEntradaAutomatico)) {
        const ControlesSituacao &c = m_situacao;
        bool creditaIcms = tipoTributacaoIcms == 1;
        if (creditaIcms && m_generation.creditoIcmsPelaCategoria) {
            // A category without a row credits.
            const QVariant chave = documento("SEQUENCIAL_CATEGORIA_ENTRADA").value();
            const std::optional<LinhaLida> categoria =
                linhaSituacao(m_header.documento()->database(), situacaosql::CategoriaCreditaICMS,
                              {{"sequencial_categoria_entrada", chave}});
            creditaIcms = !categoria || categoria->value("credita_icms").toInt() == 1;
        }
        const bool creditaPisCofins = tipoTributacaoPisCofins == 1 && incideCustoMedio == 1;
        // Each handler runs once more after its box, whether or not the box changed.
        const struct
        {
            ui::DBCheckBox *box;
            bool marcar;
            void (ItemEditor::*click)(QObject *);
        } caixas[] = {
            {c.cbIcms, creditaIcms, &ItemEditor::cbIcmsClick},
            {c.CBICMSST, substituicaoTributaria == 1, &ItemEditor::CBICMSSTClick},
            {c.cbIpi, tipoTributacaoIpi == 1, &ItemEditor::cbIpiClick},
            {c.cbPis, creditaPisCofins, &ItemEditor::cbPisClick},
            {c.cbCofins, creditaPisCofins, &ItemEditor::cbCofinsClick},
        };
        custoUnico([&] {
            for (const auto &caixa : caixas) {
                if (caixa.box)
                    caixa.box->setChecked(caixa.marcar);
                (this->*caixa.click)(this);
            }
        });
    }
    sit_trib_Old = sit_trib_New;
}

void ItemEditor::custoUnico(const std::function<void()> &passos)
{
    ++m_custoAdiado;
    try {
        passos();
    } catch (...) {
        if (--m_custoAdiado == 0)
            m_custoPendente = false;
        throw;
    }
    if (--m_custoAdiado > 0 || !m_custoPendente)
        return;
    m_custoPendente = false;
    Valor_Unitario(m_custoSender);
}

void ItemEditor::DeduzIcmsBasePisCofins(double ValorMercadoria, double Despesas, double Desconto,
                                        double Frete)
{
    if (!MainTable || !emEdicao(*MainTable) || !liminarFornecedor())
        return;
    db::Query &linha = *MainTable;
    const Linha l{linha, m_campos};
    // The situation's own exception, else the company's deductions.
    double icmsPis = 0, icmsCofins = 0, fecpPis = 0, fecpCofins = 0;
    if (l.num("POSSUI_EXCECAO_BASE_PIS_COFINS") == 1) {
        icmsPis = l.num("DEDUZ_ICMS_BASE_PIS");
        icmsCofins = l.num("DEDUZ_ICMS_BASE_COFINS");
        fecpPis = l.num("DEDUZ_FECP_BASE_PIS");
        fecpCofins = l.num("DEDUZ_FECP_BASE_COFINS");
    } else if (const std::optional<LinhaLida> empresa =
                   linhaSituacao(linha.database(), situacaosql::DeducoesEmpresa,
                                 {{"codigo_empresa", documento("CODIGO_EMPRESA").value()}})) {
        icmsPis = empresa->value("deduz_icms_pis").toDouble();
        icmsCofins = empresa->value("deduz_icms_cofins").toDouble();
        fecpPis = empresa->value("deduz_fecp_base_pis").toDouble();
        fecpCofins = empresa->value("deduz_fecp_base_cofins").toDouble();
    }
    // The bases with and without the deductions.
    const double G = ValorMercadoria + Despesas - Desconto + Frete;
    const double destacado = l.num("VALOR_ICMS_DESTACADO_NFE");
    const double pobreza = l.num("DIFAL_VALOR_COMBATE_POBREZA");
    auto base = [&](double deduzIcms, double deduzFecp) {
        const double b = G - (deduzIcms == 1 ? destacado : 0) - (deduzFecp == 1 ? pobreza : 0);
        return b < 0 ? 0 : b;
    };
    l.poe("BASE_CALCULO_PIS", base(icmsPis, fecpPis));
    l.poe("BASE_CALCULO_COFINS", base(icmsCofins, fecpCofins));
}

} // namespace items
