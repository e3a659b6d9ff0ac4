#pragma once

namespace ui {

/// A child of a form that writes into data while it lives (a control's field link, a grid's
/// cell delegate). The form releases every one in its destructor, before its widgets go, so
/// that the focus changes of the teardown write nothing.
class FormReleasable
{
public:
    /// The form releases the links first, then the delegates.
    enum class ReleaseStage { Link, Delegate };

    virtual ~FormReleasable() = default;
    virtual ReleaseStage releaseStage() const = 0;
    /// From now on the object neither loads nor stores.
    virtual void release() = 0;
};

} // namespace ui
