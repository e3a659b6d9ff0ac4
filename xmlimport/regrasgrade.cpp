// The mapping grid's rules, one set for both generations: the checks of the PARA codes, the CFOP
// list and direction, the default PIS/COFINS rates, the rate columns a situation locks, the
// remittance note, the reduction cell and the dataset's events.
#include "regrasgrade.h"
#include "deparasql.h"
#include "leiturasmotor.h"
#include "resolucaomaterial.h"

#include <invoice/browse/importcontext.h>
#include <invoice/items/camposnome.h>
#include <shell/Rotinas.h>
#include <shell/error.h>

#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/grideditproperties.h>

#include <QPointer>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace xmlimport {

namespace {

const QString kDentroDoEstado = QStringLiteral(
    " está inválido para esta operação! Somente é permitido gravar CFOP de Entrada para "
    "utilização Dentro do Estado! Por favor, verifique!");
const QString kForaDoEstado = QStringLiteral(
    " está inválido para esta operação! Somente é permitido gravar CFOP de Entrada para "
    "utilização Fora do Estado! Por favor, verifique!");
const QString kExportacao = QStringLiteral(
    " está inválido para esta operação! Somente é permitido gravar CFOP de Entrada para "
    "utilização em Exportação! Por favor, verifique!");

/// The rate columns a situation's change locks or frees.
const char *const kAliquotas[] = {"AliquotaIcms", "AliquotaIPI", "AliquotaPis", "AliquotaCofins"};

/// The first digit of a CFOP read as a number and written back: "0" for an empty code or one
/// that is no number, which no direction accepts.
QChar primeiroDigito(const QString &cfop)
{
    // the usual code, digits without a leading zero, is its own first digit (asked per row)
    if (!cfop.isEmpty() && cfop.size() <= 18 && cfop.front() >= u'1' && cfop.front() <= u'9' &&
        std::all_of(cfop.cbegin(), cfop.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return cfop.front();
    bool ok = false;
    const qlonglong numero = cfop.trimmed().toLongLong(&ok);
    return ok ? QString::number(numero).at(0) : QChar(u'0');
}

/// A CFOP as the lists hold it: a number, 0 for a text that is none.
qlonglong numeroCfop(const QString &cfop)
{
    bool ok = false;
    const qlonglong numero = cfop.trimmed().toLongLong(&ok);
    return ok ? numero : 0;
}

/// A direction: the digit an entry CFOP must begin with and the message's tail.
struct Sentido
{
    QChar digito;
    const QString *fim = nullptr;
};

const Sentido kDentro{u'1', &kDentroDoEstado};
const Sentido kFora{u'2', &kForaDoEstado};
const Sentido kExterior{u'3', &kExportacao};

/// Whether a code is blank, as trimmed() would leave it empty, with no text made.
bool emBranco(const QString &codigo)
{
    return std::all_of(codigo.cbegin(), codigo.cend(), [](QChar c) { return c.isSpace(); });
}

/// An NF-e's direction by the first digit of its own CFOP: 5 inside the state, 6 outside, 7
/// abroad.
std::optional<Sentido> sentidoNFe(QChar digitoCfopDe)
{
    switch (digitoCfopDe.unicode()) {
    case u'5':
        return kDentro;
    case u'6':
        return kFora;
    case u'7':
        return kExterior;
    default:
        return std::nullopt;
    }
}

/// A CT-e's direction by its route ("EX" abroad).
std::optional<Sentido> sentidoPercurso(const QString &inicio, const QString &fim)
{
    const QString exterior = QStringLiteral("EX");
    if (inicio != exterior && inicio != fim)
        return kFora;
    if (inicio == fim)
        return kDentro;
    if (inicio == exterior)
        return kExterior;
    return std::nullopt;
}

/// tipo == "CTe", compared in place (the rules' events of every row ask the document's kind).
bool ehCTe(const QString &tipo)
{
    return tipo.size() == 3 && tipo[0] == u'C' && tipo[1] == u'T' && tipo[2] == u'e';
}

db::Field &campoRegra(db::Query *q, const char *nome)
{
    // the rows' fields at every write of an engine run: each name looked up once per field set
    static items::CamposPorNome campos;
    return campos.campo(*q, nome);
}

/// A name spelt here: its own place, no hash (the events of every row).
template <items::NomeFixo nome> db::Field &campoRegra(db::Query *q)
{
    return items::campoFixo<nome>(*q);
}

bool tributada(const std::optional<QVariantMap> &situacao)
{
    static const QString tipo = QStringLiteral("codigo_tipo_tributacao");
    return situacao && situacao->value(tipo).toInt() == 1;
}

} // namespace

const PoliticaGrade &PoliticaGrade::classica()
{
    static const PoliticaGrade p{false, true, false, "ALIQUOTA_RED_ICMS_ST_RETIDO", false, true};
    return p;
}

const PoliticaGrade &PoliticaGrade::unificada()
{
    static const PoliticaGrade p{true, false, true, "ReducaoIcms", true, false};
    return p;
}

void DeParaForm::ligaEventosRegras()
{
    db::Query *d = RxMemoryData;
    auto valida = [d](const char *nome, void (DeParaForm::*regra)(const QVariant &),
                      DeParaForm *form) {
        campoRegra(d, nome).onValidate = [form, regra](db::Field &, const QVariant &v) {
            (form->*regra)(v);
        };
    };
    auto muda = [d](const char *nome, void (DeParaForm::*regra)(), DeParaForm *form) {
        campoRegra(d, nome).onChange = [form, regra](db::Field &) { (form->*regra)(); };
    };
    valida("CfopPara", &DeParaForm::RxMemoryDataCfopParaValidate, this);
    valida("IcmsPara", &DeParaForm::RxMemoryDataIcmsParaValidate, this);
    valida("IpiPara", &DeParaForm::RxMemoryDataIpiParaValidate, this);
    valida("CofinsPara", &DeParaForm::RxMemoryDataCofinsParaValidate, this);
    valida("NotaRemessa", &DeParaForm::RxMemoryDataNotaRemessaValidate, this);
    muda("IcmsPara", &DeParaForm::RxMemoryDataIcmsParaChange, this);
    muda("IpiPara", &DeParaForm::RxMemoryDataIpiParaChange, this);
    muda("CofinsPara", &DeParaForm::RxMemoryDataCofinsParaChange, this);
    d->onNewRecord = [this](db::Query &) { RxMemoryDataNewRecord(); };
    d->afterOpen = [this](db::Query &) { RxMemoryDataAfterOpen(); };
    d->afterScroll = [this](db::Query &) { RxMemoryDataAfterScroll(); };
    // the table opened with the form
    RxMemoryDataAfterOpen();

    for (const char *nome : kAliquotas)
        if (ui::GridColumn *c = cxGrid1DBBandedTableView1->columnByField(QString::fromLatin1(nome)))
            m_somenteLeituraProprio[c->fieldName()] = c->isReadOnly();

    const PoliticaGrade &politica = politicaGrade();
    if (ui::GridColumn *reducao =
            cxGrid1DBBandedTableView1->columnByField(QString::fromLatin1(politica.campoReducao))) {
        auto *celula = new ui::GridEditProperties(
            this, QStringLiteral("cxGrid1DBBandedTableView1ReducaoIcmsProperties"));
        celula->onValidate = [this](ui::GridColumn *, int, QVariant &valor, QString &erro,
                                    bool &recusa) {
            cxGrid1DBBandedTableView1ReducaoIcmsPropertiesValidate(valor, erro, recusa);
        };
        reducao->setProperties(celula);
    }
}

const PoliticaGrade &DeParaForm::politicaGrade() const
{
    return m_geracao == Geracao::Unified ? PoliticaGrade::unificada() : PoliticaGrade::classica();
}

std::optional<QVariantMap> DeParaForm::leRegra(const QString &sql, const db::Binds &valores)
{
    return leiturasMotor.primeiraLinha(consultaRegra(sql), valores);
}

db::Query &DeParaForm::consultaRegra(const QString &sql)
{
    // the rules ask with a few texts converted once: found by their shared data first
    for (const auto &[texto, consulta] : m_consultasRegra)
        if (texto.constData() == sql.constData() && texto.size() == sql.size())
            return *consulta;
    const auto it = std::find_if(m_consultasRegra.begin(), m_consultasRegra.end(),
                                 [&sql](const auto &par) { return par.first == sql; });
    if (it != m_consultasRegra.end())
        return *it->second;
    auto *q = new db::Query(this);
    q->sql().setText(sql);
    m_consultasRegra.emplace_back(sql, q);
    return *q;
}

void DeParaForm::antecipaRegras(const QList<std::pair<QString, QString>> &cfops,
                                const QStringList &icms, const QStringList &ipis,
                                const QStringList &pisCofins)
{
    if (!leiturasMotor.emExecucao() || ehCTe(tipoDocumento()))
        return;
    const auto antecipa = [this](const QString &sql, const QList<db::Binds> &valores) {
        if (!valores.isEmpty())
            leiturasMotor.antecipaDispensavel(consultaRegra(sql), valores);
    };
    const auto porCodigo = [](const QStringList &codigos) {
        QList<db::Binds> valores;
        for (const QString &codigo : codigos)
            valores.append({{QStringLiteral("codigo"), codigo}});
        return valores;
    };
    // As RxMemoryDataCfopParaValidate reads for a row: the supplier at the first code; the list of
    // the direction of the document's CFOP (montaRegraCFOP) with the code given. A CFOP without
    // a direction takes the list by the states, read by its row.
    QList<db::Binds> listas;
    bool algum = false;
    for (const auto &[de, para] : cfops) {
        if (emBranco(para))
            continue;
        algum = true;
        if (const std::optional<Sentido> sentido = sentidoNFe(primeiroDigito(de)))
            listas.append({{QStringLiteral("digito_cfop"), QString(sentido->digito)},
                           {QStringLiteral("cfop_para"), numeroCfop(para)}});
    }
    if (algum)
        antecipa(textoSql<deparasql::FornecedorCgc>(), {{{QStringLiteral("cgc"), CNPJEmitente}}});
    if (!Confere)
        return;
    antecipa(deparasql::cfopNaLista(textoSql<deparasql::RegraCFOP>()), listas);
    antecipa(textoSql<deparasql::TributacaoIcms>(), porCodigo(icms));
    antecipa(textoSql<deparasql::TributacaoIpi>(), porCodigo(ipis));
    antecipa(textoSql<deparasql::AliquotasPisCofins>(), porCodigo(pisCofins));
}

std::optional<QVariantMap> DeParaForm::leSituacao(const QString &sql, const QString &codigo)
{
    return situacaoLida(sql, codigo);
}

bool DeParaForm::haSituacao(const QString &sql, const QString &codigo)
{
    return situacaoLida(sql, codigo).has_value();
}

const std::optional<QVariantMap> &DeParaForm::situacaoLidaDeNovo(const QString &sql,
                                                                 const QString &codigo)
{
    // within a run the reads do not change: a code read just before by the same check (the next
    // row's, or the change event after the validation) is answered as it was
    const quint64 execucao = leiturasMotor.execucao();
    UltimaSituacao *ultima = nullptr;
    for (UltimaSituacao &u : m_ultimasSituacoes)
        if (u.sql.constData() == sql.constData())
            ultima = &u;
    if (execucao != 0 && ultima && ultima->execucao == execucao &&
        mesmoTexto(ultima->codigo, codigo))
        return ultima->linha;
    std::optional<QVariantMap> linha = leRegra(sql, {{QStringLiteral("codigo"), codigo}});
    if (execucao != 0) {
        if (!ultima)
            ultima = &m_ultimasSituacoes.emplace_back();
        *ultima = {sql, execucao, codigo, std::move(linha)};
        return ultima->linha;
    }
    m_situacaoForaDaExecucao = std::move(linha);
    return m_situacaoForaDaExecucao;
}

void DeParaForm::recusaCodigo(const QString &texto, const QString &titulo,
                              ui::MessageKind tipo) const
{
    if (politicaGrade().recusaLevantada)
        sink().levanta(texto);
    sink().recusa(texto, tipo, titulo);
}

// ---- CFOP ----

QChar DeParaForm::digitoCfopDe(const QString &cfopDe)
{
    if (!mesmosDados(cfopDe, m_digitoCfopDe.texto))
        m_digitoCfopDe = {cfopDe, primeiroDigito(cfopDe)};
    return m_digitoCfopDe.digito;
}

void DeParaForm::montaRegraCFOP()
{
    db::Query *d = RxMemoryData;
    if (!d->isActive() || d->isEmpty())
        return;
    std::optional<Sentido> sentido;
    bool *existe = &ExisteRegraNFE;
    QString *sql = &SQLRegraCFOPNFE;
    if (ehCTe(tipoDocumento())) {
        // a CT-e without a direction keeps the list it had
        if (!politicaGrade().cteSentidoPorPercurso)
            return;
        sentido = sentidoPercurso(UFIni, UFFim);
        if (!sentido)
            return;
        existe = &ExisteRegraCTE;
        sql = &SQLRegraCFOPCTE;
    } else {
        sentido = sentidoNFe(digitoCfopDe(campoRegra<"CfopDe">(d).asString()));
    }
    *existe = sentido.has_value();
    if (!sentido)
        return;
    // the rows in turn set the same rule: a text kept as it is keeps its shared data
    const QString &regra = textoSql<deparasql::RegraCFOP>();
    if (!mesmoTexto(*sql, regra))
        *sql = regra;
    if (DigitoRegraCFOP.size() != 1 || DigitoRegraCFOP.front() != sentido->digito)
        DigitoRegraCFOP = sentido->digito;
}

std::optional<QString> DeParaForm::erroSentidoCFOP(const QString &cfopPara) const
{
    std::optional<Sentido> sentido;
    if (!ehCTe(tipoDocumento()))
        sentido = sentidoNFe(primeiroDigito(campoRegra<"CfopDe">(RxMemoryData).asString()));
    else if (politicaGrade().cteSentidoPorPercurso)
        sentido = sentidoPercurso(UFIni, UFFim);
    else if (UF == UfDestinatario && UfDestinatario != QLatin1String("RO"))
        sentido = kDentro;
    else if (UF != UfDestinatario)
        sentido = kFora;
    if (!sentido || primeiroDigito(cfopPara) == sentido->digito)
        return std::nullopt;
    return QStringLiteral("O CFOP informado ") + cfopPara + *sentido->fim;
}

void DeParaForm::verificaSentidoCFOP(const QString &cfopPara)
{
    // the box, then the check goes on to its own refusal
    if (const std::optional<QString> erro = erroSentidoCFOP(cfopPara))
        sink().avisa(*erro, ui::MessageKind::Warning);
}

void DeParaForm::RxMemoryDataCfopParaValidate(const QVariant &cfop)
{
    // the supplier is read on every change, also while the document loads; within a run its
    // read does not change: the supplier's state kept for the run
    const quint64 execucao = leiturasMotor.execucao();
    if (execucao == 0 || m_cfopAceito.execucao != execucao ||
        !mesmoTexto(m_cfopAceito.cgc, CNPJEmitente)) {
        const std::optional<QVariantMap> fornecedor =
            leRegra(textoSql<deparasql::FornecedorCgc>(), {{QStringLiteral("cgc"), CNPJEmitente}});
        m_cfopAceito = CfopAceito{};
        m_cfopAceito.execucao = execucao;
        m_cfopAceito.cgc = CNPJEmitente;
        m_cfopAceito.uf =
            fornecedor ? fornecedor->value(QStringLiteral("uf")).toString() : QString();
    }
    if (!Confere)
        return;
    if (defineRegraCFOP)
        defineRegraCFOP();
    QString convertido;
    const QString &codigo = textoDoValor(cfop, convertido);
    if (emBranco(codigo))
        return;
    // within a run a code found in the list of the same rule is found again (the rows in turn)
    const auto mesmaLista = [this, &codigo](const CfopAceito &a) {
        return a.aceito && mesmoTexto(a.codigo, codigo) && a.existeNFE == ExisteRegraNFE &&
               a.existeCTE == ExisteRegraCTE && mesmoTexto(a.sqlNFE, SQLRegraCFOPNFE) &&
               mesmoTexto(a.sqlCTE, SQLRegraCFOPCTE) && mesmoTexto(a.digito, DigitoRegraCFOP) &&
               mesmoValor(a.empresa, codEmpresa) && mesmoTexto(a.tipo, tipoDocumento());
    };
    if (execucao != 0 && mesmaLista(m_cfopAceito))
        return;
    const QString uf = m_cfopAceito.uf;
    Pesquisa lista =
        listaCfop(contextoCfop(), uf, [this](const QString &sql, const db::Binds &valores) {
            return leRegra(sql, valores);
        });
    lista.valores.insert(QStringLiteral("cfop_para"), numeroCfop(codigo));
    // the check's text made once per list (rows ask with the same list in turn)
    if (!mesmoTexto(m_listaCfop, lista.sql)) {
        m_listaCfop = lista.sql;
        m_cfopNaLista = deparasql::cfopNaLista(lista.sql);
    }
    if (leRegra(m_cfopNaLista, lista.valores)) {
        if (execucao != 0) {
            CfopAceito &a = m_cfopAceito;
            a.aceito = true;
            a.codigo = codigo;
            a.existeNFE = ExisteRegraNFE;
            a.existeCTE = ExisteRegraCTE;
            a.sqlNFE = SQLRegraCFOPNFE;
            a.sqlCTE = SQLRegraCFOPCTE;
            a.digito = DigitoRegraCFOP;
            a.empresa = codEmpresa;
            a.tipo = tipoDocumento();
        }
        return;
    }
    verificaSentidoCFOP(codigo);
    recusaCodigo(QStringLiteral("CFOP Inválido, ou não cadastrado!"), QString(),
                 ui::MessageKind::Warning);
}

// ---- Situations and their rates ----

void DeParaForm::RxMemoryDataIcmsParaValidate(const QVariant &codigo)
{
    QString convertido;
    const QString &texto = textoDoValor(codigo, convertido);
    if (!Confere || texto.isEmpty())
        return;
    if (!haSituacao(textoSql<deparasql::TributacaoIcms>(), texto))
        recusaCodigo(QStringLiteral("ICMS inválido."), QStringLiteral("ICMS"));
}

void DeParaForm::RxMemoryDataIpiParaValidate(const QVariant &codigo)
{
    QString convertido;
    const QString &texto = textoDoValor(codigo, convertido);
    if (!Confere || texto.isEmpty())
        return;
    if (!haSituacao(textoSql<deparasql::TributacaoIpi>(), texto))
        recusaCodigo(QStringLiteral("IPI inválido."), QStringLiteral("IPI"));
}

void DeParaForm::RxMemoryDataCofinsParaValidate(const QVariant &codigo)
{
    QString convertido;
    const QString &texto = textoDoValor(codigo, convertido);
    if (!Confere || texto.isEmpty())
        return;
    // kept until the next situation's read: taken before any write
    const std::optional<QVariantMap> &situacao =
        situacaoLida(textoSql<deparasql::AliquotasPisCofins>(), texto);
    if (!situacao)
        recusaCodigo(QStringLiteral("PIS/Cofins inválido."), QString());
    db::Query *d = RxMemoryData;
    // the rows in turn give the situation read last: its rates taken once
    if (!m_taxasSituacao.linha.isSharedWith(*situacao)) {
        static const QString aliquotaPis = QStringLiteral("aliq_pis");
        static const QString aliquotaCofins = QStringLiteral("aliq_cofins");
        const auto numero = [](const QVariant &taxa) {
            return taxa.isNull() ? std::nullopt : std::optional<double>(taxa.toDouble());
        };
        m_taxasSituacao = {*situacao, numero(situacao->value(aliquotaPis)),
                           numero(situacao->value(aliquotaCofins)), tributada(situacao)};
    }
    const std::optional<double> pis = m_taxasSituacao.pis, cofins = m_taxasSituacao.cofins;
    const bool taxada = m_taxasSituacao.tributada;
    auto aplica = [&](std::optional<double> taxa, db::Field &aliquota, db::Field &base) {
        // a taxed situation without rates leaves the row's rate as it is
        if (!taxa && taxada)
            return;
        const double valor = taxa.value_or(0.0);
        aliquota.setValue(valor);
        if (base.asFloat() == 0 && valor > 0)
            base.setValue(campoRegra<"ProdutoValorLiquido">(d).value());
    };
    aplica(pis, campoRegra<"AliquotaPis">(d), campoRegra<"BaseCalculoPIS">(d));
    aplica(cofins, campoRegra<"AliquotaCofins">(d), campoRegra<"BaseCalculoCofins">(d));
}

void DeParaForm::travaAliquota(const char *nome, bool travada)
{
    // the names come as this file's literals (every change event of every row): the same
    // pointer first, the letters only for a name from elsewhere
    for (size_t i = 0; i < std::size(kAliquotas); ++i)
        if (kAliquotas[i] == nome) {
            m_aliquotasTravadas[i] = travada;
            return;
        }
    for (size_t i = 0; i < std::size(kAliquotas); ++i)
        if (std::strcmp(kAliquotas[i], nome) == 0)
            m_aliquotasTravadas[i] = travada;
}

bool DeParaForm::aliquotaTravada(const QString &campo) const
{
    for (size_t i = 0; i < std::size(kAliquotas); ++i)
        if (campo == QLatin1String(kAliquotas[i]))
            return m_aliquotasTravadas[i];
    return false;
}

template <class Codigo>
void DeParaForm::travaAliquotas(const QString &sqlTributacao, const Codigo &codigo,
                                std::initializer_list<const char *> aliquotas)
{
    bool livre = false;
    if (ehCTe(tipoDocumento())) {
        livre = tributada(leSituacao(sqlTributacao, codigo()));
        if (!livre)
            for (const char *a : aliquotas)
                campoRegra(RxMemoryData, a).setValue(0.0);
    }
    for (const char *a : aliquotas)
        travaAliquota(a, !livre);
}

void DeParaForm::RxMemoryDataIcmsParaChange()
{
    // the code is read only where a CT-e asks for its situation
    travaAliquotas(textoSql<deparasql::TributacaoIcms>(),
                   [this] { return campoRegra<"IcmsPara">(RxMemoryData).value().toString(); },
                   {"AliquotaIcms"});
    pedeEdicaoAliquotas();
}

void DeParaForm::RxMemoryDataIpiParaChange()
{
    if (!Confere)
        return;
    const QString codigo = campoRegra<"IpiPara">(RxMemoryData).asString();
    // the code its validation has just read is known within a run, not read again
    if (!codigo.isEmpty() && !haSituacao(textoSql<deparasql::TributacaoIpi>(), codigo))
        recusaCodigo(QStringLiteral("IPI inválido."), QStringLiteral("IPI"));
    travaAliquotas(textoSql<deparasql::TributacaoIpi>(), [&codigo] { return codigo; },
                   {"AliquotaIPI"});
    pedeEdicaoAliquotas();
}

void DeParaForm::RxMemoryDataCofinsParaChange()
{
    travaAliquotas(textoSql<deparasql::TributacaoPisCofins>(),
                   [this] { return campoRegra<"CofinsPara">(RxMemoryData).value().toString(); },
                   {"AliquotaPis", "AliquotaCofins"});
    // the learned mapping gave default rates: the user may change them
    if (permiteAlterarAliqPISCOFINS) {
        travaAliquota("AliquotaPis", false);
        travaAliquota("AliquotaCofins", false);
    }
    pedeEdicaoAliquotas();
}

void DeParaForm::pedeEdicaoAliquotas()
{
    if (m_vistaAdiada > 0)
        m_aliquotasPendentes = true;
    else
        aplicaEdicaoAliquotas();
}

void DeParaForm::aplicaEdicaoAliquotas()
{
    for (const char *nome : kAliquotas) {
        const QString campoAliquota = QString::fromLatin1(nome);
        if (ui::GridColumn *c = cxGrid1DBBandedTableView1->columnByField(campoAliquota))
            c->setReadOnly(colunaSomenteLeitura(campoAliquota) || aliquotaTravada(campoAliquota));
    }
}

bool DeParaForm::colunaSomenteLeitura(const QString &nome) const
{
    return m_somenteLeituraProprio.value(nome);
}

// ---- Remittance note ----

void DeParaForm::RxMemoryDataNotaRemessaValidate(const QVariant &nota)
{
    db::Field &sequencial = campoRegra<"SequencialNotaSaida">(RxMemoryData);
    const QString numero = nota.toString().trimmed();
    if (numero.isEmpty()) {
        sequencial.clear();
        return;
    }
    const std::optional<double> material =
        codigoMaterial(campoRegra<"ProdutoPara">(RxMemoryData).asString());
    bool ok = false;
    const qlonglong numeroNota = numero.toLongLong(&ok);
    const std::optional<QVariantMap> remessa =
        material && ok ? leRegra(textoSql<deparasql::NotaRemessaNumero>(),
                                 {{QStringLiteral("codigo_fornecedor"), codigo_fornecedor},
                                  {QStringLiteral("codigo_material"), *material},
                                  {QStringLiteral("nota_saida"), numeroNota}})
                       : std::nullopt;
    if (remessa) {
        sequencial.setValue(remessa->value(QStringLiteral("sequencial_nota_saida")));
        return;
    }
    sequencial.clear();
    recusaCodigo(QStringLiteral("Nota Remessa inválido ou não localizada."),
                 QStringLiteral("Nota Remessa"));
}

// ---- Reduction cell ----

void DeParaForm::cxGrid1DBBandedTableView1ReducaoIcmsPropertiesValidate(QVariant &DisplayValue,
                                                                        QString &, bool &)
{
    if (DisplayValue.toString().trimmed().isEmpty())
        return;
    db::Query *d = RxMemoryData;
    const QString icms = campoRegra<"IcmsPara">(d).asString().trimmed();
    QString texto;
    if (politicaGrade().reducaoExigeIcms && icms.isEmpty())
        texto = QStringLiteral("Para informar uma % Redução é necessário informar o ICMS. Por "
                               "Favor, Verifique!");
    else if (icms != QLatin1String("020") && icms != QLatin1String("070"))
        texto = QStringLiteral("Não é possível informar o % Redução para o ICMS Informado. Por "
                               "Favor, Verifique!");
    if (texto.isEmpty())
        return;
    if (sink().modo() == ModoRecusa::Levanta)
        sink().levanta(texto);
    ui::dialogs().message(ui::MessageKind::Error, texto, ui::Buttons::Ok);
    if (d->state() == db::DataSetState::Browse)
        d->edit();
    campoRegra<"ReducaoIcms">(d).clear();
    // the ICMS situation is what to mend: its cell takes the focus once the edit is over
    ui::GridBandedTableView *v = cxGrid1DBBandedTableView1;
    const int coluna = int(v->columns().indexOf(v->columnByField(QStringLiteral("IcmsPara"))));
    QTimer::singleShot(0, v->tableView(), [t = QPointer<QTableView>(v->tableView()), coluna] {
        if (t && t->currentIndex().isValid())
            t->setCurrentIndex(t->model()->index(t->currentIndex().row(), coluna));
    });
    throw db::Abort();
}

// ---- Dataset events ----

void DeParaForm::RxMemoryDataNewRecord()
{
    db::Query *d = RxMemoryData;
    campoRegra<"AliquotaIPI">(d).setAsFloat(0.0);
    campoRegra<"AliquotaPis">(d).setAsFloat(0.0);
    campoRegra<"AliquotaCofins">(d).setAsFloat(0.0);
    campoRegra<"AliquotaIcms">(d).setAsFloat(0.0);
    campoRegra<"AliquotaIcmsST">(d).setAsFloat(0.0);
}

void DeParaForm::RxMemoryDataAfterOpen()
{
    for (const char *nome : kAliquotas)
        campoRegra(RxMemoryData, nome).setDisplayFormat(QStringLiteral(",00.00"));
}

void DeParaForm::RxMemoryDataAfterScroll()
{
    // a routine walking the rows is no user moving to a row: the panel follows the user's row
    if (RxMemoryData->controlsDisabled() || RxMemoryData->isEmpty())
        return;
    mostraDistribuicao();
}

// ---- Orders ----

QString DeParaForm::BuscaNumeroOrdem(const QString &ordem)
{
    const std::optional<QVariantMap> linha = leOrdemDaReferencia(ordem);
    if (!linha)
        return {};
    const QVariant valor = linha->value(QStringLiteral("numero_ordem"));
    return valor.isNull() ? QString() : valor.toString();
}

} // namespace xmlimport
