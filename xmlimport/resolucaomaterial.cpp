#include "resolucaomaterial.h"
#include "deparasql.h"
#include "distribuicaoimportacao.h"
#include "leiturasmotor.h"
#include "resolucaomaterialsql.h"

#include <invoice/items/camposnome.h>
#include <shell/Rotinas.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/groupbox.h>
#include <platform/ui/memo.h>
#include <platform/uidata/gridbandedtableview.h>
#include <platform/uidata/gridcolumn.h>
#include <platform/uidata/grideditproperties.h>

#include <QScopeGuard>
#include <QScopedValueRollback>

#include <utility>
#include <vector>

namespace xmlimport {

namespace {

const QString kMaterial = QStringLiteral("codigo_material");
const QString kUnidade = QStringLiteral("unidade");
const QString kNaoExiste = QStringLiteral("Material não existe ou está bloqueado!");

/// The rows' fields at every write of an engine run: each name looked up once per field set.
template <items::NomeFixo nome> db::Field &campo(db::Query *q)
{
    return items::campoFixo<nome>(*q);
}

/// The text in capitals, as QString::toUpper gives it: a unit's letters are ASCII as a rule,
/// capitalised without the case tables (two per row).
QString maiusculas(const QString &texto)
{
    bool minuscula = false;
    for (const QChar c : texto) {
        if (c.unicode() >= 0x80)
            return texto.toUpper();
        minuscula = minuscula || (c >= u'a' && c <= u'z');
    }
    if (!minuscula)
        return texto;
    QString maiuscula = texto;
    for (QChar &c : maiuscula)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return maiuscula;
}

/// a.toUpper() == b.toUpper(), with no text made when both are ASCII.
bool mesmaMaiuscula(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return a.toUpper() == b.toUpper();
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= 0x80 || y >= 0x80)
            return a.toUpper() == b.toUpper();
        const auto sobe = [](char16_t c) {
            return c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
        };
        if (sobe(x) != sobe(y))
            return false;
    }
    return true;
}

/// The row in edit unless it already is in edit or insert.
void emEdicao(db::Query *q)
{
    if (q->state() == db::DataSetState::Browse)
        q->edit();
}

void postaSeEditando(db::Query *q)
{
    if (q->state() == db::DataSetState::Edit || q->state() == db::DataSetState::Insert)
        q->post();
}

} // namespace

void DeParaForm::distribuicaoDe(bool direta, const QString &codigo)
{
    DeParaForm &form = *this;
    // Only a found material is direct: its code is a number.
    if (direta) {
        QString filtro = distribuicao::filtroDoMaterial(codigo);
        if (form.m_vistaAdiada > 0) {
            form.m_filtroDistribuicao = std::move(filtro);
        } else {
            form.RxMDistribuicaoCusto->setFilter(filtro);
            form.RxMDistribuicaoCusto->setFiltered(true);
        }
    }
    if (form.m_vistaAdiada > 0)
        form.m_distribuicaoVisivel = direta;
    else
        form.GBDistribuicao->setVisible(direta);
}

DeParaForm::VistaAoFim::~VistaAoFim()
{
    if (--m_form.m_vistaAdiada > 0)
        return;
    DeParaForm &f = m_form;
    try {
        if (const std::optional<QString> filtro = std::exchange(f.m_filtroDistribuicao, {})) {
            f.RxMDistribuicaoCusto->setFilter(*filtro);
            f.RxMDistribuicaoCusto->setFiltered(true);
        }
        if (const std::optional<bool> visivel = std::exchange(f.m_distribuicaoVisivel, {}))
            f.GBDistribuicao->setVisible(*visivel);
        if (std::exchange(f.m_aliquotasPendentes, false))
            f.aplicaEdicaoAliquotas();
    } catch (...) {
        // the controls only follow the rows: a run that failed reports its own error
    }
}

PoliticaMaterial politicaDaLinha(Geracao geracao)
{
    PoliticaMaterial p;
    p.ausente = geracao == Geracao::Unified ? PoliticaMaterial::Ausente::Levanta
                                            : PoliticaMaterial::Ausente::Avisa;
    return p;
}

PoliticaMaterial politicaDasLinhas(Geracao geracao)
{
    PoliticaMaterial p;
    p.ausente = PoliticaMaterial::Ausente::Avisa;
    p.unidadeEmMaiusculas = geracao != Geracao::Unified;
    return p;
}

