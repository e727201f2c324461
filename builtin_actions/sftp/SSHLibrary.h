#pragma once

#include <QString>

#include <libssh2.h>
#include <libssh2_sftp.h>

// The functions of libssh2 the SFTP upload calls. The library and the cryptography library under it
// hold over a megabyte that an idle application has no use for, so they are loaded when the first
// connection opens, and stay.
struct SSHLibrary
{
    // The library, loaded and initialised on the first call from any thread.
    static const SSHLibrary& shared();

    bool isLoaded() const { return sessionInitEx != nullptr; }

    // Why the library could not be loaded; empty when it was.
    QString loadError;

    decltype(&libssh2_session_init_ex) sessionInitEx = nullptr;
    decltype(&libssh2_session_set_blocking) sessionSetBlocking = nullptr;
    decltype(&libssh2_session_set_timeout) sessionSetTimeout = nullptr;
    decltype(&libssh2_session_supported_algs) sessionSupportedAlgs = nullptr;
    decltype(&libssh2_session_method_pref) sessionMethodPref = nullptr;
    decltype(&libssh2_free) freeMemory = nullptr;
    decltype(&libssh2_session_handshake) sessionHandshake = nullptr;
    decltype(&libssh2_session_disconnect_ex) sessionDisconnectEx = nullptr;
    decltype(&libssh2_session_free) sessionFree = nullptr;
    decltype(&libssh2_session_hostkey) sessionHostkey = nullptr;
    decltype(&libssh2_session_last_error) sessionLastError = nullptr;
    decltype(&libssh2_userauth_password_ex) userauthPasswordEx = nullptr;
    decltype(&libssh2_userauth_publickey_fromfile_ex) userauthPublickeyFromfileEx = nullptr;
    decltype(&libssh2_agent_init) agentInit = nullptr;
    decltype(&libssh2_agent_connect) agentConnect = nullptr;
    decltype(&libssh2_agent_list_identities) agentListIdentities = nullptr;
    decltype(&libssh2_agent_get_identity) agentGetIdentity = nullptr;
    decltype(&libssh2_agent_userauth) agentUserauth = nullptr;
    decltype(&libssh2_agent_disconnect) agentDisconnect = nullptr;
    decltype(&libssh2_agent_free) agentFree = nullptr;
    decltype(&libssh2_knownhost_init) knownhostInit = nullptr;
    decltype(&libssh2_knownhost_readline) knownhostReadline = nullptr;
    decltype(&libssh2_knownhost_checkp) knownhostCheckp = nullptr;
    decltype(&libssh2_knownhost_free) knownhostFree = nullptr;
    decltype(&libssh2_sftp_init) sftpInit = nullptr;
    decltype(&libssh2_sftp_shutdown) sftpShutdown = nullptr;
    decltype(&libssh2_sftp_open_ex) sftpOpenEx = nullptr;
    decltype(&libssh2_sftp_readdir_ex) sftpReaddirEx = nullptr;
    decltype(&libssh2_sftp_mkdir_ex) sftpMkdirEx = nullptr;
    decltype(&libssh2_sftp_write) sftpWrite = nullptr;
    decltype(&libssh2_sftp_close_handle) sftpCloseHandle = nullptr;
};
