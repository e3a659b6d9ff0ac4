/*
 * Maps each look to colours and flags through one table, used in both directions. applyEditLook()
 * sets them and records the look as a dynamic property; editLook() reads the property and reports
 * the look only while the control still matches the table.
 */
#include "editlook.h"

#include "control.h"
#include "vclcolor.h"

#include <QVariant>

namespace ui {

namespace {

constexpr const char *lookProperty = "editLook";

// An empty member means the look leaves that attribute alone: it is neither set nor compared.
struct Pairing
{
    int color;
    std::optional<int> fontColor;
    std::optional<bool> readOnly;
    std::optional<bool> enabled;
};

Pairing pairing(EditLook look)
{
    switch (look) {
    case EditLook::Released:
        return {clReleasedValue, clBlack, false, {}};
    case EditLook::Locked:
        return {clBtnFace, clGray, true, {}};
    case EditLook::RateEnabled:
        return {clWindow, {}, {}, true};
    case EditLook::RateDisabled:
        return {clMenu, {}, {}, false};
    case EditLook::RuleDriven:
        return {clBtnFace, {}, {}, false};
    case EditLook::TypedValue:
        return {clTypedValue, {}, false, {}};
    case EditLook::ComputedValue:
        return {clBtnFace, {}, true, {}};
    }
    return {clWindow, {}, {}, {}};
}

} // namespace

void applyEditLook(Control &control, EditLook look)
{
    const Pairing p = pairing(look);
    control.setColor(p.color);
    if (p.fontColor)
        control.setFontColor(*p.fontColor);
    if (p.readOnly)
        control.setReadOnly(*p.readOnly);
    if (p.enabled)
        control.controlWidget()->setEnabled(*p.enabled);
    // Colours and flags alone are ambiguous: ComputedValue applied after Locked keeps the gray
    // font and matches both, so the look itself is stored.
    control.controlWidget()->setProperty(lookProperty, int(look));
}

std::optional<EditLook> editLook(const Control &control)
{
    const QVariant v = control.controlWidget()->property(lookProperty);
    // The property is absent until a look has been applied.
    if (!v.isValid())
        return std::nullopt;
    const auto look = EditLook(v.toInt());
    const Pairing p = pairing(look);
    // A Released edit whose colour code later sets to clWindow no longer reports a look.
    if (control.color() != p.color)
        return std::nullopt;
    if (p.fontColor && control.fontColor() != *p.fontColor)
        return std::nullopt;
    if (p.readOnly && control.isReadOnly() != *p.readOnly)
        return std::nullopt;
    if (p.enabled && ownEnabled(control.controlWidget()) != *p.enabled)
        return std::nullopt;
    return look;
}

} // namespace ui
