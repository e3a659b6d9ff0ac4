/*
 * Sends one HTTP request at a time through libcurl and collects the answer in memory. The
 * time-outs and the CA file come from a settings file, are kept by the client and go into a fresh
 * curl handle for each request. While a transfer runs, two callbacks fill one shared record with
 * the headers and the body; the status is read after it ends. An HTTP status, even 404 or 500,
 * comes back as a response, while a failed transfer becomes an exception whose kind picks the
 * Portuguese text for the user.
 */
#include "platform/net/httpclient.h"

#include "platform/os/settingsfile.h"

#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <mutex>

namespace net {

namespace {

// The client's constructor calls this, so libcurl's global set-up is done before the first easy
// handle is created. call_once keeps two clients built on different threads from running it at the
// same time.
void initialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The user data of both callbacks. It lives in send() for the length of the transfer and carries
// the handle so that writeBody can ask for the declared length.
struct Received
{
    CURL *curl = nullptr;
    HttpResponse response;
};

// A declared length above this is not trusted for the first allocation; the body still grows.
constexpr curl_off_t largestReserve = 64 * 1024 * 1024;

// libcurl hands over the body in pieces, so this can run many times for one answer. Returning a
// count other than size * count would make libcurl stop the transfer with a write error.
size_t writeBody(char *data, size_t size, size_t count, void *userData)
{
    auto &received = *static_cast<Received *>(userData);
    QByteArray &body = received.response.body;
    if (body.isEmpty()) {
        // One allocation for a large document instead of a chain of reallocations.
        curl_off_t length = -1;
        // An answer without a declared length gives -1, and then the body just grows. A declared
        // 200 MB reserves 64 MB and grows from there.
        if (curl_easy_getinfo(received.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) ==
                CURLE_OK &&
            length > 0)
            body.reserve(qsizetype(std::min(length, largestReserve)));
    }
    body.append(data, qsizetype(size * count));
    return size * count;
}

// libcurl calls this once for each complete header line, with its line end still on, hence the
// trimming. The blank line that closes the headers has no colon and is dropped.
size_t writeHeader(char *data, size_t size, size_t count, void *userData)
{
    auto &response = static_cast<Received *>(userData)->response;
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    // A status line starts a new answer (after a 100 Continue): only the last one's headers count.
    if (line.startsWith("HTTP/")) {
        response.headers.clear();
    } else if (const qsizetype colon = line.indexOf(':'); colon > 0) {
        // The split is at the first colon, so a value may hold colons itself: "Location: a:b"
        // gives the name "Location" and the value "a:b".
        response.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return size * count;
}

// A refused connection needs the system's error number as well, because libcurl has one code for
// several failures to connect; an unreachable network stays Other. TimeOut covers both the
// connection limit and the total limit.
TransportErrorKind kindOf(CURLcode code, long osErrno)
{
    switch (code) {
    case CURLE_COULDNT_CONNECT:
        return osErrno == ECONNREFUSED ? TransportErrorKind::Refused : TransportErrorKind::Other;
    case CURLE_OPERATION_TIMEDOUT:
        return TransportErrorKind::TimeOut;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return TransportErrorKind::Name;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED:
        return TransportErrorKind::Tls;
    default:
        return TransportErrorKind::Other;
    }
}

// A missing or blank value gives the fallback. "1500" gives 1500, while "1.5", "1500ms", "-1" and
// a number too large for an int throw. Zero is refused too, because libcurl does not take a zero
// time-out as an immediate one but as its default or as no limit.
int readTimeout(const os::SettingsFile &file, const char *key, int fallback)
{
    const QString text = file.value(QString::fromLatin1(key)).trimmed();
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value <= 0)
        throw std::invalid_argument(
            QStringLiteral(
                "A configuração \"%1\" deve ser um número inteiro positivo de milissegundos.")
                .arg(QString::fromLatin1(key))
                .toStdString());
    return value;
}

} // namespace

QByteArray headerValue(const HeaderList &headers, const QByteArray &name)
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

namespace {

QString userText(TransportErrorKind kind, const QString &peer)
{
    switch (kind) {
    case TransportErrorKind::Refused:
        return QStringLiteral("O servidor %1 recusou a conexão: o serviço não está no ar ou não "
                              "atende neste endereço.")
            .arg(peer);
    case TransportErrorKind::TimeOut:
        return QStringLiteral("O servidor %1 não respondeu dentro do tempo limite.").arg(peer);
    case TransportErrorKind::Name:
        return QStringLiteral("O endereço do servidor %1 não foi encontrado.").arg(peer);
    case TransportErrorKind::Tls:
        return QStringLiteral("Não foi possível estabelecer uma conexão segura com o servidor %1: "
                              "o certificado dele não foi aceito.")
            .arg(peer);
    case TransportErrorKind::Other:
        break;
    }
    return QStringLiteral("Não foi possível comunicar com o servidor %1.").arg(peer);
}

} // namespace

QString peerOf(const QString &url)
{
    const QUrl u(url);
    // Without a host there is no peer to name, so the path is kept to make the message
    // recognisable: "servidor/nota?id=7" gives "servidor/nota".
    if (u.host().isEmpty())
        return u.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment)
            .toString();
    return u
        .adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery |
                  QUrl::RemoveFragment)
        .toString();
}

