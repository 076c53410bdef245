#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <fstream>

#include "support/sanitizers.h"

namespace velmora::test {

/// While alive, the process may map only `extra` more bytes than it has mapped now, so that
/// holding a big file in memory runs out. Not set (set() false) under AddressSanitizer,
/// whose shadow memory takes terabytes of address space.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(long long extra) {
        if (kAddressSanitizer) return;
        long long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        ::getrlimit(RLIMIT_AS, &m_old);
        rlimit lower = m_old;
        lower.rlim_cur = static_cast<rlim_t>(pages * ::sysconf(_SC_PAGESIZE) + extra);
        m_set = pages > 0 && ::setrlimit(RLIMIT_AS, &lower) == 0;
    }
    ~AddressSpaceLimit() {
        if (m_set) ::setrlimit(RLIMIT_AS, &m_old);
    }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

    /// Whether the limit is in force.
    bool set() const { return m_set; }

private:
    rlimit m_old{};
    bool m_set = false;
};

}  // namespace velmora::test
