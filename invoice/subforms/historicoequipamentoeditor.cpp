/*
 * Ties an equipment-history row to an asset charged by the current document. A typed code and a
 * looked-up one both end in DBEdit4Exit, which queries the asset through Q_Bem and either refuses
 * it or copies its code, key and description into the row. The lookup and the check are both bound
 * to the document's key, read afresh from the header each time. The observation is cut to its
 * maximum length while it is being typed.
 */
#include "historicoequipamentoeditor.h"

#include <invoice/header/equipment/historicosql.h>
#include <invoice/items/formcontrols.h>

#include <framework/lookups/C_PesquisaGlobal.h>
#include <platform/db/database.h>
#include <platform/db/field.h>
#include <platform/db/query.h>
#include <platform/ui/dialogs.h>
#include <platform/ui/refusal.h>
#include <platform/ui/speedbutton.h>
#include <platform/ui/vclcolor.h>
#include <platform/uidata/dbedit.h>
#include <platform/uidata/dbmemo.h>
#include <platform/uidata/dbtext.h>

#include <QHBoxLayout>
#include <QTextCursor>

subforms::HistoricoEquipamentoEditor::HistoricoEquipamentoEditor(header::HeaderContext &context,
                                                                 QWidget *owner,
                                                                 const QString &name)
    : TF_DetailGrid2(owner, name), m_context(context)
{
    setCaption(QStringLiteral("Detalhes Histórico do Equipamento"));
    DS_HistoricoEquip = context.dataSource(QStringLiteral("DS_HistoricoEquip"));
    Q_Bem = new db::Query(this);
    Q_Bem->setObjectName(QStringLiteral("Q_Bem"));
    QWidget *body = items::addClientPanel(this);
    auto *bem = new QWidget(body);
    auto *linha = new QHBoxLayout(bem);
    linha->setContentsMargins(0, 0, 0, 0);
    DBEdit4 = new ui::DBEdit(bem, QStringLiteral("DBEdit4"));
    DBEdit4->setDataSource(DS_HistoricoEquip);
    DBEdit4->setDataField(QStringLiteral("CODIGO_BEM"));
    b_equipamento =
        new ui::SpeedButton(bem, QStringLiteral("b_equipamento"), QStringLiteral("..."));
    DBText5 = new ui::DBText(bem, QStringLiteral("DBText5"));
    DBText5->setDataSource(DS_HistoricoEquip);
    DBText5->setDataField(QStringLiteral("DESCRICAO"));
    DBText5->setFontColor(ui::clNavy);
    DBText5->setFontBold(true);
    DBText5->setMinimumWidth(300);
    linha->addWidget(DBEdit4);
    linha->addWidget(b_equipamento);
    linha->addWidget(DBText5, 1);
    items::addRow(body, QStringLiteral("Bem"), bem);
    DBMemo1 =
        items::addBound<ui::DBMemo>(body, QStringLiteral("DBMemo1"), QStringLiteral("Observações"),
                                    DS_HistoricoEquip, QStringLiteral("OBSERVACOES"));
    DBMemo1->setMinimumHeight(120);
    // The Tab key types a tab into the observation.
    DBMemo1->setTabChangesFocus(false);
    // Replacing the text fires textChanged again, but the second pass finds exactly the maximum
    // and stops: 515 pasted characters become 512, and 512 is not above the limit. setPlainText
    // puts the cursor at the start, so it is moved back to the end for typing to go on.
    QObject::connect(DBMemo1, &QPlainTextEdit::textChanged, DBMemo1, [this] {
        const QString texto = DBMemo1->toPlainText();
        if (texto.size() > kObservacaoMaxima) {
            DBMemo1->setPlainText(texto.left(kObservacaoMaxima));
            DBMemo1->moveCursor(QTextCursor::End);
        }
    });
    resize(560, 240);

    b_equipamento->onClick = [this] { b_equipamentoClick(); };
    // DBEdit4Exit reads the code from the field, not from the edit, so the typed text has to be
    // written to the record first.
    DBEdit4->onExit = [this] {
        DBEdit4->updateRecord();
        DBEdit4Exit();
    };
    DBEdit4->onKeyDown = [this](QObject *, int &key, Qt::KeyboardModifiers) {
        DBEdit4KeyDown(key);
    };
    onCreate = [this] { FormCreate(); };
}