TransportError::TransportError(TransportErrorKind kind, const QString &peer, const QString &details)
    : std::runtime_error(userText(kind, peer).toStdString()), m_kind(kind), m_peer(peer),
      m_details(details)
{}

// The struct's own initial values go in as fallbacks, so the defaults stay in one place. A missing
// CA file gives an empty text, which makes send() leave libcurl's default roots in place.
ClientSettings ClientSettings::read(const os::SettingsFile &file)
{
    ClientSettings settings;
    settings.connectTimeoutMs = readTimeout(file, connectTimeoutKey, settings.connectTimeoutMs);
    settings.totalTimeoutMs = readTimeout(file, totalTimeoutKey, settings.totalTimeoutMs);
    settings.caFile = file.value(QString::fromLatin1(caFileKey)).trimmed();
    return settings;
}

HttpClient::HttpClient(ClientSettings settings) : m_settings(std::move(settings))
{
    initialiseCurl();
}

// Each call has its own handle and so its own connection; nothing is kept for the next one.
// Redirects are not followed, so a 3xx status reaches the caller as it is.
HttpResponse HttpClient::send(const HttpRequest &request) const
{
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(),
                                                               &curl_easy_cleanup);
    if (!handle)
        throw TransportError(TransportErrorKind::Other, peerOf(request.url),
                             QStringLiteral("libcurl não pôde ser iniciada."));
    CURL *curl = handle.get();

    curl_slist *rawHeaders = nullptr;
    for (const auto &[name, value] : request.headers)
        rawHeaders = curl_slist_append(rawHeaders, (name + ": " + value).constData());
    if (!request.contentType.isEmpty())
        rawHeaders =
            curl_slist_append(rawHeaders, ("Content-Type: " + request.contentType).constData());
    // No wait for 100 Continue before a large body: peers that never send it would stall the save.
    rawHeaders = curl_slist_append(rawHeaders, "Expect:");
    // libcurl keeps just the pointer to this list, so the guard has to live until the transfer is
    // over. It also frees the list when an exception leaves the function.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headerGuard(rawHeaders,
                                                                            &curl_slist_free_all);

    const QByteArray url = request.url.toUtf8();
    const QByteArray method = request.method.toUpper();
    const QByteArray user = request.user.toUtf8();
    const QByteArray password = request.password.toUtf8();
    const QByteArray caFile = m_settings.caFile.toUtf8();
    char errorText[CURL_ERROR_SIZE] = {};
    Received received;
    received.curl = curl;

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    // A URL with another scheme that libcurl can speak, such as file, ends as a transport error.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its time-outs, which would disturb a program with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_HTTP_VERSION,
                     request.version == HttpVersion::Http10 ? CURL_HTTP_VERSION_1_0
                                                            : CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(m_settings.connectTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(m_settings.totalTimeoutMs));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 asks for a certificate that carries the host's name; VERIFYPEER by itself checks
    // the chain but not the name.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, rawHeaders);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &writeHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &received);
    if (!user.isEmpty()) {
        // Basic only: libcurl then sends the credentials at once instead of waiting for a 401.
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    }

    // A GET with a body goes to the last branch, since HTTPGET would send none. A PUT is set up
    // there as a POST, and CUSTOMREQUEST then changes just the method word of the request line.
    if (method == "GET" && request.body.isEmpty()) {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else {
        // The explicit size lets the body hold zero bytes, which would otherwise end it. libcurl
        // does not copy the POSTFIELDS data, so request.body must stay alive and unchanged until
        // the transfer ends.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.constData());
        if (method != "POST")
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.constData());
    }

    // CURLE_OK means that an answer came, whatever its status, because libcurl is not told to fail
    // on HTTP errors.
    const CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK) {
        long osErrno = 0;
        curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &osErrno);
        // The buffer stays empty when libcurl has no detail to add, and then the general text of
        // the code is used.
        const QString text = errorText[0] ? QString::fromUtf8(errorText)
                                          : QString::fromUtf8(curl_easy_strerror(code));
        throw TransportError(kindOf(code, osErrno), peerOf(request.url), text);
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    received.response.status = int(status);
    return std::move(received.response);
}

} // namespace net