double quantidadeConvertida(double fator, double quantidade)
{
    return ArredondaDecimais(3, fator * quantidade);
}

std::optional<double> codigoMaterial(const QString &texto)
{
    // the usual code, digits only, read without the number parser (the engine asks per row)
    if (!texto.isEmpty() && texto.size() <= 15) {
        qint64 digitos = 0;
        bool soDigitos = true;
        for (const QChar c : texto) {
            if (c < u'0' || c > u'9') {
                soDigitos = false;
                break;
            }
            digitos = digitos * 10 + (c.unicode() - u'0');
        }
        if (soDigitos)
            return double(digitos);
    }
    bool ok = false;
    const double codigo = texto.trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return codigo;
}

std::optional<double> DeParaForm::numeroMaterial(const QString &codigo)
{
    // the row's handlers ask with the field's text: the one kept, known by its data
    if (!mesmosDados(codigo, m_codigoLido.texto)) {
        m_codigoLido.texto = codigo;
        m_codigoLido.numero = codigoMaterial(codigo);
    }
    return m_codigoLido.numero;
}

// ---- reads ----

ConsultasMaterial::ConsultasMaterial(QObject *parent, LeiturasMotor &leituras)
    : QObject(parent), m_leituras(leituras)
{
    auto consulta = [this](const char *nome) {
        auto *q = new db::Query(this);
        q->setObjectName(QString::fromLatin1(nome));
        return q;
    };
    m_material = consulta("Q_MaterialCompleta");
    m_fator = consulta("Q_FatorConversao");
    m_aplicacao = consulta("Q_AplicacaoDireta");
    m_destino = consulta("Q_DestinoMaterial");
    m_conversao = consulta("Q_ConversaoUnidade");
    m_solicitacao = consulta("Q_SolicitacaoDireta");
    m_fatorCompra = consulta("Q_FatorCompra");
}

void ConsultasMaterial::prepara(db::Query *consulta, const QString &sql)
{
    if (!mesmoTexto(consulta->sql().text(), sql)) {
        consulta->close();
        consulta->sql().setText(sql);
    }
}

std::optional<QVariantMap> ConsultasMaterial::le(db::Query *consulta, const QString &sql,
                                                 const db::Binds &valores)
{
    prepara(consulta, sql);
    return m_leituras.primeiraLinha(*consulta, valores);
}

void ConsultasMaterial::antecipa(const QList<std::pair<double, QString>> &materiais,
                                 const QVariant &empresa, bool semOrdens)
{
    if (!m_leituras.emExecucao() || materiais.isEmpty())
        return;
    // The binds as the completion's reads make them, so that the rows find them.
    QList<db::Binds> codigos, comUnidade;
    QStringList unidades; // the document's, as comUnidade holds them
    for (const auto &[codigo, unidade] : materiais) {
        codigos.append({{kMaterial, codigo}});
        unidades.append(unidade.toUpper());
        comUnidade.append({{kMaterial, codigo}, {kUnidade, unidades.constLast()}});
    }
    prepara(m_aplicacao, textoSql<resolucaomaterialsql::AplicacaoDireta>());
    m_leituras.antecipa(*m_aplicacao, codigos);
    prepara(m_material, textoSql<resolucaomaterialsql::Material>());
    m_leituras.antecipa(*m_material, comUnidade);
    const int tipoEmpresa = empresa.typeId();
    if (semOrdens && !empresa.isNull() &&
        (tipoEmpresa == QMetaType::Double || tipoEmpresa == QMetaType::Int ||
         tipoEmpresa == QMetaType::LongLong)) {
        QList<db::Binds> destinos;
        for (const auto &material : materiais)
            destinos.append(
                {{kMaterial, material.first}, {QStringLiteral("codigo_empresa"), empresa}});
        prepara(m_destino, textoSql<resolucaomaterialsql::DestinoSemOrdens>());
        m_leituras.antecipa(*m_destino, destinos);
    }
    // The purchase unit is the one the material read gives: the document's own when the
    // material converts from it, so the factor and conversion by that unit go with them; the
    // reads gathered so far are sent, those by another purchase unit are left gathered.
    prepara(m_fator, textoSql<resolucaomaterialsql::FatorConversao>());
    m_leituras.antecipa(*m_fator, comUnidade);
    prepara(m_conversao, textoSql<resolucaomaterialsql::ConversaoUnidade>());
    m_leituras.antecipa(*m_conversao, comUnidade);
    m_leituras.envia();
    QList<db::Binds> fatores, conversoes;
    for (qsizetype i = 0; i < comUnidade.size(); ++i) {
        const db::Binds &valores = comUnidade.at(i);
        const std::optional<QVariantMap> linha = m_leituras.primeiraLinha(*m_material, valores);
        if (!linha)
            continue;
        const QString unidade = linha->value(QStringLiteral("codigo_unidade_medida")).toString();
        if (unidade.isEmpty())
            continue;
        // by the document's unit (the usual case) both were read with the material: no binds
        // made again for them
        const QString &doDocumento = unidades.at(i);
        const QString maiuscula = unidade.toUpper();
        const double material = materiais.at(i).first;
        if (maiuscula != doDocumento)
            fatores.append({{kMaterial, material}, {kUnidade, maiuscula}});
        if (unidade != doDocumento)
            conversoes.append({{kMaterial, material}, {kUnidade, unidade}});
    }
    m_leituras.antecipa(*m_fator, fatores);
    prepara(m_conversao, textoSql<resolucaomaterialsql::ConversaoUnidade>());
    m_leituras.antecipa(*m_conversao, conversoes);
}

