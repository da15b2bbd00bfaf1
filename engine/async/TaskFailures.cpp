/*
 * Hands a reported task failure to one replaceable process-wide handler, or prints its description
 * to stderr while none is set.
 */
#include <cstdio>
#include <utility>

#include "engine/async/Task.h"

namespace engine {
namespace {
TaskFailures::Handler& CurrentHandler() {
    static TaskFailures::Handler handler;
    return handler;
}
}  // namespace

void TaskFailures::SetUnobservedHandler(Handler handler) {
    CurrentHandler() = std::move(handler);
}

void TaskFailures::ReportUnobserved(std::exception_ptr failure) {
    if (auto& handler = CurrentHandler()) {
        handler(failure);
        return;
    }
    std::fprintf(stderr, "[error] Unobserved task failure: %s\n", Describe(failure).c_str());
}

std::string TaskFailures::Describe(std::exception_ptr failure) {
    if (!failure) return "no failure";
    try {
        // Rethrowing is how the object behind an exception_ptr is reached; a null one must be
        // turned away first, as rethrowing it is undefined.
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace engine
