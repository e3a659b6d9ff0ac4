/*
 * Checks the entry points the module library offers to its host. Static asserts compare declared
 * functions with the pointer types in the header while compiling. The suite then opens the built
 * library once, and the tests share that handle to look names up and to call the print functions
 * through it.
 */
#include <module/notaentrada.h>

#include <gtest/gtest.h>

#include <QApplication>

#include <dlfcn.h>

#include <string>
#include <type_traits>

// dlsym returns a bare void pointer, so the casts below are right only while these aliases equal
// the declared types.
static_assert(std::is_same_v<decltype(&DBSync), notaentrada::DBSyncFunction>);
static_assert(std::is_same_v<decltype(&Ex_F_Nota_Entrada_Novo), notaentrada::OpenBrowseFunction>);
static_assert(std::is_same_v<decltype(&LibExit), notaentrada::LibExitFunction>);
static_assert(std::is_same_v<decltype(&ex_imprime_nota_entrada_bravonel), notaentrada::PrintEntryPoint>);

namespace {

class ModuleLibraryTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // RTLD_NOW binds functions at load, so an unresolved one fails here and not at its first
        // call.
        handle = dlopen(NORVA_MODULE_FILE, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
    }
    static void TearDownTestSuite()
    {
        if (handle)
            dlclose(handle);
        handle = nullptr;
    }
    static void *handle;
};
void *ModuleLibraryTest::handle = nullptr;

TEST_F(ModuleLibraryTest, everyEntryPointIsFoundByName)
{
    std::vector<std::string> names = {"DBSync", "executa_nota_entrada", "Ex_F_Nota_Entrada_Novo",
                                      "LibExit"};
    for (const char *name : notaentrada::printEntryPointNames)
        names.emplace_back(name);
    // Four fixed names plus 18 print names; adding a print entry point means raising this count.
    ASSERT_EQ(names.size(), 22u);
    for (const std::string &name : names)
        EXPECT_NE(dlsym(handle, name.c_str()), nullptr) << name;
    // Names are case-sensitive.
    EXPECT_EQ(dlsym(handle, "dbsync"), nullptr);
}

TEST_F(ModuleLibraryTest, printWithoutLayoutRaisesNotAvailable)
{
    QObject owner;
    for (const char *name : notaentrada::printEntryPointNames) {
        SCOPED_TRACE(name);
        auto print = reinterpret_cast<notaentrada::PrintEntryPoint>(dlsym(handle, name));
        ASSERT_NE(print, nullptr);
        try {
            print(&owner, nullptr, 1);
            ADD_FAILURE() << "the print succeeded";
        } catch (const std::exception &e) {
            EXPECT_NE(std::string(e.what()).find("não disponível nesta versão do módulo."), std::string::npos)
                << e.what();
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    // The module's screens need the host's application object before it is loaded.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
