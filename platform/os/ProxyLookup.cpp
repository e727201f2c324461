#include "ProxyLookup.h"

#include "platform/os/SystemProxies.h"

#include <utility>

ProxyLookup::ProxyLookup(std::future<QList<QList<QByteArray>>> answer)
    : m_answer(std::move(answer))
{
}

ProxyLookup::~ProxyLookup()
{
    if (m_answer.valid())
        m_answer.wait();
}

QList<QList<SystemProxy>> ProxyLookup::proxies()
{
    QList<QList<SystemProxy>> proxies;
    for (const QList<QByteArray>& answer : m_answer.get())
        proxies.append(SystemProxies::proxiesFromAnswer(answer));
    return proxies;
}