template <class T, class Toma>
const T &ConsultasMaterial::lePorUnidade(Respostas<T> &respostas, db::Query *consulta,
                                         const QString &sql, double codigo, const QString *unidade,
                                         Toma toma)
{
    const quint64 execucao = m_leituras.execucao();
    Chave chave;
    if (execucao != 0) {
        if (respostas.execucao != execucao)
            respostas.limpa(execucao);
        chave = Chave{codigo, unidade ? *unidade : QString()};
        const auto it = respostas.linhas.constFind(chave);
        if (it != respostas.linhas.cend()) {
            respostas.lembra(chave, *it);
            return respostas.recentes[respostas.lugar(codigo)].resposta;
        }
    }
    db::Binds valores{{kMaterial, codigo}};
    if (unidade)
        valores.insert(kUnidade, *unidade);
    T resposta = toma(le(consulta, sql, valores));
    if (execucao == 0)
        return respostas.foraDaExecucao = std::move(resposta);
    respostas.linhas.insert(chave, resposta);
    respostas.lembra(chave, resposta);
    return respostas.recentes[respostas.lugar(codigo)].resposta;
}

const std::optional<ConsultasMaterial::Material> &
ConsultasMaterial::material(double codigo, const QString &unidade)
{
    // the rows in turn find theirs in its place: no frame of a read's (so the three below)
    if (const auto *kept = m_materiais.daExecucao(m_leituras.execucao(), codigo, &unidade))
        return *kept;
    return lePorUnidade(
        m_materiais, m_material, textoSql<resolucaomaterialsql::Material>(), codigo, &unidade,
        [](const std::optional<QVariantMap> &linha) {
            static const QString nome = QStringLiteral("nome");
            static const QString principal = QStringLiteral("unidade_medida_principal");
            static const QString compra = QStringLiteral("codigo_unidade_medida");
            std::optional<Material> m;
            if (linha)
                m = Material{linha->value(nome), linha->value(principal), linha->value(compra)};
            return m;
        });
}

std::optional<double> ConsultasMaterial::fator(double codigo, const QString &unidade)
{
    if (const auto *kept = m_fatores.daExecucao(m_leituras.execucao(), codigo, &unidade))
        return *kept;
    return lePorUnidade(m_fatores, m_fator, textoSql<resolucaomaterialsql::FatorConversao>(),
                        codigo, &unidade, [](const std::optional<QVariantMap> &linha) {
                            std::optional<double> f;
                            if (linha)
                                f = linha->value(QStringLiteral("fator_conversao")).toDouble();
                            return f;
                        });
}

int ConsultasMaterial::aplicacaoDireta(double codigo)
{
    if (const int *kept = m_aplicacoes.daExecucao(m_leituras.execucao(), codigo, nullptr))
        return *kept;
    return lePorUnidade(
        m_aplicacoes, m_aplicacao, textoSql<resolucaomaterialsql::AplicacaoDireta>(), codigo,
        nullptr, [](const std::optional<QVariantMap> &linha) {
            return linha ? linha->value(QStringLiteral("aplicacao_direta")).toInt() : 0;
        });
}

