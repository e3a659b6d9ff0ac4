#include "localzone.h"

#include <QByteArray>
#include <QDateTime>
#include <QMutex>
#include <QtGlobal>

#include <sys/stat.h>

namespace db::detail {

namespace {

constexpr char kZoneFile[] = "/etc/localtime";
// ":" + the default file: the zone glibc takes with TZ unset, named, so it is read once. Qt's
// system zone id reads the same through this value.
constexpr char kOwnValue[] = ":/etc/localtime";

struct FileState
{
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    bool operator==(const FileState &o) const
    {
        return exists == o.exists && dev == o.dev && ino == o.ino && size == o.size &&
               mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
    }
};

FileState zoneFileState()
{
    struct stat st
    {
    };
    FileState s;
    if (::stat(kZoneFile, &st) != 0) // follows the link: a new target is a new inode
        return s;
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtime = st.st_mtim;
    return s;
}

// Any local conversion makes Qt run tzset, which takes the zone from the environment as it is.
void convertOnce()
{
    (void)QDateTime(QDate(2000, 1, 1), QTime(0, 0)).offsetFromUtc();
}

} // namespace

void followLocalZone()
{
    static QMutex mutex;
    static bool pinned = false;
    static FileState seen;
    QMutexLocker lock(&mutex);
    const QByteArray tz = qgetenv("TZ");
    const bool unset = !qEnvironmentVariableIsSet("TZ");
    if (!unset && !(pinned && tz == kOwnValue)) {
        pinned = false; // someone chose a zone: theirs stands
        return;
    }
    const FileState now = zoneFileState();
    if (pinned && !unset && now == seen)
        return;
    if (pinned && !unset) {
        // the machine's zone changed: read it again (with TZ unset glibc re-reads a changed file)
        qunsetenv("TZ");
        convertOnce();
    }
    seen = now;
    qputenv("TZ", kOwnValue);
    convertOnce();
    pinned = true;
}

} // namespace db::detail
