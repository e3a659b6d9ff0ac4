#pragma once

#include <framework/forms/C_DetailGrid2.h>
#include <framework/forms/C_DetailGrid5.h>

#include <tests/support/db_environment.h>
#include <tests/support/ui_driver.h>
#include <tests/support/ui_screentest.h>

#include <platform/db/database.h>
#include <platform/db/datasource.h>
#include <platform/db/query.h>
#include <platform/db/updatesql.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/toolbar.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbgrid.h>

#include <functional>
#include <memory>
#include <vector>

namespace detailgridtest {

// The editor's own controls, the same on both generations: two bound edits, a grid the lock
// makes read-only, one already read-only, and a button of the derived editor that starts
// disabled.
template <typename Base> class TesteEditor : public Base
{
public:
    explicit TesteEditor(db::DataSource *ds, const QString &name) : Base(nullptr, name)
    {
        this->resize(420, 320);
        DBE_Codigo = new ui::DBEdit(this, QStringLiteral("DBE_Codigo"));
        DBE_Codigo->setGeometry(10, 50, 100, 22);
        DBE_Codigo->setDataSource(ds);
        DBE_Codigo->setDataField(QStringLiteral("CODIGO"));
        DBE_Nome = new ui::DBEdit(this, QStringLiteral("DBE_Nome"));
        DBE_Nome->setGeometry(10, 80, 200, 22);
        DBE_Nome->setDataSource(ds);
        DBE_Nome->setDataField(QStringLiteral("NOME"));
        DBGrid1 = new ui::DBGrid(this, QStringLiteral("DBGrid1"));
        DBGrid1->setGeometry(10, 110, 380, 80);
        DBGrid_Fixa = new ui::DBGrid(this, QStringLiteral("DBGrid_Fixa"));
        DBGrid_Fixa->setGeometry(10, 200, 380, 80);
        DBGrid_Fixa->setReadOnly(true);
        B_Localiza = new ui::SpeedButton(this->ToolBar1, QStringLiteral("B_Localiza"),
                                         QStringLiteral("&Localiza"));
        B_Localiza->setEnabled(false);
        this->setActiveControl(DBE_Codigo);
        this->FirstTabField = DBE_Codigo;
        this->onShow = [this](QObject *sender) {
            Base::FormShow();
            ++shows;
            lastShowSender = sender;
        };
    }

    ui::DBEdit *DBE_Codigo;
    ui::DBEdit *DBE_Nome;
    ui::DBGrid *DBGrid1;
    ui::DBGrid *DBGrid_Fixa;
    ui::SpeedButton *B_Localiza;
    int shows = 0;
    QObject *lastShowSender = nullptr;
};

using Editor2 = TesteEditor<TF_DetailGrid2>;
using Editor5 = TesteEditor<TF_DetailGrid5>;

/// A real table owned by the owner's dataset (cached updates with an update object), the
/// shared database "Data_Base" and one editor of each generation over it.
class DetailGridTest : public ui::test::ScreenTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Inserts rows as the administrator and reopens the owner's dataset.
    void seed(const QString &values);
    /// The same on an emptied table (each case of a table starts afresh).
    void reseed(const QString &values);
    /// Denies the test login the update right (or gives every right back).
    void denyUpdate(bool denied);
    /// The table as another session sees it: "1:Ana,2:Bruno".
    static QString committed();
    static int loggedRows();
    /// Runs call (an editor call that shows the editor modally) from a modal owner; the steps
    /// run inside the editor.
    void runEditor(const std::function<void()> &call, std::vector<ui::test::Step> steps);

    std::unique_ptr<db::Database> db;
    std::unique_ptr<db::UpdateSql> upd;
    std::unique_ptr<db::Query> q;
    std::unique_ptr<db::DataSource> ds;
    std::unique_ptr<Editor2> editor;
    std::unique_ptr<Editor5> editor5;
};

} // namespace detailgridtest