ConsultasMaterial::Destino ConsultasMaterial::destino(double codigo, const QVariant &empresa,
                                                      const QStringList &ordens, bool ordensDiretas)
{
    const quint64 execucao = m_leituras.execucao();
    // the answers kept are those of the orders, flag and company they were read by
    if (m_destinos.execucao == execucao &&
        (m_destinoDireto != ordensDiretas || m_ordensDoDestino != ordens ||
         !mesmoValor(m_empresaDoDestino, empresa)))
        m_destinos.execucao = 0;
    if (const Destino *kept = m_destinos.daExecucao(execucao, codigo, nullptr))
        return *kept;
    const Chave chave{codigo, QString()};
    if (execucao != 0 && m_destinos.execucao == execucao) {
        const auto it = m_destinos.linhas.constFind(chave);
        if (it != m_destinos.linhas.cend()) {
            m_destinos.lembra(chave, *it);
            return *it;
        }
    }
    db::Binds valores{{kMaterial, codigo}};
    QString sql;
    if (ordens.isEmpty()) {
        sql = textoSql<resolucaomaterialsql::DestinoSemOrdens>();
    } else {
        sql = deparasql::comOrdens(ordensDiretas ? resolucaomaterialsql::DestinoOrdensDiretas
                                                 : resolucaomaterialsql::DestinoOrdens,
                                   ordens, valores);
    }
    if (ordens.isEmpty() || ordensDiretas)
        valores.insert(QStringLiteral("codigo_empresa"), empresa);
    Destino destino;
    if (const std::optional<QVariantMap> linha = le(m_destino, sql, valores)) {
        destino.almoxarifado = linha->value(QStringLiteral("codigo_almoxarifado")).toDouble();
        destino.aplicacaoDireta = linha->value(QStringLiteral("aplicacao_direta")).toInt();
    }
    if (execucao != 0) {
        if (m_destinos.execucao != execucao) {
            m_destinos.limpa(execucao);
            m_ordensDoDestino = ordens;
            m_destinoDireto = ordensDiretas;
            m_empresaDoDestino = empresa;
        }
        m_destinos.linhas.insert(chave, destino);
        m_destinos.lembra(chave, destino);
    }
    return destino;
}

bool ConsultasMaterial::temConversao(double codigo, const QString &unidade)
{
    if (const bool *kept = m_conversoes.daExecucao(m_leituras.execucao(), codigo, &unidade))
        return *kept;
    return lePorUnidade(m_conversoes, m_conversao,
                        textoSql<resolucaomaterialsql::ConversaoUnidade>(), codigo, &unidade,
                        [](const std::optional<QVariantMap> &linha) { return linha.has_value(); });
}

bool ConsultasMaterial::solicitacaoDireta(double codigo, const QVariant &fornecedor,
                                          const QStringList &ordens)
{
    if (ordens.isEmpty())
        return false;
    db::Binds valores{{kMaterial, codigo}, {QStringLiteral("codigo_fornecedor"), fornecedor}};
    const QString sql =
        deparasql::comOrdens(resolucaomaterialsql::SolicitacaoDireta, ordens, valores);
    return le(m_solicitacao, sql, valores).has_value();
}

double ConsultasMaterial::fatorCompra(double codigo, const QString &unidade)
{
    const std::optional<QVariantMap> linha =
        le(m_fatorCompra, textoSql<resolucaomaterialsql::FatorCompra>(),
           {{kMaterial, codigo}, {kUnidade, unidade}});
    return linha ? linha->value(QStringLiteral("fator")).toDouble() : 0;
}

// ---- the form's routines ----

ConsultasMaterial &DeParaForm::consultasMaterial()
{
    if (!m_consultasMaterial)
        m_consultasMaterial = new ConsultasMaterial(this, leiturasMotor);
    return *m_consultasMaterial;
}

QStringList DeParaForm::ordensListadas() const
{
    if (m_ordensDaVolta)
        return *m_ordensDaVolta;
    QStringList ordens;
    for (const QString &linha : Memo_OrdemCompra->lines())
        if (!linha.trimmed().isEmpty())
            ordens << linha.trimmed();
    return ordens;
}

void DeParaForm::ligaEventosMaterial()
{
    db::Query *d = RxMemoryData;
    campo<"ProdutoPara">(d).onValidate = [this](db::Field &, const QVariant &v) {
        RxMemoryDataProdutoParaValidate(v);
    };
    campo<"ProdutoPara">(d).onChange = [this](db::Field &) { RxMemoryDataProdutoParaChange(); };
    campo<"FatorConversao">(d).onChange = [this](db::Field &) {
        RxMemoryDataFatorConversaoChange();
    };
    campo<"UnidadeMaterial">(d).onValidate = [this](db::Field &, const QVariant &v) {
        RxMemoryDataUnidadeMaterialValidate(v);
    };
}

