/*
 * Loads libssh2 at run time and collects its functions in a table of pointers, through which the
 * SSH code makes its calls. The first call of shared() runs load(), which opens the library, looks
 * up each function and initialises it; later calls return the same table. On failure the table
 * holds null pointers and loadError says why, so callers must ask isLoaded() before they call
 * through it.
 */
#include "SSHLibrary.h"

#include <dlfcn.h>

namespace {

// Casts the symbol to the pointer type of the field it is given. The compiler cannot check that
// name and field belong together, so a mismatch would show only when the function is called.
template<typename Function>
bool resolve(void* handle, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    return function != nullptr;
}

// Stops at the first missing name, so that dlerror() in load() describes that one. A function
// added to SSHLibrary needs its line here, or its pointer stays null although isLoaded() says
// true.
bool resolveAll(void* handle, SSHLibrary& library)
{
    return resolve(handle, "libssh2_session_init_ex", library.sessionInitEx)
        && resolve(handle, "libssh2_session_set_blocking", library.sessionSetBlocking)
        && resolve(handle, "libssh2_session_set_timeout", library.sessionSetTimeout)
        && resolve(handle, "libssh2_session_supported_algs", library.sessionSupportedAlgs)
        && resolve(handle, "libssh2_session_method_pref", library.sessionMethodPref)
        && resolve(handle, "libssh2_free", library.freeMemory)
        && resolve(handle, "libssh2_session_handshake", library.sessionHandshake)
        && resolve(handle, "libssh2_session_disconnect_ex", library.sessionDisconnectEx)
        && resolve(handle, "libssh2_session_free", library.sessionFree)
        && resolve(handle, "libssh2_session_hostkey", library.sessionHostkey)
        && resolve(handle, "libssh2_session_last_error", library.sessionLastError)
        && resolve(handle, "libssh2_userauth_password_ex", library.userauthPasswordEx)
        && resolve(handle, "libssh2_userauth_publickey_fromfile_ex", library.userauthPublickeyFromfileEx)
        && resolve(handle, "libssh2_agent_init", library.agentInit)
        && resolve(handle, "libssh2_agent_connect", library.agentConnect)
        && resolve(handle, "libssh2_agent_list_identities", library.agentListIdentities)
        && resolve(handle, "libssh2_agent_get_identity", library.agentGetIdentity)
        && resolve(handle, "libssh2_agent_userauth", library.agentUserauth)
        && resolve(handle, "libssh2_agent_disconnect", library.agentDisconnect)
        && resolve(handle, "libssh2_agent_free", library.agentFree)
        && resolve(handle, "libssh2_knownhost_init", library.knownhostInit)
        && resolve(handle, "libssh2_knownhost_readline", library.knownhostReadline)
        && resolve(handle, "libssh2_knownhost_checkp", library.knownhostCheckp)
        && resolve(handle, "libssh2_knownhost_free", library.knownhostFree)
        && resolve(handle, "libssh2_sftp_init", library.sftpInit)
        && resolve(handle, "libssh2_sftp_shutdown", library.sftpShutdown)
        && resolve(handle, "libssh2_sftp_open_ex", library.sftpOpenEx)
        && resolve(handle, "libssh2_sftp_readdir_ex", library.sftpReaddirEx)
        && resolve(handle, "libssh2_sftp_mkdir_ex", library.sftpMkdirEx)
        && resolve(handle, "libssh2_sftp_write", library.sftpWrite)
        && resolve(handle, "libssh2_sftp_close_handle", library.sftpCloseHandle);
}

SSHLibrary load()
{
    SSHLibrary library;
    // The library's major version, as the program was built against it.
    const QByteArray name = "libssh2.so." + QByteArray::number(LIBSSH2_VERSION_MAJOR);
    // RTLD_NOW binds the library's own function references at once, so an unresolved one fails
    // here and not in the middle of a connection. The handle is not closed after success, because
    // the pointers lead into the library.
    void* handle = ::dlopen(name.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        library.loadError = QString::fromLocal8Bit(::dlerror());
        return library;
    }
    using Init = decltype(&libssh2_init);
    Init init = nullptr;
    if (!resolve(handle, "libssh2_init", init) || !resolveAll(handle, library)) {
        // isLoaded() looks at sessionInitEx alone, which a partly filled table may already have
        // set, so the whole table is reset.
        library = SSHLibrary();
        library.loadError = QStringLiteral("%1 lacks a function: %2")
                                .arg(QString::fromLatin1(name), QString::fromLocal8Bit(::dlerror()));
        return library;
    }
    // libssh2_init must not run concurrently; the static in shared() sees to that.
    if (init(0) != 0) {
        library = SSHLibrary();
        library.loadError = QStringLiteral("%1 could not initialise its cryptography").arg(QString::fromLatin1(name));
    }
    return library;
}

} // namespace

const SSHLibrary& SSHLibrary::shared()
{
    // The language runs this initialiser once while other threads wait for it. A failed load is
    // kept too, so later calls do not try again.
    static const SSHLibrary loaded = load();
    return loaded;
}
