#include "vclclass.h"

#include <QHash>
#include <QPointer>
#include <QVariant>

namespace ui {

namespace {

QHash<QByteArray, QByteArray> &classTable()
{
    // Class -> parent class, as far as the system's rules test inheritance.
    static QHash<QByteArray, QByteArray> table = {
        {"TControl", "TComponent"},
        {"TWinControl", "TControl"},
        {"TGraphicControl", "TControl"},
        {"TCustomControl", "TWinControl"},
        {"TScrollingWinControl", "TWinControl"},
        {"TCustomForm", "TScrollingWinControl"},
        {"TForm", "TCustomForm"},
        {"TDataModule", "TComponent"},
        // Edits
        {"TCustomEdit", "TWinControl"},
        {"TEdit", "TCustomEdit"},
        {"TCustomMaskEdit", "TCustomEdit"},
        {"TMaskEdit", "TCustomMaskEdit"},
        {"TDBEdit", "TCustomMaskEdit"},
        {"TCustomMemo", "TCustomEdit"},
        {"TMemo", "TCustomMemo"},
        {"TDBMemo", "TCustomMemo"},
        {"TCustomRichEdit", "TCustomMemo"},
        {"TRichEdit", "TCustomRichEdit"},
        {"TNumEdit", "TCustomEdit"},
        {"TCustomComboEdit", "TCustomMaskEdit"},
        {"TCustomDateEdit", "TCustomComboEdit"},
        {"TDateEdit", "TCustomDateEdit"},
        {"TDBDateEdit", "TCustomDateEdit"},
        // Buttons and boxes
        {"TButtonControl", "TWinControl"},
        {"TButton", "TButtonControl"},
        {"TBitBtn", "TButton"},
        {"TCustomCheckBox", "TButtonControl"},
        {"TCheckBox", "TCustomCheckBox"},
        {"TDBCheckBox", "TCustomCheckBox"},
        {"TRadioButton", "TButtonControl"},
        {"TSpeedButton", "TGraphicControl"},
        {"TToolButton", "TGraphicControl"},
        {"TCustomLabel", "TGraphicControl"},
        {"TLabel", "TCustomLabel"},
        {"TDBText", "TCustomLabel"},
        {"TBevel", "TGraphicControl"},
        {"TImage", "TGraphicControl"},
        {"TCustomPanel", "TCustomControl"},
        {"TPanel", "TCustomPanel"},
        {"TCustomGroupBox", "TCustomControl"},
        {"TGroupBox", "TCustomGroupBox"},
        {"TCustomRadioGroup", "TCustomGroupBox"},
        {"TRadioGroup", "TCustomRadioGroup"},
        {"TDBRadioGroup", "TCustomRadioGroup"},
        {"TToolWindow", "TWinControl"},
        {"TToolBar", "TToolWindow"},
        {"TCustomTabControl", "TWinControl"},
        {"TPageControl", "TCustomTabControl"},
        {"TTabSheet", "TWinControl"},
        {"TProgressBar", "TWinControl"},
        {"TCustomComboBox", "TWinControl"},
        {"TComboBox", "TCustomComboBox"},
        {"TDBComboBox", "TCustomComboBox"},
        {"TDBLookupControl", "TCustomControl"},
        {"TDBLookupComboBox", "TDBLookupControl"},
        {"TCustomListBox", "TWinControl"},
        {"TListBox", "TCustomListBox"},
        {"TCustomGrid", "TCustomControl"},
        {"TCustomDBGrid", "TCustomGrid"},
        {"TDBGrid", "TCustomDBGrid"},
        // DevExpress editors and grid
        {"TcxControl", "TCustomControl"},
        {"TcxCustomEdit", "TcxControl"},
        {"TcxCustomTextEdit", "TcxCustomEdit"},
        {"TcxTextEdit", "TcxCustomTextEdit"},
        {"TcxDBTextEdit", "TcxTextEdit"},
        {"TcxCustomMaskEdit", "TcxCustomTextEdit"},
        {"TcxCustomDropDownEdit", "TcxCustomMaskEdit"},
        {"TcxCustomDateEdit", "TcxCustomDropDownEdit"},
        {"TcxDateEdit", "TcxCustomDateEdit"},
        {"TcxDBDateEdit", "TcxDateEdit"},
        {"TcxCustomCalcEdit", "TcxCustomDropDownEdit"},
        {"TcxCalcEdit", "TcxCustomCalcEdit"},
        {"TcxDBCalcEdit", "TcxCalcEdit"},
        {"TcxCustomCurrencyEdit", "TcxCustomTextEdit"},
        {"TcxCurrencyEdit", "TcxCustomCurrencyEdit"},
        {"TcxDBCurrencyEdit", "TcxCurrencyEdit"},
        {"TcxCustomMemo", "TcxCustomEdit"},
        {"TcxMemo", "TcxCustomMemo"},
        {"TcxDBMemo", "TcxMemo"},
        {"TcxCustomCheckBox", "TcxCustomEdit"},
        {"TcxCheckBox", "TcxCustomCheckBox"},
        {"TcxDBCheckBox", "TcxCheckBox"},
        {"TcxCustomRadioGroup", "TcxCustomEdit"},
        {"TcxRadioGroup", "TcxCustomRadioGroup"},
        {"TcxDBRadioGroup", "TcxRadioGroup"},
        {"TcxCustomLookupComboBox", "TcxCustomDropDownEdit"},
        {"TcxLookupComboBox", "TcxCustomLookupComboBox"},
        {"TcxDBLookupComboBox", "TcxLookupComboBox"},
        {"TcxCustomGrid", "TcxControl"},
        {"TcxGrid", "TcxCustomGrid"},
        {"TcxPageControl", "TcxControl"},
        {"TcxTabSheet", "TWinControl"},
        // Non-visual components
        {"TMenu", "TComponent"},
        {"TPopupMenu", "TMenu"},
        {"TMainMenu", "TMenu"},
        {"TMenuItem", "TComponent"},
        {"TTimer", "TComponent"},
        {"TCommonDialog", "TComponent"},
        {"TOpenDialog", "TCommonDialog"},
        {"TSaveDialog", "TOpenDialog"},
        {"TPrintDialog", "TCommonDialog"},
        {"TsiLangDispatcher", "TComponent"},
        {"TsiCustomLang", "TComponent"},
        {"TsiLang", "TsiCustomLang"},
        {"TcxStyleRepository", "TComponent"},
        {"TDataSet", "TComponent"},
        {"TBDEDataSet", "TDataSet"},
        {"TDBDataSet", "TBDEDataSet"},
        {"TQuery", "TDBDataSet"},
        {"TStoredProc", "TDBDataSet"},
        {"TDataSource", "TComponent"},
        {"TUpdateSQL", "TComponent"},
        {"TDatabase", "TComponent"},
    };
    return table;
}

QHash<QByteArray, QHash<QByteArray, bool>> &answers()
{
    static QHash<QByteArray, QHash<QByteArray, bool>> known;
    return known;
}

// The object last asked for and its name: the rules ask one control about a dozen classes in
// a row, and reading a dynamic property first searches every static property of the class.
struct LastName
{
    QPointer<QObject> object;
    QByteArray name;
};

LastName &lastName()
{
    static LastName last;
    return last;
}

} // namespace

void setVclClass(QObject *obj, const QByteArray &className)
{
    obj->setProperty(vclClassProperty, QString::fromLatin1(className));
    if (LastName &last = lastName(); last.object == obj)
        last.name = className;
}

QByteArray vclClassName(const QObject *obj)
{
    if (!obj)
        return {};
    LastName &last = lastName();
    if (last.object != obj) {
        last.name = obj->property(vclClassProperty).toString().toLatin1();
        last.object = const_cast<QObject *>(obj);
    }
    return last.name;
}

bool vclClassInherits(const QByteArray &className, const QByteArray &ancestor)
{
    if (className.isEmpty())
        return false;
    // Each class's answers are kept until the table changes: rules ask the same few questions
    // of every control of a form.
    QHash<QByteArray, bool> &known = answers()[className];
    if (const auto it = known.constFind(ancestor); it != known.cend())
        return *it;
    const auto &table = classTable();
    QByteArray current = className;
    bool inherits = false;
    // The table is small and acyclic; the bound only protects against a bad registration.
    for (int depth = 0; !current.isEmpty() && depth < 64 && !inherits; ++depth) {
        inherits = current == ancestor;
        current = table.value(current);
    }
    known.insert(ancestor, inherits);
    return inherits;
}

bool inheritsVcl(const QObject *obj, const QByteArray &ancestor)
{
    return vclClassInherits(vclClassName(obj), ancestor);
}

QByteArray vclParentClass(const QByteArray &className)
{
    return classTable().value(className);
}

void registerVclClass(const QByteArray &className, const QByteArray &parentClass)
{
    classTable().insert(className, parentClass);
    answers().clear();
}

} // namespace ui