void DeParaForm::ligaValidacaoMaterial()
{
    // The button editor serves every lookup column: only the material's cell is validated.
    const ui::GridColumn *material =
        cxGrid1DBBandedTableView1->columnByField(QStringLiteral("ProdutoPara"));
    botaoPesquisa->onValidate = [this, material](ui::GridColumn *coluna, int, QVariant &valor,
                                                 QString &erro, bool &recusa) {
        if (coluna == material)
            cxGrid1DBBandedTableView1ProdutoParaPropertiesValidate(valor, erro, recusa);
    };
}

void DeParaForm::cxGrid1DBBandedTableView1ProdutoParaPropertiesValidate(QVariant &DisplayValue,
                                                                        QString &, bool &)
{
    const QString codigo = DisplayValue.toString();
    if (codigo.isEmpty())
        return;
    // Unified: every row completed before the typed code reaches the field, whose own events
    // then complete its row.
    if (m_geracao == Geracao::Unified)
        return AtualizaDadosMateriais();
    db::Query *d = RxMemoryData;
    // The completion of every row reads the rows: the typed code is the row's first.
    emEdicao(d);
    campo<"ProdutoPara">(d).setAsString(codigo);
    atualizaMateriais();
    DisplayValue = campo<"ProdutoPara">(d).asString();
}

void DeParaForm::RxMemoryDataProdutoParaValidate(const QVariant &codigo)
{
    QString convertido;
    const QString &texto = textoDoValor(codigo, convertido);
    if (texto.isEmpty())
        return;
    emEdicao(RxMemoryData);
    const std::optional<double> numero = numeroMaterial(texto);
    const int direta = numero ? consultasMaterial().aplicacaoDireta(*numero) : 0;
    campo<"AplicacaoDireta">(RxMemoryData).setValue(direta);
    // The code being written, not yet the field's.
    distribuicaoDe(direta == 1, texto);
}

void DeParaForm::RxMemoryDataProdutoParaChange()
{
    rxmDataProdutoChange();
}

void DeParaForm::rxmDataProdutoChange()
{
    completaLinha(politicaDaLinha(m_geracao));
}

bool DeParaForm::completaLinha(const PoliticaMaterial &politica)
{
    db::Query *d = RxMemoryData;
    const QString codigo = campo<"ProdutoPara">(d).asString();
    if (codigo.isEmpty())
        return true;
    ConsultasMaterial &consultas = consultasMaterial();
    // The active material and the purchase unit for the document's.
    const QString unidadeMedida = campo<"UnidadeMedida">(d).asString();
    const QString unidadeDocumento =
        politica.unidadeEmMaiusculas ? maiusculas(unidadeMedida) : unidadeMedida;
    const std::optional<double> numero = numeroMaterial(codigo);
    // where it is kept: the handlers of the three writes below read no material
    static const std::optional<ConsultasMaterial::Material> nenhum;
    const std::optional<ConsultasMaterial::Material> &material =
        numero ? consultas.material(*numero, unidadeDocumento) : nenhum;
    // Not found: the row loses it.
    if (!material) {
        emEdicao(d);
        campo<"ProdutoPara">(d).clear();
        campo<"DescricaoProdutoPara">(d).clear();
        if (politica.ausente == PoliticaMaterial::Ausente::Levanta)
            sink().levanta(kNaoExiste);
        sink().avisa(kNaoExiste, ui::MessageKind::Information, QStringLiteral("Material"));
        return false;
    }
    // One edit, every value written in the order of the steps, one post: the factor's writes
    // and their quantities post nothing in between (no handler reads the row posted halfway).
    emEdicao(d);
    {
        const QScopedValueRollback umaPostagem(m_completandoLinha, true);
        const QScopedValueRollback doMaterial(m_materialDaLinha, numero);
        m_fatorDaLinha.reset();
        // the memo's orders read once for the row (the direct flag and the warehouse ask)
        const OrdensDaVolta ordens(*this);
        // Name, units and the purchase unit's factor.
        campo<"DescricaoProdutoPara">(d).setValue(material->nome);
        campo<"UnidadeEstoque">(d).setValue(material->unidadePrincipal);
        campo<"UnidadeMaterial">(d).setValue(material->unidadeCompra);
        // The code, the document's unit and the purchase unit are read once: no handler of the
        // writes below writes them (the factor's quantities, the warehouse, the flag).
        const QString &produto = codigo;
        const QString unidadeMaterial = campo<"UnidadeMaterial">(d).asString();
        if (!produto.isEmpty() && !unidadeMaterial.isEmpty())
            AtualizaFatorConversao(produto, unidadeMaterial);
        // Warehouse and direct application, by the listed orders (read once for a walk).
        if (m_ordensDaVolta && m_ordemDiretaDaVolta) {
            ordemCompraDireta = *m_ordemDiretaDaVolta;
        } else {
            verificaOrdemCompraDireta();
            if (m_ordensDaVolta)
                m_ordemDiretaDaVolta = ordemCompraDireta;
        }
        const ConsultasMaterial::Destino destino = consultas.destino(
            *numero, empresaImportacao(), ordensListadas(), ordemCompraDireta == 1);
        campo<"CodigoAlmoxarifado">(d).setAsFloat(destino.almoxarifado);
        campo<"AplicacaoDireta">(d).setValue(destino.aplicacaoDireta);
        // The document unit's factor wins when the material has one (the same unit as the
        // purchase unit's, as a rule: its factor already read and written).
        if (produto.isEmpty() || unidadeMaterial.isEmpty() ||
            !mesmaMaiuscula(unidadeMedida, unidadeMaterial))
            AtualizaFatorConversao(produto, unidadeMedida);
    }
    if (!(m_linhaDoMotor && d->state() == db::DataSetState::Insert))
        d->post();
    return true;
}

