/*
 * Picks the secret store. An isolated run gets an empty in-memory store. Otherwise it is a
 * KeychainStore named by the UTF-16 bundle identifier.
 */
#include "Platform/SecretStore.h"

#include "Platform/AppEnvironment.h"
#include "Platform/InMemorySecretStore.h"
#include "Platform/KeychainStore.h"

namespace Lumio {

std::unique_ptr<SecretStore> SecretStore::createDefault()
{
    if (AppEnvironment::isIsolatedRun())
        return std::make_unique<InMemorySecretStore>();
    return std::make_unique<KeychainStore>(QString::fromUtf16(AppEnvironment::bundleIdentifier));
}

} // namespace Lumio
