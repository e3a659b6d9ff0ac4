// The title editor's cost distribution: the rows and their totals, the permission to change
// them, the check that they add up to the title, the server's regeneration of an invoice title's
// rows and the distribution from a table. The rules before a row is posted are in
// titulopagardetalhecustoregras.cpp.
#include "titulopagardetalhecusto.h"

#include "U_GerarParcelasContasPagar.h"
#include "U_Titulo_Pagar.h"
#include "U_Titulo_Pagar_Detalhe.h"
#include "U_Titulo_Pagar_Detalhe_Custo.h"
#include "custosql.h"

#include <framework/lookups/C_PesquisaGlobal5.h>
#include <platform/db/column.h>
#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/error.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/db/savescope.h>
#include <platform/db/updatesql.h>
#include <platform/ui/edit.h>
#include <platform/ui/formats.h>
#include <platform/ui/label.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/uidata/dbdateedit.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbtext.h>
#include <shell/U_NORVA.h>
#include <shell/rounding.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>

namespace payables {

void devolveFoco(QWidget *controle)
{
    QPointer<QWidget> w = controle;
    QTimer::singleShot(0, controle, [w] {
        if (w)
            w->setFocus(Qt::OtherFocusReason);
    });
}

} // namespace payables

namespace payables::custo {

int numero(const char *sql, Binds binds)
{
    return primeiro(sql, binds).toInt();
}

bool mesmoCodigo(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toDouble() == b.toDouble();
}

} // namespace payables::custo

using payables::custo::numero;
using payables::custo::primeiro;
namespace csql = payables::custosql;

namespace {

bool editando(const db::Query &q)
{
    return q.state() == db::DataSetState::Edit || q.state() == db::DataSetState::Insert;
}

db::Query &tituloAtual()
{
    return *F_Titulo_Pagar->Q_TituloPagar;
}

bool valorMudou(const db::Query &titulo)
{
    const db::Field &valor = db::column(titulo, "VALOR");
    return !payables::custo::mesmoCodigo(valor.value(), valor.oldValue());
}

/// Runs when its scope ends, whatever way.
class AoSair
{
public:
    explicit AoSair(std::function<void()> f) : m_f(std::move(f)) {}
    ~AoSair() { m_f(); }
    AoSair(const AoSair &) = delete;
    AoSair &operator=(const AoSair &) = delete;

private:
    std::function<void()> m_f;
};

} // namespace

void TF_Titulo_Pagar_Detalhe::declaraDistribuicao()
{
    Q_Custo_Titulo_Pagar = new db::Query(this);
    Q_Custo_Titulo_Pagar->setObjectName(QStringLiteral("Q_Custo_Titulo_Pagar"));
    Q_Custo_Titulo_Pagar->setSql(QString::fromUtf8(csql::Q_Custo_Titulo_Pagar));
    Q_Custo_Titulo_Pagar->setCachedUpdates(true);
    Upd_Custo_Titulo_Pagar = new db::UpdateSql(this);
    Upd_Custo_Titulo_Pagar->setObjectName(QStringLiteral("Upd_Custo_Titulo_Pagar"));
    Upd_Custo_Titulo_Pagar->setInsertSql(QString::fromUtf8(csql::Upd_Custo_Titulo_Pagar.insertSql));
    Upd_Custo_Titulo_Pagar->setModifySql(QString::fromUtf8(csql::Upd_Custo_Titulo_Pagar.modifySql));
    Upd_Custo_Titulo_Pagar->setDeleteSql(QString::fromUtf8(csql::Upd_Custo_Titulo_Pagar.deleteSql));
    Q_Custo_Titulo_Pagar->setUpdateObject(Upd_Custo_Titulo_Pagar);
    DS_Custo_Titulo_Pagar = new db::DataSource(this);
    DS_Custo_Titulo_Pagar->setObjectName(QStringLiteral("DS_Custo_Titulo_Pagar"));
    DS_Custo_Titulo_Pagar->setDataSet(Q_Custo_Titulo_Pagar);
    Q_Total_Custo = new db::Query(this);
    Q_Total_Custo->setObjectName(QStringLiteral("Q_Total_Custo"));
    Q_Total_Custo->setSql(QString::fromUtf8(csql::Q_Total_Custo));
    DS_Total_Custo = new db::DataSource(this);
    DS_Total_Custo->setObjectName(QStringLiteral("DS_Total_Custo"));
    DS_Total_Custo->setDataSet(Q_Total_Custo);
}