QVariant subforms::HistoricoEquipamentoEditor::documento() const
{
    return m_context.documento()->fieldByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).value();
}

void subforms::HistoricoEquipamentoEditor::FormCreate()
{
    FirstTabField = DBEdit4;
    TF_DetailGrid2::FormCreate();
}

void subforms::HistoricoEquipamentoEditor::b_equipamentoClick()
{
    setActiveControl(DBEdit4);
    // The lookup form is shared, so its statement, result column and search mode are set again
    // before each opening.
    F_PesquisaGlobal->Query->close();
    F_PesquisaGlobal->Query->setSql(QString::fromUtf8(header::historicosql::PesquisaBem));
    F_PesquisaGlobal->ResultField = 1;
    F_PesquisaGlobal->WordSearch = true;
    const QVariant escolhido =
        F_PesquisaGlobal->Open({{QStringLiteral("SEQUENCIAL_NOTA_ENTRADA"), documento()}});
    if (escolhido.isNull())
        return;
    // A field can be written only while the row is being edited or inserted. A row already in one
    // of these states is left in it, and a cancelled choice never gets this far.
    if (MainTable->state() != db::DataSetState::Edit &&
        MainTable->state() != db::DataSetState::Insert)
        MainTable->edit();
    MainTable->fieldByName(QStringLiteral("CODIGO_BEM")).setValue(escolhido);
    DBEdit4Exit();
}

void subforms::HistoricoEquipamentoEditor::DBEdit4Exit()
{
    db::Field &codigo = MainTable->fieldByName(QStringLiteral("CODIGO_BEM"));
    Q_Bem->close();
    // Database and statement are set on the first check only; later checks just close the query,
    // bind again and reopen it.
    if (Q_Bem->sql().isEmpty()) {
        Q_Bem->setDatabase(&m_context.documento()->database());
        Q_Bem->setSql(QString::fromUtf8(header::historicosql::BemDoCodigo));
    }
    // Bound at every check, so the asset is sought in the document that the header shows now.
    Q_Bem->paramByName(QStringLiteral("SEQUENCIAL_NOTA_ENTRADA")).setValue(documento());
    Q_Bem->paramByName(QStringLiteral("CODIGO_BEM")).setValue(codigo.asFloat());
    Q_Bem->open();
    // The refusal does not return, and it comes before any write by this method: a rejected code
    // leaves ID_BEM and DESCRICAO as they were.
    if (Q_Bem->isEmpty())
        ui::refuse(ui::MessageKind::Information,
                   QStringLiteral("Bem Inválido! Não existe lançamento para o mesmo nesta nota !"),
                   [this] { setActiveControl(DBEdit4); });
    if (MainTable->state() != db::DataSetState::Edit &&
        MainTable->state() != db::DataSetState::Insert)
        MainTable->edit();
    // Code, key and description come from the same query row, so the three fields always describe
    // one asset.
    codigo.setValue(Q_Bem->fieldByName(QStringLiteral("CODIGO_BEM")).value());
    MainTable->fieldByName(QStringLiteral("ID_BEM"))
        .setAsString(Q_Bem->fieldByName(QStringLiteral("ID_BEM")).asString());
    MainTable->fieldByName(QStringLiteral("DESCRICAO"))
        .setValue(Q_Bem->fieldByName(QStringLiteral("DESCRICAO")).value());
}

void subforms::HistoricoEquipamentoEditor::DBEdit4KeyDown(int key)
{
    // The key is received by value, so the handler's own key stays unchanged and F3 is not
    // consumed here.
    if (key == Qt::Key_F3)
        b_equipamento->click();
}
