#pragma once

// The desk's manifest tests: the browse's fixture plus destined documents of company 1 emitted
// today, the company's middleware settings and the state's time zone, the unified browse open on
// the destined tab, and the result log rendered line by line.

#include <invoice/browse/U_Nota_Entrada_Novo.h>

#include <tests/support/ui_screentest.h>

#include <platform/db/database.h>

#include <QString>
#include <QStringList>

namespace desktest {

/// A destined NF-e key (model 55) or CT-e key (57) of number n.
QString chaveNFe(int n);
QString chaveCTe(int n);

class DeskTest : public ui::test::ScreenTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// A clean slate for the next case of a table.
    void reinicia()
    {
        TearDown();
        SetUp();
    }
    /// Destined rows of company 1 emitted today: kind "NFE" or "CTE", numbers first..last.
    static void destinados(const QString &especie, int first, int last,
                           const QString &situacao = QStringLiteral("AUTORIZADA"));
    /// What PKG_MDE answers for the key (see norva_fis.mde_resultado_roteiro).
    static void roteiro(const QString &chave, const QString &retorno, const QString &download = {},
                        const QString &exportado = {}, const QString &invalido = {},
                        const QString &xml = {});
    /// The company's middleware settings (the columns given as SQL values).
    static void parametros(const QString &host, const QString &porta, const QString &grupo,
                           const QString &usuario, const QString &senha,
                           const QString &delimitador);

    /// The browse open on the destined tab, listed.
    TF_Nota_Entrada_Novo *abreDesk();
    /// Ticks the row of the key by a click in its check cell.
    void marca(const QString &chave);
    /// Ticks every listed row, as "Selecionar Todos" does (no kind guard).
    void marcaTodas();
    /// The result log, one "colour[ bold]: text" per line.
    QStringList log() const;
    /// The calls the package logged, "rotina(argumentos)".
    QStringList chamadas() const;

    TF_Nota_Entrada_Novo *m_form = nullptr;
    /// The session's database the browse works on.
    std::unique_ptr<db::Database> m_db;
};

} // namespace desktest
