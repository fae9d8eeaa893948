#pragma once

#include <memory>
#include <optional>

#include <QString>

#include "Utils/Result.h"

namespace Lumio {

// Short secret texts (a stored sign-in, web-login cookies) kept under an
// account name outside the program's own files.
class SecretStore
{
public:
    virtual ~SecretStore() = default;

    // The secret of the account, or nothing; reading never fails.
    virtual std::optional<QString> read(const QString &account) = 0;
    // Replaces the secret of the account.
    virtual Result<void> write(const QString &value, const QString &account) = 0;
    // Removes the secret of the account, if any; never fails.
    virtual void remove(const QString &account) = 0;

    // The store the program uses: the Secret Service under the bundle
    // identifier, or an empty in-memory store in an isolated run.
    static std::unique_ptr<SecretStore> createDefault();
};

} // namespace Lumio
