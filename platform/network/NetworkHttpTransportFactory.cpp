/*
 * Gives each caller a new transport with its own network manager.
 */
#include "NetworkHttpTransportFactory.h"

#include "platform/network/NetworkHttpTransport.h"

std::unique_ptr<HttpTransport> NetworkHttpTransportFactory::makeTransport()
{
    return std::make_unique<NetworkHttpTransport>();
}
