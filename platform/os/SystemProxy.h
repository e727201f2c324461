#pragma once

#include <QString>

// One proxy the system names for an address, in the terms libproxy gives them.
struct SystemProxy
{
    enum class Type {
        // No proxy: connect straight to the address.
        Direct,
        Http,
        Socks5,
        FtpCaching,
    };

    Type type = Type::Direct;
    QString host;
    // 0 when the system gave none.
    int port = 0;

    bool operator==(const SystemProxy&) const = default;
};