void TF_Titulo_Pagar_Detalhe::ligaDistribuicao()
{
    db::Query &q = *Q_Custo_Titulo_Pagar;
    q.afterOpen = [](db::Query &c) {
        db::column(c, "VALOR").setDisplayFormat(QStringLiteral("##,###,##0.00"));
    };
    q.afterInsert = [this](db::Query &c) { Q_Custo_Titulo_PagarAfterInsert(c); };
    q.beforePost = [this](db::Query &c) { Q_Custo_Titulo_PagarBeforePost(c); };
    q.afterPost = [this](db::Query &c) { Q_Custo_Titulo_PagarAfterPost(c); };
    q.beforeDelete = [this](db::Query &c) { Q_Custo_Titulo_PagarBeforeDelete(c); };
    q.afterScroll = [this](db::Query &c) {
        if (c.state() == db::DataSetState::Browse)
            atualizaTotalCusto();
    };
    Q_Total_Custo->afterOpen = [this](db::Query &t) { Q_Total_CustoAfterOpen(t); };
    DBText16->setDataSource(DS_Total_Custo);
    DBText12->setDataSource(DS_Total_Custo);

    SpeedButton4->onClick = [this] { SpeedButton4Click(); };
    SpeedButton5->onClick = [this] { SpeedButton5Click(); };
    Edit2->onExit = [this] { Edit2Exit(); };
    Edit2->onKeyDown = [this](QObject *, int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_F3)
            SpeedButton4Click();
    };
}

bool TF_Titulo_Pagar_Detalhe::somenteVisualizacao() const
{
    return !AtivaOuDesativa || NO_Update;
}

bool TF_Titulo_Pagar_Detalhe::VerificaPermissaoDistribuicao(const QString &acao)
{
    const std::unique_ptr<db::Query> funcionario =
        payables::custo::abre(csql::permissaoFuncionario, {{"USUARIO", UsuarioAtual()}});
    // The employee must be allowed to change distributions.
    if (funcionario->isEmpty() ||
        db::column(*funcionario, "PERMITE_EXCLUIR_DISTRIB_FIN").asInteger() == 0)
        ui::refuse(ui::MessageKind::Information,
                   QStringLiteral("Usuário não possui permissão para ") + acao +
                       QStringLiteral(" a Distribuição Financeira !"));
    // Only with payment approval: an approved or endorsed title asks for the right below.
    if (LeConfiguracao(QStringLiteral("APROVACAO_PAGAMENTO")).toInt() != 1)
        return true;
    const db::Query &titulo = tituloAtual();
    const QString aprovacao = db::column(titulo, "SITUACAO_APROVACAO").asString();
    if (aprovacao != QLatin1String("A") && aprovacao != QLatin1String("V"))
        return true;
    if (db::column(titulo, "ORIGEM").asString() == QLatin1String("P"))
        return true;
    const db::Field &altera = db::column(*funcionario, "ALTERAR_DISTRIBUICAO");
    if (!altera.isNull() && altera.asInteger() == 0)
        ui::refuse(
            ui::MessageKind::Information,
            QStringLiteral("Usuário não possui permissão para ") + acao +
                QStringLiteral(" a Distribuição Financeira de Títulos Aprovados ou Vistados !"));
    return true;
}

void TF_Titulo_Pagar_Detalhe::atualizaTotalCusto()
{
    if (!F_Titulo_Pagar || !tituloAtual().isActive())
        return;
    Q_Total_Custo->close();
    Q_Total_Custo->paramByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).setValue(chaveTitulo());
    Q_Total_Custo->open();
}

void TF_Titulo_Pagar_Detalhe::Q_Total_CustoAfterOpen(db::Query &DataSet)
{
    const QString mascara = db::column(tituloAtual(), "MASCARA").asString();
    db::column(DataSet, "VALOR_DISTRIBUIDO").setDisplayFormat(mascara);
    db::column(DataSet, "A_DISTRIBUIR").setDisplayFormat(mascara);
    // Without stored rows the whole title is still to distribute.
    db::DataSource *fonte = DataSet.isEmpty() ? F_Titulo_Pagar->DS_TituloPagar : DS_Total_Custo;
    const QString coluna =
        DataSet.isEmpty() ? QStringLiteral("VALOR") : QStringLiteral("A_DISTRIBUIR");
    std::vector<ui::DBText *> rotulos{DBText12};
    if (F_Titulo_Pagar_Detalhe_Custo)
        rotulos.push_back(F_Titulo_Pagar_Detalhe_Custo->DBText12);
    for (ui::DBText *t : rotulos) {
        t->setDataSource(fonte);
        t->setDataField(coluna);
    }
}

