#pragma once

#include <platform/db/param.h>
#include <platform/ui/form.h>

namespace db {
class DataSource;
class Query;
class UpdateSql;
} // namespace db
namespace ui {
class DBComboBox;
class DBCtrlGrid;
class DBEdit;
class DBNavigator;
class Panel;
class SpeedButton;
} // namespace ui

/// The criteria-grid filter of the generation-5 browses.
class TF_FiltroGlobal2 : public ui::Form
{
    Q_OBJECT
public:
    explicit TF_FiltroGlobal2(QWidget *owner);

    /// Shows the criteria over the rows put into Q_Criterio; on OK rewrites and re-opens MTable
    /// and sets OK. @throw db::Abort after the message for a date that cannot be read.
    void Filtro(db::Query &MTable);

    void B_OK1Click();
    void B_Cancela1Click();
    void Q_CriterioAfterInsert();
    void DBEdit1Click();
    void DBEdit2Click();
    void DBComboBox2Change();

    ui::SpeedButton *B_OK;
    ui::SpeedButton *B_Cancela;
    ui::Panel *Panel2;
    ui::DBNavigator *DBNavigator1;
    ui::DBCtrlGrid *DBCtrlGrid1;
    ui::DBComboBox *DBComboBox3;
    ui::DBComboBox *DBComboBox1;
    ui::DBComboBox *DBComboBox2;
    ui::DBEdit *DBEdit1;
    ui::DBEdit *DBEdit2;
    db::Query *Q_Criterio;
    db::UpdateSql *Upd_Criterio;
    db::DataSource *DS_Criterio;
    db::Query *QryTeste;

    bool OK = false;

private:
    void aplica(db::Query &MTable);
    QString operador() const;

    QList<db::Param> ParametersValues;
    QString CampoDefault;
};
