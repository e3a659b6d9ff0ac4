#include "testbuild.h"

// Defined by the tests' main alone; the module and the host never define it.
extern "C" bool norva_test_build() __attribute__((weak));

namespace os {

bool isTestBuild()
{
    return norva_test_build != nullptr && norva_test_build();
}

} // namespace os