void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarAfterInsert(db::Query &DataSet)
{
    db::column(DataSet, "ID_CUSTO_TITULO_PAGAR")
        .setValue(ProximoSequencial(QStringLiteral("NORVA_FIN.SQ_CUSTO_TITULO_PAGAR")));
    db::column(DataSet, "SEQUENCIAL_TITULO_PAGAR").setValue(chaveTitulo());
    atualizaTotalCusto();
    db::column(DataSet, "VALOR")
        .setValue(Q_Total_Custo->isEmpty() ? db::column(tituloAtual(), "VALOR").value()
                                           : db::column(*Q_Total_Custo, "A_DISTRIBUIR").value());
}

void TF_Titulo_Pagar_Detalhe::Q_Custo_Titulo_PagarAfterPost(db::Query &)
{
    // The rebuild reads the stored rows: it runs after the apply, in the save's unit.
    m_custoPendente = true;
}

void TF_Titulo_Pagar_Detalhe::aposAplicarCusto()
{
    if (!m_custoPendente)
        return;
    m_custoPendente = false;
    GeraCustoTituloPagar();
}

void TF_Titulo_Pagar_Detalhe::aposGravarCusto()
{
    m_custoPendente = false;
    if (!m_reabreCusto)
        return;
    m_reabreCusto = false;
    reabre(Q_Custo_Titulo_Pagar);
}

void TF_Titulo_Pagar_Detalhe::Verifica_Rateio()
{
    // Only while the editor edits, for a title with a value.
    if (!AtivaOuDesativa)
        return;
    db::Query &titulo = tituloAtual();
    const double valor = db::column(titulo, "VALOR").asFloat();
    if (valor == 0)
        return;
    // Only for a species that requires the distribution.
    if (BuscaValor(QStringLiteral("NORVA_FIN.ESPECIE_TITULO"),
                   QStringLiteral("obrigatorio_rateio_custo_pagar"),
                   QStringLiteral("Codigo_especie"), db::column(titulo, "CODIGO_ESPECIE").value())
            .toInt() != 1)
        return;
    // The distribution must add up to the title's value.
    const double total =
        primeiro(csql::totalRateio, {{"SEQUENCIAL_TITULO_PAGAR", chaveTitulo()}}).toDouble();
    // Compared to the cent, as the two texts with two decimals compare.
    if (shell::round2(total) == shell::round2(valor))
        return;
    if (F_GerarParcelasContasPagar)
        F_GerarParcelasContasPagar->v_new_sequencial = 0;
    if (!editando(titulo))
        titulo.edit();
    const QString formato = QStringLiteral("##,###,###,##0.00");
    ui::refuse(ui::MessageKind::Error,
               QStringLiteral("O total do rateio custo ( ") + ui::formatFloat(formato, total) +
                   QStringLiteral(" ) não confere com o \r\nvalor do título ( ") +
                   ui::formatFloat(formato, valor) + QStringLiteral(" ) !"));
}

void TF_Titulo_Pagar_Detalhe::GeraCustoTituloPagar()
{
    if (geraCusto) {
        geraCusto();
        return;
    }
    // A save of the title inside the rebuild comes back here through its commit hook.
    if (m_gerandoCusto || !F_Titulo_Pagar)
        return;
    m_gerandoCusto = true;
    const AoSair fim([this] { m_gerandoCusto = false; });
    // The focus leaves the edit so its typing is posted.
    if (QApplication::focusWidget() == DBEdit7)
        dbMultaPerc->setFocus();
    db::Query &titulo = tituloAtual();
    if (!titulo.isActive() || titulo.isEmpty())
        return;
    // A title not stored yet has no rows to rebuild (the server refuses its key): the after-post
    // of its save rebuilds them.
    if (titulo.state() == db::DataSetState::Insert)
        return;
    const QVariant nota = db::column(titulo, "SEQUENCIAL_NOTA_ENTRADA").value();
    if (nota.isNull())
        return;
    const bool semLinhas = !Q_Custo_Titulo_Pagar->isActive() || Q_Custo_Titulo_Pagar->isEmpty();
    if (!semLinhas && !valorMudou(titulo))
        return;
    const QVariant inicio = LeConfiguracao(QStringLiteral("Data_Sistema_Custo_NE"));
    const QVariant emissao = db::column(titulo, "DATA_EMISSAO").value();
    if (inicio.isNull() || emissao.isNull() || inicio.toDateTime() > emissao.toDateTime())
        return;
    db::Database &db = titulo.database();
    // Outside a save, a title only shown keeps its rows as they are.
    if (db.saveScopeDepth() == 0 && somenteVisualizacao())
        return;
    const QVariant chave = chaveTitulo();
    {
        // One unit: the title's value, its save and the rebuild, or none of them.
        db::SaveScope unidade(db);
        if (titulo.state() == db::DataSetState::Edit) {
            db.exec(QString::fromUtf8(csql::gravaValorTitulo),
                    {{QStringLiteral("VALOR"), db::column(titulo, "VALOR").value()},
                     {QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), chave}});
            Gravar(&titulo);
        }
        const QDateTime vencimento = DBDateEdit3->date();
        db.runBlock(QString::fromUtf8(csql::GeraCustoTituloPagar),
                    db::Binds{{QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), nota},
                              {QStringLiteral("SEQUENCIAL_TITULO_PAGAR"), chave},
                              {QStringLiteral("DATA_VENCIMENTO"),
                               vencimento.isValid() ? QVariant(vencimento) : QVariant()}});
        if (!unidade.isOutermost()) {
            // A save that rolls back takes the rebuilt rows with it: show the stored ones again.
            QPointer<TF_Titulo_Pagar_Detalhe> self = this;
            unidade.whenUnitEnds({}, [self, chave] {
                if (!self)
                    return;
                db::Query &c = *self->Q_Custo_Titulo_Pagar;
                if (c.updatesPending() || editando(c))
                    return;
                c.close();
                c.paramByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).setValue(chave);
                c.open();
            });
        }
        unidade.commit();
    }
    // A row being saved is shown again once its save is over.
    db::Query &custo = *Q_Custo_Titulo_Pagar;
    if (editando(custo) || custo.updatesPending()) {
        m_reabreCusto = true;
        return;
    }
    custo.close();
    custo.paramByName(QStringLiteral("SEQUENCIAL_TITULO_PAGAR")).setValue(chave);
    custo.open();
}

