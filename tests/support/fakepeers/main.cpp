// The tests' fake fiscal middleware and fake XML document service (SOAP) on 127.0.0.1, for a demo
// database to point at instead of an outside address. The middleware expects the credentials of
// the environment (NORVA_FAKE_CNPJ, NORVA_FAKE_GRUPO, NORVA_FAKE_USUARIO, NORVA_FAKE_SENHA: the
// caller chooses them, so no password is built in and none travels on a command line); it answers
// a key's check with "138" (documents found), the document service with no destined document.
// Once both listen it writes "middleware <port>" and "ixrv <url>" to standard output, then serves
// until SIGTERM or SIGINT.
#include <tests/support/fakemiddleware.h>
#include <tests/support/fakesoappeer.h>

#include <QByteArray>
#include <QString>

#include <csignal>
#include <cstdio>

namespace {

QString fromEnvironment(const char *name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

} // namespace

int main()
{
    // Blocked before the peers' threads start, so that only the wait below takes the signals.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    const tests::MiddlewareCredentials credentials{
        fromEnvironment("NORVA_FAKE_CNPJ"), fromEnvironment("NORVA_FAKE_GRUPO"),
        fromEnvironment("NORVA_FAKE_USUARIO"), fromEnvironment("NORVA_FAKE_SENHA")};
    if (credentials.cnpj.isEmpty() || credentials.grupo.isEmpty() ||
        credentials.usuario.isEmpty() || credentials.senha.isEmpty()) {
        std::fputs("norva-fakepeers: NORVA_FAKE_CNPJ, NORVA_FAKE_GRUPO, NORVA_FAKE_USUARIO and "
                   "NORVA_FAKE_SENHA must be set\n",
                   stderr);
        return 2;
    }
    tests::FakeMiddleware middleware(credentials);
    middleware.answer(QStringLiteral("138"));
    const std::unique_ptr<tests::FakeSoapPeer> ixrv = tests::FakeSoapPeer::ixrv();
    ixrv->answer(QStringLiteral("vazio"));
    if (middleware.port() <= 0 || ixrv->baseUrl().isEmpty()) {
        std::fputs("norva-fakepeers: the peers did not start\n", stderr);
        return 1;
    }
    std::printf("middleware %d\nixrv %s\n", middleware.port(),
                ixrv->baseUrl().toUtf8().constData());
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stop, &signal);
    return 0;
}
