#pragma once

// The mapping engine under test: both generations' forms on the sample documents of
// tests/xmlimport/data, the learned fixture (aprendidos.sql) loaded, the category typed and left as
// a user does, and the rows rendered whole.

#include <tests/xmlimport/unified/unifiedscreen.h>

#include <xmlimport/U_Nota_Entrada_DE_PARA_Produtos_V3.h>
#include <xmlimport/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h>

#include <tests/support/db_environment.h>
#include <tests/support/db_statementtrace.h>
#include <tests/support/golden.h>
#include <tests/support/ui_driver.h>

#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/dateedit.h>
#include <platform/ui/edit.h>

#include <QFile>
#include <QPointer>

#include <algorithm>
#include <map>

namespace enginetest {

using xmlimport::Geracao;

inline QString arquivo(const char *nome)
{
    QFile f(QStringLiteral(NORVA_SOURCE_DIR "/tests/xmlimport/data/") + QLatin1String(nome));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
    return QString::fromUtf8(f.readAll());
}

inline const char *nomeDe(Geracao g)
{
    return g == Geracao::Classic ? "classica" : "unificada";
}

/// Every field of every row, ordered by item, as "field: value" lines ("null" for none).
inline QString linhas(db::Query &t)
{
    std::map<int, QString> porItem;
    for (t.first(); !t.eof(); t.next()) {
        QString texto;
        for (db::Field *c : t.fields()) {
            const QVariant v = c->value();
            QString valor;
            if (v.isNull() || !v.isValid())
                valor = QStringLiteral("null");
            else if (v.typeId() == QMetaType::Double)
                valor = QString::number(v.toDouble(), 'g', 15);
            else
                valor = v.toString();
            texto += QStringLiteral("  ") + c->fieldName() + QStringLiteral(": ") + valor + u'\n';
        }
        porItem[t.fieldByName(QStringLiteral("id_item")).asInteger()] = texto;
    }
    QString saida;
    for (const auto &[item, texto] : porItem)
        saida += QStringLiteral("item %1\n").arg(item) + texto;
    return saida;
}

/// Automatic rules whose answers the test sets: each lookup answers its first `responde...` calls
/// with a rule and none after; the calls' arguments are kept.
class RegrasDoMotor : public unifiedtest::RegrasRoteirizadas
{
public:
    int respondeIcms = 1000, respondeIpi = 1000, respondePisCofins = 1000;
    /// The CFOP of each ICMS rule in turn (1102 once they are used up).
    QList<double> cfops;
    QStringList chamadas;

    items::TRetornaRegra BuscaRegraICMSEntrada(qint64 categoria, const QString &ufOrigem,
                                               const QString &ufDestino, const QDate &data,
                                               qint64 classificacao, qint64 enquadramento,
                                               qint64 natureza) override
    {
        chamadas << QStringLiteral("ICMS %1 %2 %3 %4 %5 %6 %7")
                        .arg(categoria)
                        .arg(ufOrigem, ufDestino, data.toString(Qt::ISODate))
                        .arg(classificacao)
                        .arg(enquadramento)
                        .arg(natureza);
        if (respondeIcms-- <= 0)
            return {0};
        items::TRetornaRegra r(26);
        r[0] = 501.0;
        r[8] = cfops.isEmpty() ? 1102.0 : cfops.takeFirst();
        r[9] = QStringLiteral("000");
        r[10] = 12.0;
        r[11] = 0.0;
        r[25] = 2.0;
        return r;
    }
    items::TRetornaRegra BuscaRegraIPIEntrada(qint64 categoria, qint64 classificacao,
                                              qint64 entidade, const QDate &data) override
    {
        chamadas << QStringLiteral("IPI %1 %2 %3 %4")
                        .arg(categoria)
                        .arg(classificacao)
                        .arg(entidade)
                        .arg(data.toString(Qt::ISODate));
        if (respondeIpi-- <= 0)
            return {0};
        items::TRetornaRegra r(7);
        r[0] = 601.0;
        r[5] = QStringLiteral("049");
        r[6] = 5.0;
        return r;
    }
    items::TRetornaRegra BuscaRegraPisCofinsEntrada(qint64 categoria, qint64 classificacao,
                                                    qint64 enquadramento, const QDate &data,
                                                    qint64 entidade) override
    {
        chamadas << QStringLiteral("PISCOFINS %1 %2 %3 %4 %5")
                        .arg(categoria)
                        .arg(classificacao)
                        .arg(enquadramento)
                        .arg(data.toString(Qt::ISODate))
                        .arg(entidade);
        if (respondePisCofins-- <= 0)
            return {0};
        items::TRetornaRegra r(11);
        r[0] = 701.0;
        r[8] = QStringLiteral("50");
        r[9] = 1.65;
        r[10] = 7.6;
        return r;
    }
};

class EngineScreen : public formtest::FormScreen
{
protected:
    void SetUp() override
    {
        FormScreen::SetUp();
        browse::importContext().clear();
        tests::adminExec(arquivo("aprendidos.sql"));
    }
    void TearDown() override
    {
        delete f.data();
        browse::importContext().clear();
        FormScreen::TearDown();
    }

    /// A form of generation g for company 73 on the sample document, parsed as its creator does.
    void abre(Geracao g, const char *documento, const QString &texto = {})
    {
        delete f.data();
        const bool cte = QLatin1String(documento).startsWith(QLatin1String("cte"));
        const QString xml = texto.isEmpty() ? arquivo(documento) : texto;
        if (g == Geracao::Classic) {
            auto *c = ui::createForm<TF_Nota_Entrada_DE_PARA_Produtos_V3>();
            c->tipoDialogo = cte ? 1 : 0;
            c->codEmpresa = 73.0;
            c->XMLDocument1 = xml;
            c->ExecutaWS();
            f = c;
        } else {
            auto *u = ui::createForm<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo>();
            u->nEspecie = cte ? QStringLiteral("CTE") : QStringLiteral("NFE");
            u->CodigoEmpresa = 73;
            u->UfEmpresa = QStringLiteral("SP");
            // the configuration and the rule tables when the test asks for the real rules
            u->regrasImposto = regrasReais ? nullptr : &regras;
            u->XMLDocument1 = xml;
            u->ExecutaWS(u->nEspecie);
            f = u;
        }
    }
    TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *unificada() const
    {
        return qobject_cast<TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo *>(f.data());
    }

    /// The entry date, then the category typed and left with Tab, as the user does.
    void confirma(const QString &categoria)
    {
        using namespace ui::test;
        typeDate(f->edt_Data, QDate(2026, 3, 10));
        retype(f->edt_CategoriaEntrada, categoria);
        pressKey(f->edt_CategoriaEntrada, Qt::Key_Tab);
    }
    /// Runs the steps on the shown form and closes it.
    void naTela(std::vector<ui::test::Step> passos)
    {
        passos.push_back([this] { f->setModalResult(ui::ModalResult::Cancel); });
        ui::test::runModal(*f, std::move(passos));
    }

    RegrasDoMotor regras;
    bool regrasReais = false;
    QPointer<xmlimport::DeParaForm> f;
};

} // namespace enginetest
