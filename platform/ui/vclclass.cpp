#include "vclclass.h"

#include "control.h"

#include <QHash>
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

quint64 &tableRevision()
{
    static quint64 revision = 0;
    return revision;
}

// Every object's original class by the object, kept beside the dynamic property: rules ask the
// class of every control of a form at each step, and reading a dynamic property first searches
// every static property of the object's class by name. Never destroyed: objects can outlive the
// library's statics (a module unloaded, the application torn down).
QHash<const QObject *, QByteArray> &names()
{
    static auto *known = new QHash<const QObject *, QByteArray>;
    return *known;
}

} // namespace

namespace detail {

void forgetVclClass(const QObject *obj)
{
    names().remove(obj);
}

} // namespace detail

void setVclClass(QObject *obj, const QByteArray &className)
{
    auto &known = names();
    const auto it = known.find(obj);
    if (it != known.end()) {
        *it = className;
        return;
    }
    known.insert(obj, className);
    // A control forgets its entry when it is destroyed (control.cpp); any other object when
    // its QObject is.
    if (!control(obj))
        QObject::connect(obj, &QObject::destroyed, [](QObject *gone) { names().remove(gone); });
}

QByteArray vclClassName(const QObject *obj)
{
    if (!obj)
        return {};
    return names().value(obj);
}

bool vclClassInherits(const QByteArray &className, const QByteArray &ancestor)
{
    if (className.isEmpty())
        return false;
    // Each class's answers are kept until the table changes: rules ask the same few questions
    // of every control of a form.
    auto &all = answers();
    auto classIt = all.find(className);
    if (classIt == all.end())
        classIt = all.insert(QByteArray(className.constData(), className.size()), {});
    QHash<QByteArray, bool> &known = *classIt;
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
    // Kept under a copy of its own: the name asked with may be a view of the caller's text.
    known.insert(QByteArray(ancestor.constData(), ancestor.size()), inherits);
    return inherits;
}

bool inheritsVcl(const QObject *obj, const QByteArray &ancestor)
{
    return vclClassInherits(vclClassName(obj), ancestor);
}

bool inheritsVcl(const QObject *obj, const char *ancestor)
{
    // A name written in the code is looked up without a copy of its text.
    return inheritsVcl(obj, QByteArray::fromRawData(ancestor, qstrlen(ancestor)));
}

QByteArray vclParentClass(const QByteArray &className)
{
    return classTable().value(className);
}

void registerVclClass(const QByteArray &className, const QByteArray &parentClass)
{
    // Components register their class at every construction: the same entry again changes no
    // answer.
    auto &table = classTable();
    if (const auto it = table.constFind(className); it != table.cend() && *it == parentClass)
        return;
    table.insert(className, parentClass);
    answers().clear();
    ++tableRevision();
}

quint64 vclClassTableRevision()
{
    return tableRevision();
}

} // namespace ui
