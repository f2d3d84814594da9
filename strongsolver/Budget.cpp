#include "strongsolver/Budget.h"

#include <unistd.h>

namespace hm::strong {

int64_t DefaultMemoryBytes() {
    long pages = ::sysconf(_SC_PHYS_PAGES);
    long pageSize = ::sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0) return int64_t{4} << 30;
    return static_cast<int64_t>(pages) * pageSize / 4 * 3;
}

}  // namespace hm::strong