DeParaForm::OrdensDaVolta::OrdensDaVolta(DeParaForm &form)
    : m_form(form), m_lidas(!form.m_ordensDaVolta)
{
    if (m_lidas)
        m_form.m_ordensDaVolta = m_form.ordensListadas();
}

DeParaForm::OrdensDaVolta::~OrdensDaVolta()
{
    if (!m_lidas)
        return;
    m_form.m_ordensDaVolta.reset();
    m_form.m_ordemDiretaDaVolta.reset();
}

void DeParaForm::completaLinhas(const std::function<void(const QString &material)> &direta)
{
    db::Query *d = RxMemoryData;
    if (d->isEmpty())
        return;
    const PoliticaMaterial politica = politicaDasLinhas(m_geracao);
    postaSeEditando(d);
    const db::Bookmark atual = d->bookmark();
    // Rows move when they lose their material (the sort): visit them by identity.
    std::vector<db::Bookmark> linhas;
    linhas.reserve(size_t(d->rowCount()));
    for (int linha = 0; linha < d->rowCount(); ++linha)
        linhas.push_back(d->bookmarkAt(linha));
    {
        // the grid follows once, at the row it was on; the memo is read once for the walk
        const db::ControlsDisabled semControles(*d);
        const OrdensDaVolta ordens(*this);
        for (const db::Bookmark &linha : linhas) {
            if (!d->bookmarkValid(linha))
                continue;
            d->gotoBookmark(linha);
            const QString material = campo<"ProdutoPara">(d).asString();
            if (material.isEmpty())
                continue;
            if (completaLinha(politica) && campo<"AplicacaoDireta">(d).asInteger() == 1)
                direta(material);
        }
    }
    if (d->bookmarkValid(atual))
        d->gotoBookmark(atual);
}

void DeParaForm::AtualizaDadosMateriais()
{
    if (RxMemoryData->isEmpty() || campo<"ProdutoPara">(RxMemoryData).asString().isEmpty())
        return;
    completaLinhas(
        [this](const QString &material) { DistribuiCustoMaterialOrdemCompra(material); });
}

void DeParaForm::atualizaMateriais()
{
    completaLinhas([this](const QString &material) {
        if (!RxMemoryOrdemCompra->isEmpty())
            distribuiCustoOrdemCompra(material);
    });
}