void TF_Titulo_Pagar_Detalhe::SpeedButton4Click()
{
    Edit2->setFocus();
    const QVariant escolhido = F_PesquisaGlobal5->Open(
        QString::fromUtf8(csql::pesquisaTabelaRateio), 1, 2, 1, pgStyle::pgWordSearch, QString());
    if (escolhido.isNull())
        return;
    Edit2->setText(escolhido.toString());
    Edit2Exit();
}

namespace {

/// The table's number typed in the strip; nothing for a text that is not a whole number.
std::optional<qlonglong> tabelaDigitada(const ui::Edit *edit)
{
    bool ok = false;
    const qlonglong id = edit->text().trimmed().toLongLong(&ok);
    return ok ? std::optional<qlonglong>(id) : std::nullopt;
}

} // namespace

void TF_Titulo_Pagar_Detalhe::Edit2Exit()
{
    const std::optional<qlonglong> id = tabelaDigitada(Edit2);
    Label44->setText(id ? BuscaValor(QStringLiteral("NORVA_GER.TABELA_RATEIO"),
                                     QStringLiteral("DESCRICAO"),
                                     QStringLiteral("ID_TABELA_RATEIO"), *id)
                              .toString()
                        : QString());
}

void TF_Titulo_Pagar_Detalhe::SpeedButton5Click()
{
    // A title only shown is neither saved nor distributed.
    if (somenteVisualizacao())
        return;
    db::Query &titulo = *MainTable;
    const bool grava =
        titulo.state() == db::DataSetState::Insert || valorMudou(titulo) ||
        (titulo.state() == db::DataSetState::Edit && db::column(titulo, "DATA_BAIXA").isNull());
    const auto gravaTitulo = [this, grava] {
        if (!grava)
            return;
        Grava();
        MainTable->edit();
    };
    if (Edit2->text().trimmed().isEmpty()) {
        gravaTitulo();
        return;
    }
    const std::optional<qlonglong> id = tabelaDigitada(Edit2);
    if (!id)
        ui::refuse(ui::MessageKind::Error, QStringLiteral("Tabela de rateio inválida!"));
    if (!ui::confirm(
            QStringLiteral("Deseja incluir a Distribuição Financeira com base na Tabela ") +
            Label44->text() + QStringLiteral("?"))) {
        gravaTitulo();
        return;
    }
    {
        // The title's save and the table's rows in one unit: a failed block leaves both as before.
        db::Database &db = titulo.database();
        db::SaveScope unidade(db);
        gravaTitulo();
        db.runBlock(QString::fromUtf8(csql::IncluirCustoTituloPagar),
                    db::Binds{{QStringLiteral("p_id_tabela_rateio"), *id},
                              {QStringLiteral("p_sequencial_titulo_pagar"), chaveTitulo()}});
        unidade.commit();
    }
    reabre(Q_Custo_Titulo_Pagar);
    atualizaTotalCusto();
}
