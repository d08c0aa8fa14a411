/*
 * Fills the buffer from the Windows CryptoAPI through a provider handle held for this one call.
 */
#include <windows.h>
#include <wincrypt.h>

#include "system_random.h"

bool systemRandomBytes(unsigned char* bytes, std::size_t count) {
    // The base provider, verify-only: no key container is created.
    HCRYPTPROV provider = 0;
    if (CryptAcquireContextA(&provider, nullptr, nullptr, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT | CRYPT_SILENT) == 0) {
        return false;
    }
    // The result is kept so that the provider is released after a failure too.
    const bool got = CryptGenRandom(provider, static_cast<DWORD>(count), bytes) != 0;
    CryptReleaseContext(provider, 0);
    return got;
}
