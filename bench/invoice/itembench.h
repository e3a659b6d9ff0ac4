#pragma once

// What the item benchmarks of the unified header share: the header on a document as "&Altera"
// leaves it, statements bound as the layer binds them, and the bare side's loop over them.

#include <bench/support/benchsupport.h>

#include <invoice/browse/headereditor.h>
#include <invoice/browse/notaentradadataset.h>
#include <invoice/header/context/headersql.h>
#include <invoice/header/headereditors.h>
#include <invoice/header/unified/U_Nota_Entrada_Detalhe_Novo.h>
#include <invoice/items/itemeditor.h>
#include <invoice/items/itemfactory.h>
#include <invoice/subforms/subformfactories.h>

#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/param.h>
#include <platform/db/query.h>

#include <tests/support/db_environment.h>

#include <QApplication>
#include <QLocale>
#include <QVariantMap>

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace bench {

/// Lists company 1's documents of the last ten days in data and makes document key current.
inline void listDocument(db::Database &db, browse::NotaEntradaDataSet &data, double key)
{
    const QDate today =
        db.value(QStringLiteral("SELECT CAST(current_date AS timestamp)")).toDateTime().date();
    data.empresa().open();
    data.empresa().locate(QStringLiteral("CODIGO_EMPRESA"), 1.0);
    data.setListParameters(1, browse::SituationFlags::all(), today.addDays(-10), today);
    data.notaEntrada().open();
    if (!data.notaEntrada().locate(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), key))
        throw std::runtime_error("document not listed");
}

/// The unified header on document key of company 1 (listed among the last ten days' documents)
/// in edit as "&Altera" leaves it, its items open (as many as the key says, or itemCount), the
/// first item current and the item checks detached from the post (unless kept).
struct UnifiedHeader
{
    enum class ItemChecks { Detached, Kept };

    browse::NotaEntradaDataSet data{browse::Generation::Unified, nullptr};
    browse::NotaEntradaBrowseContext context{nullptr, data, {}};
    std::unique_ptr<browse::HeaderEditor> editor{
        browse::createHeaderEditor(browse::Generation::Unified, nullptr, context)};
    TF_Nota_Entrada_Detalhe_Novo *form = F_Nota_Entrada_Detalhe_Novo;
    db::Query &items = *form->Q_Item_Entrada;

    UnifiedHeader(db::Database &db, double key)
        : UnifiedHeader(db, key, int(key), ItemChecks::Detached)
    {}
    UnifiedHeader(db::Database &db, double key, int itemCount, ItemChecks checks)
    {
        listDocument(db, data, key);
        form->MainTable = &data.notaEntrada();
        data.notaEntrada().edit();
        form->reabreItens();
        if (!form->subForms() || items.rowCount() != itemCount)
            throw std::runtime_error("the header has no item editor or not every item");
        if (checks == ItemChecks::Detached)
            items.beforePost = {};
        items.first();
    }
    ~UnifiedHeader()
    {
        data.notaEntrada().cancel();
        delete form;
    }
    UnifiedHeader(const UnifiedHeader &) = delete;
    UnifiedHeader &operator=(const UnifiedHeader &) = delete;
};

/// The header's item editor, working on the header's item dataset.
inline items::ItemEditor &itemEditorOn(UnifiedHeader &header)
{
    items::ItemEditor *item = nullptr;
    if (header.form->subForms() && header.form->subForms()->item())
        item = dynamic_cast<items::ItemEditor *>(header.form->subForms()->item()->editor());
    if (!item)
        throw std::runtime_error("the header has no item editor");
    item->MainTable = &header.items;
    return *item;
}

/// sql with the binds by name, as the layer sends it on db.
inline Statement boundStatement(db::Database &db, const char *sql, const QVariantMap &binds)
{
    db::Query q(db);
    q.setSql(QString::fromUtf8(sql));
    q.setParamValues(binds);
    return statementOf(q);
}

/// Sends each statement with PQexecParams and touches every cell of its rows.
inline void sendAll(PGconn *c, const std::vector<Statement> &statements)
{
    for (const Statement &s : statements) {
        std::vector<const char *> values;
        for (const QByteArray &v : s.values)
            values.push_back(v.isNull() ? nullptr : v.constData());
        PGresult *r = PQexecParams(c, s.sql.constData(), int(values.size()), s.types.data(),
                                   values.data(), nullptr, nullptr, 0);
        if (PQresultStatus(r) == PGRES_TUPLES_OK)
            for (int row = 0; row < PQntuples(r); ++row)
                for (int col = 0; col < PQnfields(r); ++col)
                    benchmark::DoNotOptimize(PQgetvalue(r, row, col));
        check(r);
    }
}

/// The main of a header benchmark: offscreen Qt in Brazilian Portuguese, the header's forms
/// registered, then the benchmarks run on a database of its own filled by fill, db (the layer's
/// session) and bare (the bare loop's) open (bench::runOnDatabase). With "--list" as its argument
/// it runs list instead (what one run sends), when there is one.
inline int runHeaderBenchmarks(int argc, char **argv, const QString &fill,
                               std::unique_ptr<db::Database> &db, PGconn *&bare,
                               const std::function<void()> &list = {})
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    header::registerHeaderEditors();
    subforms::registerSubForms();
    items::registerItemEditor();
    runOnDatabase(fill, db, bare, [&] {
        if (list && argc > 1 && std::strcmp(argv[1], "--list") == 0)
            list();
        else
            runChosenBenchmarks(argc, argv);
    });
    return 0;
}

} // namespace bench
