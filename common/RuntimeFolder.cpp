/*
 * Sets XDG_RUNTIME_DIR on Unix, when it is unset or empty, to a per-user folder whose type, owner
 * and mode have first been checked.
 */
#include "common/RuntimeFolder.h"

#include <QByteArray>
#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

void PrepareRuntimeFolder()
{
#ifdef Q_OS_UNIX
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const uid_t uid = ::geteuid();
    const passwd* user = ::getpwuid(uid);
    // The folder Qt would choose: the temporary folder's "runtime-" and the user's name.
    QByteArray temp = qgetenv("TMPDIR");
    while (temp.size() > 1 && temp.endsWith('/'))
        temp.chop(1);
    if (temp.isEmpty())
        temp = "/tmp";
    const QByteArray folder =
        temp + "/runtime-" + (user && user->pw_name ? QByteArray(user->pw_name) : QByteArray::number(uint(uid)));
    ::mkdir(folder.constData(), 0700);
    // mkdir also fails when the folder already exists, so the outcome is judged here instead;
    // lstat does not follow a symbolic link, so a link of that name is not accepted.
    struct stat st {};
    if (::lstat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid
        && (st.st_mode & 0777) == 0700)
        qputenv("XDG_RUNTIME_DIR", folder);
#endif
}