void DeParaForm::AtualizaFatorConversao(const QString &CodigoMaterial, const QString &UnidadeDANFE)
{
    const std::optional<double> numero = numeroMaterial(CodigoMaterial);
    if (!numero)
        return;
    const std::optional<double> fator =
        consultasMaterial().fator(*numero, maiusculas(UnidadeDANFE));
    if (!fator)
        return;
    db::Query *d = RxMemoryData;
    // While a row is completed its second factor is mostly the first (the purchase unit is the
    // document's): the factor this completion wrote is not written again, its quantities stand.
    if (m_completandoLinha && m_fatorDaLinha == *fator)
        return;
    emEdicao(d);
    campo<"FatorConversao">(d).setValue(*fator);
    if (m_completandoLinha)
        m_fatorDaLinha = *fator;
    // A row being inserted stays unposted; a row being completed is posted by its completion.
    if (d->state() == db::DataSetState::Edit && !m_completandoLinha)
        d->post();
}

void DeParaForm::antecipaCompletacao(const QList<std::pair<double, QString>> &materiais)
{
    consultasMaterial().antecipa(materiais, empresaImportacao(), ordensListadas().isEmpty());
}

void DeParaForm::RxMemoryDataFatorConversaoChange()
{
    db::Query *d = RxMemoryData;
    db::Field &fator = campo<"FatorConversao">(d);
    if (fator.isNull())
        return;
    emEdicao(d);
    const double quantidade = campo<"ProdutoQtde">(d).asFloat();
    campo<"QuantidadeCompra">(d).setValue(campo<"ProdutoQtde">(d).value());
    campo<"QuantidadeConvertida">(d).setAsFloat(quantidadeConvertida(fator.asFloat(), quantidade));
    // The classic form posts a row in edit only; the unified one an inserted row too; a row
    // being completed is posted by its completion.
    if (m_completandoLinha)
        return;
    if (m_geracao == Geracao::Unified)
        postaSeEditando(d);
    else if (d->state() == db::DataSetState::Edit)
        d->post();
}

void DeParaForm::RxMemoryDataUnidadeMaterialValidate(const QVariant &unidade)
{
    // while its row is completed, the row's material is the one being completed
    const std::optional<double> numero =
        m_completandoLinha ? m_materialDaLinha
                           : numeroMaterial(campo<"ProdutoPara">(RxMemoryData).asString());
    QString convertido;
    if (numero && consultasMaterial().temConversao(*numero, textoDoValor(unidade, convertido)))
        return;
    const QString texto = QStringLiteral("Unidade de Medida não cadastrada para este material!");
    if (m_geracao == Geracao::Unified)
        sink().levanta(texto);
    sink().recusa(texto, ui::MessageKind::Information, QStringLiteral("Atenção"));
}

double DeParaForm::retornaQtd(const QString &unidade, const QString &material, double qtdItem,
                              double qtdConvertida)
{
    if (qtdConvertida != 0)
        return qtdConvertida;
    const std::optional<double> numero = codigoMaterial(material);
    return numero ? consultasMaterial().fatorCompra(*numero, unidade) * qtdItem : 0;
}

void DeParaForm::mostraDistribuicao()
{
    distribuicaoDe(campo<"AplicacaoDireta">(RxMemoryData).asInteger() == 1,
                   campo<"ProdutoPara">(RxMemoryData).asString());
}

void DeParaForm::materialEscolhido(const QString &codigo)
{
    db::Query *d = RxMemoryData;
    emEdicao(d);
    campo<"ProdutoPara">(d).setAsString(codigo);
    const std::optional<double> numero = codigoMaterial(codigo);
    emEdicao(d);
    int direta = numero ? consultasMaterial().aplicacaoDireta(*numero) : 0;
    const bool ordensNoXml = !RxMemoryOrdemCompra->isEmpty();
    if (numero && direta == 0 && ordensNoXml &&
        consultasMaterial().solicitacaoDireta(*numero, codFornec, ordensListadas()))
        direta = 1;
    campo<"AplicacaoDireta">(d).setValue(direta);
    if (direta == 1 && ordensNoXml) {
        if (m_geracao == Geracao::Unified)
            DistribuiCustoMaterialOrdemCompra(codigo);
        else
            distribuiCustoOrdemCompra(codigo);
    }
    mostraDistribuicao();
}

void DeParaForm::unidadeEscolhida(const QString &unidade)
{
    db::Query *d = RxMemoryData;
    emEdicao(d);
    campo<"UnidadeMaterial">(d).setAsString(unidade);
    const QString material = campo<"ProdutoPara">(d).asString();
    if (!material.isEmpty() && !unidade.isEmpty())
        AtualizaFatorConversao(material, unidade);
    postaSeEditando(d);
}

} // namespace xmlimport
