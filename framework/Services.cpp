#include "framework/Services.h"

#include <chrono>

#include "framework/Headless.h"

namespace hm {

uint32_t Services::GetTickCount() {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    // Keeps the low 32 bits, so the count wraps after about 49.7 days.
    return static_cast<uint32_t>(ms);
}

std::string Services::GetClipboardText() {
    return {};
}

bool Services::RunResizeDialog(ResizeDialogData&) {
    return false;
}

bool Services::RunSolutionsDialog(SolutionsDialogData&) {
    return false;
}

namespace {
Services* g_pServices = nullptr;
}

Services& Framework() {
    if (g_pServices == nullptr) {
        // Built on first need, then shared by later calls.
        static HeadlessServices fallback;
        return fallback;
    }
    return *g_pServices;
}

void SetFramework(Services* services) {
    g_pServices = services;
}

}  // namespace hm
