#pragma once
// Large memory pages for the search's big tables.

#include <cstddef>

namespace hm::strong {

// Asks the system to back the whole 2 MB stretches of [data, data + bytes) with large
// pages, before they are first written. A search's state table is probed at random, and
// with small pages nearly every probe into a table of many megabytes also misses the
// processor's address cache (bench/README.md has the measurement). Does nothing where
// the system has no such advice.
void AdviseLargePages(void* data, size_t bytes);

}  // namespace hm::strong
