// The browses open their headers, and the headers their sub-forms, through the factories the
// module registers at load; this binary registers them as the module does.
#include <invoice/header/headereditors.h>
#include <invoice/items/itemfactory.h>
#include <invoice/subforms/subformfactories.h>

#include <gtest/gtest.h>

namespace {

class HeaderRegistration : public ::testing::Environment
{
public:
    void SetUp() override
    {
        header::registerHeaderEditors();
        subforms::registerSubForms();
        items::registerItemEditor();
    }
};

[[maybe_unused]] const auto *const registration =
    ::testing::AddGlobalTestEnvironment(new HeaderRegistration);

} // namespace
