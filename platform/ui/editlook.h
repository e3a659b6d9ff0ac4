#pragma once

#include <optional>

namespace ui {

class Control;

/// What an edit says about its value, onto which the item screens' colours map. Each look pairs
/// a background and font colour with the flag it goes with:
///
/// | look         | background         | font      | flag            |
/// |--------------|--------------------|-----------|-----------------|
/// | Released     | $AEFFFF pale yellow | clBlack   | read-only off   |
/// | Locked       | clBtnFace          | clGray    | read-only on    |
/// | RateEnabled  | clWindow           | unchanged | enabled         |
/// | RateDisabled | clMenu             | unchanged | disabled        |
/// | RuleDriven   | clBtnFace          | unchanged | disabled        |
/// | TypedValue   | $80FFFF light yellow | unchanged | read-only off |
/// | ComputedValue | clBtnFace         | unchanged | read-only on    |
///
/// Only the control is touched: zeroing the field of a disabled rate is its caller's business.
enum class EditLook {
    Released,
    Locked,
    RateEnabled,
    RateDisabled,
    RuleDriven,
    // a tax value the user releases for typing, and the same value computed again
    TypedValue,
    ComputedValue,
};

/// The background $AEFFFF of a released value (0x00BBGGRR).
inline constexpr int clReleasedValue = 0xAEFFFF;
/// The light yellow RGB(255, 255, 128) of a typed value.
inline constexpr int clTypedValue = 0x80FFFF;

/// Gives the control the look's colours and flag, and records the look on it.
void applyEditLook(Control &control, EditLook look);

/// The look last applied, while the control still has its colours and flag; nothing when none
/// was applied or code has changed the colour or the flag since.
std::optional<EditLook> editLook(const Control &control);

} // namespace ui
