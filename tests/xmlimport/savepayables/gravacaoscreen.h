#pragma once

// Steps of the import save run on the unified form over the test database: the payables grid and
// the mapping grid filled as the loader and the mapping leave them, the step run inside one save
// unit, the rows read back from the server.

#include <tests/xmlimport/unified/unifiedscreen.h>

#include <xmlimport/gravacaoimportacao.h>

#include <shell/U_NORVA.h>
#include <shell/error.h>

#include <platform/db/savescope.h>

#include <tests/support/ui_driver.h>

#include <QFile>

#include <functional>

namespace gravacaotest {

// Invoice 93401 (document 1234) of company 1, already written by the save's header step; the
// company's default title species 4. Supplier 911 is inactive. 93451 and 93453 are open advances
// of supplier 910 (93453 already approved), 93452 a title of another document. A trigger records
// each change of a title's approval with the session's replication mode in the package call log.
inline const char *const kNota = R"SQL(
DELETE FROM norva_mat.vencimentos_nota WHERE sequencial_nota_entrada = 93401;
DELETE FROM norva_fin.titulo_pagar WHERE sequencial_nota_entrada = 93401
    OR sequencial_titulo_pagar BETWEEN 93451 AND 93459;
DELETE FROM norva_mat.nota_entrada WHERE sequencial_nota_entrada = 93401;
DELETE FROM norva_fin.parametro_local_cobranca WHERE codigo_empresa = 1;
DELETE FROM norva_mat.parametro_materiais WHERE codigo_empresa = 1;
DELETE FROM norva_mat.fornecedor WHERE codigo_fornecedor = 911;
DELETE FROM norva_ven.entidade WHERE id_entidade = 9911;
DELETE FROM norva.chamada_pacote;
INSERT INTO norva_ven.entidade (codigo_entidade, id_entidade, nome, ativa, cpf_cnpj, uf)
VALUES (9911, 9911, 'LATICINIO FECHADO', '0', '44555666000270', 'SP');
INSERT INTO norva_mat.fornecedor (codigo_fornecedor, razao_social, cgc, uf, id_entidade)
VALUES (911, 'LATICINIO FECHADO LTDA', '44555666000270', 'SP', 9911);
INSERT INTO norva_mat.parametro_materiais (codigo_empresa, sequencial_especie_default) VALUES (1, 4);
INSERT INTO norva_mat.nota_entrada (sequencial_nota_entrada, codigo_empresa, nota_entrada, codigo_indice,
       codigo_fornecedor, data_entrada)
VALUES (93401, 1, 1234, 1, 910, '2027-01-05');
INSERT INTO norva_fin.titulo_pagar (sequencial_titulo_pagar, codigo_empresa, codigo_fornecedor, numero_titulo,
       origem, valor, situacao_aprovacao, data_vencimento)
VALUES (93451, 1, 910, 'AD-1', 'A', 800, 'N', '2027-01-02'), (93452, 1, 910, 'OUTRA-1', 'M', 5000, NULL, NULL),
       (93453, 1, 910, 'AD-2', 'A', 300, 'A', '2027-01-04');
CREATE OR REPLACE FUNCTION norva.teste_registra_aprovacao() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
    PERFORM norva.registra_chamada('aprovacao', NEW.numero_titulo || ' ' || pkg_rpl.get_replication_mode());
    RETURN NEW;
END
$$;
DROP TRIGGER IF EXISTS teste_registra_aprovacao ON norva_fin.titulo_pagar;
CREATE TRIGGER teste_registra_aprovacao AFTER UPDATE OF situacao_aprovacao ON norva_fin.titulo_pagar
    FOR EACH ROW EXECUTE FUNCTION norva.teste_registra_aprovacao();
)SQL";

/// A file of tests/xmlimport/data.
inline QString dado(const char *nome)
{
    QFile f(QStringLiteral(NORVA_SOURCE_DIR "/tests/xmlimport/data/") + QLatin1String(nome));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << nome;
    return QString::fromUtf8(f.readAll());
}

class GravacaoScreen : public unifiedtest::FormaContadora
{
protected:
    void SetUp() override
    {
        FormaContadora::SetUp();
        tests::adminExec(QString::fromUtf8(kNota));
    }

    /// What the save's core hands the steps for invoice 93401: entry on 05/01/2027, document
    /// total 3000.00, supplier 910, category 31, nNF empty.
    xmlimport::Gravacao gravacao()
    {
        xmlimport::Gravacao g(*f, database(), xmlimport::PoliticaGravacao::unificada());
        g.nota = 93401.0;
        g.codigoEmpresa = 1;
        g.numeroNota = QStringLiteral("1234");
        g.dataEntrada = QDate(2027, 1, 5);
        g.tipoDocumento = QStringLiteral("NFe");
        g.categoria = 31.0;
        g.nValotTotalNF = 3000;
        g.codigoFornecedor = 910;
        return g;
    }

    /// The steps run in one save unit, committed: "" or, when a step stops the save, its text
    /// (the unit then rolled back).
    QString grava(xmlimport::Gravacao &g,
                  std::initializer_list<std::function<void(xmlimport::Gravacao &)>> passos)
    {
        try {
            db::SaveScope unidade(database());
            for (const auto &passo : passos)
                passo(g);
            unidade.commit();
        } catch (const shell::Error &e) {
            return e.message();
        }
        return {};
    }

    /// The first column of every row of sql, one line each.
    QString linhas(const QString &sql)
    {
        auto q = shell::novaQuery(sql);
        q->open();
        QStringList r;
        for (q->first(); !q->eof(); q->next())
            r << q->field(0).asString();
        return r.join(QLatin1Char('\n'));
    }

    /// A payables row as the loader leaves it.
    void titulo(const QDate &vencimento, double valor, int fornecedor = 910, int aprovado = 0,
                double adiantamento = 0)
    {
        formtest::SemEventosDeCampo semEventos(f->RxMTitulos);
        linha(f->RxMTitulos, {{QStringLiteral("Fornecedor"), fornecedor},
                              {QStringLiteral("DataVencimento"), vencimento.startOfDay()},
                              {QStringLiteral("Valor"), valor},
                              {QStringLiteral("Aprovado"), aprovado},
                              {QStringLiteral("Adiantamento"), adiantamento > 0 ? 1 : 0},
                              {QStringLiteral("SequencialTitulo"),
                               adiantamento > 0 ? QVariant(adiantamento) : QVariant()}});
    }
};

} // namespace gravacaotest
